/*
 * Each box goes into the record before anything else happens, so the hook run during a question
 * already finds that question there.
 */
#include "ScriptedPrompts.h"

#include <QStringList>
#include <QTest>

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
    return nextAnswer(title, text);
}

bool ScriptedPrompts::askYesNo(const QString& title, const QString& text, Icon icon, DefaultButton button) {
    m_shown.append({title, text, icon, button});
    return nextAnswer(title, text);
}

bool ScriptedPrompts::nextAnswer(const QString& title, const QString& text) {
    // Runs before an answer is picked, so the hook can still script the answer to this very
    // question.
    if (m_whileAsking)
        m_whileAsking();
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (m_everyAnswer)
        return *m_everyAnswer;
    const QByteArray question = QStringLiteral("unscripted question \"%1\": \"%2\"").arg(title, text).toUtf8();
    // qFail() records the failure and returns, so the caller still needs an answer to go on with.
    QTest::qFail(question.constData(), __FILE__, __LINE__);
    return false;
}
