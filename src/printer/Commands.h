#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Printer commands as the bytes that go to the printer.
namespace Commands {
inline const QByteArray PrinterIdRequest = QByteArrayLiteral("\x1D\x49\x01");
inline const QByteArray PrinterIdReply = QByteArrayLiteral("\x59"); // a VR-K740 family printer
inline const QByteArray BeginCustomization = QByteArrayLiteral("\x1D\x7E\x49");
inline const QByteArray EndCustomization = QByteArrayLiteral("\x1D\x7E\x4F");

// "0005,0": the item code as four digits, a comma and the value.
QString SetItemData(int code, qint32 value);
QByteArray SetItem(int code, qint32 value);
QByteArray ReadItem(int code);

// The whole reply to the printer ID request: one byte.
qsizetype PrinterIdReplyFrame(QByteArrayView bytes);
// The whole reply to Read item: 5F, the value's digits, 00.
qsizetype ItemReplyFrame(QByteArrayView bytes);

// Test-print entries 0..6 for the selected command type (-1 when none is selected).
QByteArray TestPrint(int entry, int commandType);
QString TestPrintLogText(int entry);
QString CommandTypeName(int commandType);
} // namespace Commands
