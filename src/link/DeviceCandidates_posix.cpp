/*
 * Gives the serial ports Qt finds as full paths (/dev/ttyS0, not ttyS0).
 */
#include "link/DeviceCandidates.h"

#include <QSerialPortInfo>

QStringList SystemSerialPorts() {
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << info.systemLocation();
    return ports;
}
