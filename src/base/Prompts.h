#pragma once

#include <QString>

// Questions and messages that need the user. The window answers them with message boxes,
// the command-line tool and the tests with fixed or scripted answers.
class Prompts {
public:
    enum class Icon { None, Information, Warning, Critical };
    // The button that Enter presses.
    enum class DefaultButton { First, Second };

    virtual ~Prompts() = default;
    virtual void message(const QString& title, const QString& text, Icon icon = Icon::None) = 0;
    // True for OK.
    virtual bool askOkCancel(const QString& title, const QString& text, Icon icon = Icon::None,
                             DefaultButton button = DefaultButton::First) = 0;
    // True for Yes.
    virtual bool askYesNo(const QString& title, const QString& text, Icon icon = Icon::None,
                          DefaultButton button = DefaultButton::First) = 0;
    // The program is closing: a box that is open goes, and later ones are not shown (Cancel, No).
    virtual void dismiss() {}
};
