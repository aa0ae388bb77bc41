#pragma once

#include "base/Prompts.h"

#include <QList>
#include <QString>
#include <functional>

// Answers questions from a script and records every box, so no test waits on a modal box.
// Without a scripted answer a question is answered with OK or Yes.
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString title;
        QString text;
        Icon icon;
        DefaultButton button = DefaultButton::First;
    };

    void setNextAnswers(const QList<bool>& answers) { m_answers = answers; }
    // Runs while a question is open, before it is answered (what else happens meanwhile).
    void setWhileAsking(std::function<void()> whileAsking) { m_whileAsking = std::move(whileAsking); }
    const QList<Shown>& shown() const { return m_shown; }
    QStringList titles() const;

    void message(const QString& title, const QString& text, Icon icon = Icon::None) override;
    bool askOkCancel(const QString& title, const QString& text, Icon icon = Icon::None,
                     DefaultButton button = DefaultButton::First) override;
    bool askYesNo(const QString& title, const QString& text, Icon icon = Icon::None,
                  DefaultButton button = DefaultButton::First) override;

private:
    bool nextAnswer();
    QList<bool> m_answers;
    std::function<void()> m_whileAsking;
    QList<Shown> m_shown;
};
