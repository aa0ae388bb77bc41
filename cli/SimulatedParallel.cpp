#include "SimulatedParallel.h"

#include "ParallelPrinterModule.h"
#include "StreamPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

QString PlugSimulatedParallelPrinter(IFCommon& port, const QString& privateFolder) {
    // Never unloaded: the printer must outlive every register interface the port makes.
    QLibrary module(QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + privateFolder +
                                    QStringLiteral("/" VRK_PARALLEL_SIM_MODULE)));
    const auto attach =
        reinterpret_cast<AttachSimulatedParallelPrinter>(module.resolve(AttachSimulatedParallelPrinterSymbol));
    if (!attach)
        return module.errorString();
    IFCommon::RegisterIoFactory factory;
    attach(&factory, [](const QString& line) { PrintError(QStringLiteral("printer: ") + line); });
    port.setRegisterIoFactory(std::move(factory));
    return {};
}
