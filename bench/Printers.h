#pragma once

#include "support/SimulatedPrinter.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <vector>

using SimulatedPrinters = std::vector<std::unique_ptr<SimulatedPrinter>>;

// Starts one simulated printer; false, with the reason on stderr, when it did not start.
inline bool StartPrinter(SimulatedPrinter& printer, const QStringList& switches = {}) {
    if (printer.start(switches))
        return true;
    std::fprintf(stderr, "%s: cannot start %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(SimulatedPrinter::executable()));
    return false;
}

// `count` simulated printers started with the same switches; none when one did not start.
inline SimulatedPrinters StartPrinters(int count, const QStringList& switches = {}) {
    SimulatedPrinters printers;
    for (int i = 0; i < count; ++i) {
        printers.push_back(std::make_unique<SimulatedPrinter>());
        if (!StartPrinter(*printers.back(), switches))
            return {};
    }
    return printers;
}

// The arguments that name the first `count` printers' lines to vrk740ctl, each with --device.
inline QStringList DeviceArguments(const SimulatedPrinters& printers, std::size_t count) {
    QStringList arguments;
    for (std::size_t i = 0; i < count; ++i)
        arguments << QStringLiteral("--device") << printers[i]->slavePath();
    return arguments;
}
