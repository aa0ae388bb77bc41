#include "base/WindowsError.h"

#include <windows.h>

QString WindowsErrorText(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message =
        length > 0 ? QString::fromWCharArray(text, int(length)).trimmed() : QStringLiteral("error %1").arg(code);
    LocalFree(text);
    // "The system cannot find the file specified." reads as a sentence; the log puts reasons in mid-line.
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    return message;
}
