#pragma once

#include <QString>

// The system's text for a Windows error code (GetLastError, WSAGetLastError), without the line end.
QString WindowsErrorText(unsigned long code);
