#include "ScriptedPrompts.h"

#include <QStringList>

QStringList ScriptedPrompts::titles() const {
    QStringList titles;
    for (const Shown& s : m_shown)
        titles << s.title;
    return titles;
}

void ScriptedPrompts::message(const QString& title, const QString& text, Icon icon) {
    m_shown.append({title, text, icon});
}

bool ScriptedPrompts::askOkCancel(const QString& title, const QString& text, Icon icon, DefaultButton button) {
    m_shown.append({title, text, icon, button});
    return nextAnswer();
}

bool ScriptedPrompts::askYesNo(const QString& title, const QString& text, Icon icon, DefaultButton button) {
    m_shown.append({title, text, icon, button});
    return nextAnswer();
}

bool ScriptedPrompts::nextAnswer() {
    if (m_whileAsking)
        m_whileAsking();
    return m_answers.isEmpty() ? true : m_answers.takeFirst();
}
