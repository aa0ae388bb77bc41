#include "ParallelPrinterModule.h"

#include "ParallelPrinter.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT void vrk740AttachSimulatedParallelPrinter(IFCommon::RegisterIoFactory* factory,
                                                                   void (*print)(const QString& line)) {
    // One printer for each thread: fresh at every run of the tool, and for each printer of several.
    thread_local sim::ParallelPrinter printer;
    printer.setTranscriptHandler(print);
    *factory = printer.registerIoFactory();
}

static_assert(std::is_same_v<decltype(&vrk740AttachSimulatedParallelPrinter), AttachSimulatedParallelPrinter>);
