#pragma once

#include <QString>

// Printer commands as hexadecimal text.
namespace Commands {
inline const QString PrinterIdRequest = QStringLiteral("1D4901");
inline const QString BeginCustomization = QStringLiteral("1D7E49");
inline const QString EndCustomization = QStringLiteral("1D7E4F");

// "0005,0": the item code as four digits, a comma and the value.
QString SetItemData(int code, qint32 value);
QString SetItem(int code, qint32 value);
QString ReadItem(int code);

// Test-print entries 0..6 for the selected command type (-1 when none is selected).
QString TestPrint(int entry, int commandType);
QString TestPrintLogText(int entry);
QString CommandTypeName(int commandType);
} // namespace Commands
