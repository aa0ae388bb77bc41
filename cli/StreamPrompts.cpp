/*
 * Answers prompts with fixed replies instead of waiting for input, and passes the text of messages
 * and yes/no questions to PrintError and the optional callback. PrintError writes to the thread's
 * own output if one is taken, else to stderr.
 */
#include "StreamPrompts.h"

#include "RunOutput.h"

#include <cstdio>

void PrintError(const QString& text) {
    const QByteArray line = text.toLocal8Bit() + '\n';
    if (RunOutput* output = ThreadOutput())
        return output->err(line);
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

void StreamPrompts::message(const QString& title, const QString& text, Icon) {
    // Line breaks become spaces to keep one message on one line: title "T" with "A\r\nB" gives "T:
    // A B".
    const QString line =
        title + QStringLiteral(": ") + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    PrintError(line);
    if (m_onMessage)
        m_onMessage(line);
}

bool StreamPrompts::askOkCancel(const QString&, const QString&, Icon, DefaultButton) {
    return true;
}

bool StreamPrompts::askYesNo(const QString& title, const QString& text, Icon, DefaultButton) {
    // The only yes/no question is the busy printer's; it comes once the busy time-out has run out.
    m_busyTimedOut = true;
    const QString line = title + QStringLiteral(": ") + text + QStringLiteral(" No (busy time-out)");
    PrintError(line);
    if (m_onMessage)
        m_onMessage(line);
    return false;
}
