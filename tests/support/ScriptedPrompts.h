#pragma once

#include "base/Prompts.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Answers questions from a script and records every box, so no test waits on a modal box.
// A question with no scripted answer left fails the running test, naming the question, and is
// answered with Cancel or No, so a test cannot pass on an answer nobody chose.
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
    // Once the scripted answers are used up, every further question gets this one: for a question asked
    // as often as the timing makes it (the busy question while the printer holds the line).
    void answerEveryQuestion(bool answer) { m_everyAnswer = answer; }
    const QList<Shown>& shown() const { return m_shown; }
    QStringList titles() const;

    void message(const QString& title, const QString& text, Icon icon = Icon::None) override;
    bool askOkCancel(const QString& title, const QString& text, Icon icon = Icon::None,
                     DefaultButton button = DefaultButton::First) override;
    bool askYesNo(const QString& title, const QString& text, Icon icon = Icon::None,
                  DefaultButton button = DefaultButton::First) override;

private:
    bool nextAnswer(const QString& title, const QString& text);
    QList<bool> m_answers;
    std::function<void()> m_whileAsking;
    std::optional<bool> m_everyAnswer;
    QList<Shown> m_shown;
};
