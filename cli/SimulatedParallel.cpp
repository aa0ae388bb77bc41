#include "SimulatedParallel.h"

#include "ParallelPrinterModule.h"
#include "StreamPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

struct Module {
    AttachSimulatedParallelPrinter attach = nullptr;
    QString error;
};

// Loaded once for the process, however many printers' runs ask at once: QLibrary loading one module on two
// threads at once can leak its record of it. Never unloaded: the printer must outlive every register interface
// the port makes.
const Module& loadedModule(const QString& privateFolder) {
    static const Module module = [&privateFolder] {
        QLibrary library(QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + privateFolder +
                                         QStringLiteral("/" VRK_PARALLEL_SIM_MODULE)));
        const auto attach =
            reinterpret_cast<AttachSimulatedParallelPrinter>(library.resolve(AttachSimulatedParallelPrinterSymbol));
        return attach ? Module{attach, {}} : Module{nullptr, library.errorString()};
    }();
    return module;
}

} // namespace

QString PlugSimulatedParallelPrinter(IFCommon& port, const QString& privateFolder) {
    const Module& module = loadedModule(privateFolder);
    if (!module.attach)
        return module.error;
    IFCommon::RegisterIoFactory factory;
    module.attach(&factory, [](const QString& line) { PrintError(QStringLiteral("printer: ") + line); });
    port.setRegisterIoFactory(std::move(factory));
    return {};
}
