#include "Ctl.h"

#include "ApplyCommand.h"
#include "CtlOptions.h"
#include "DataFileArgument.h"
#include "DeviceList.h"
#include "FindCommand.h"
#include "Fleet.h"
#include "ItemTables.h"
#include "LogRuns.h"
#include "PictureProgram.h"
#include "PrinterDevice.h"
#include "Report.h"
#include "SimulatedParallel.h"
#include "StandardOutput.h"
#include "StreamPrompts.h"

#include "app/DataFolders.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "base/InterfaceKindNames.h"
#include "base/Log.h"
#include "base/LogAppend.h"
#include "base/LogFile.h"
#include "base/OperationView.h"
#include "base/UnixSignals.h"
#include "base/WholeFile.h"
#include "customization/CustomizationItem.h"
#include "files/ItemDifferences.h"
#include "files/SettingsFile.h"
#include "link/DeviceCandidates.h"
#include "link/IFCommon.h"
#include "link/InterfaceInfo.h"
#include "link/LPTCont.h"
#include "link/SerialLineChoices.h"
#include "printer/Commands.h"
#include "printer/Receiving.h"
#include "printer/Registration.h"
#include "printer/TestPrinting.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <cerrno>
#include <cstring>

namespace {

// Every received item as a Key=value line of the command data file, defaults included; a failed item (no
// proper reply, or a value out of range) is left out, so no script takes the value it kept for the printer's. Only a
// whole receive begins with the data file's header: saved from stdout it reads back as a data file, and a partial one
// is refused instead of registering defaults in place of the missing items.
QString receivedItemLines(const CustomizationData& data, const QList<int>& failedItems, bool whole) {
    QString lines;
    if (whole)
        lines = QStringLiteral("VRK740TL  ") + HeaderDate(QDateTime::currentDateTime()) + QLatin1Char('\n');
    for (int code : TransferableItems)
        if (!failedItems.contains(code))
            lines += QString::fromLatin1(FindItem(code)->key) + QLatin1Char('=') + QString::number(data[code]) +
                     QLatin1Char('\n');
    return lines;
}

// Why a receive does not count: its reason; the items without a proper reply too where it stopped before its
// end; and a printer that answered nothing.
void reportNotReceived(const OperationResult& result, Report& report) {
    report.noteResult(result);
    if (!result.ranToEnd && !result.failedItems.isEmpty())
        report.stop(Failed, FailedItemsText(result));
    if (result.items.isEmpty() && !result.failedItems.isEmpty())
        report.stop(Failed, QStringLiteral("the printer did not answer: check its power, the cable and the interface "
                                           "settings"));
}

void applyOptions(const CtlOptions& o, AppState& state) {
    InterfaceSettings& s = state.interface;
    if (o.simulateParallel)
        s.InterfaceKind = Parallel;
    if (const std::optional<InterfaceKindValue> kind = InterfaceKindNamed(o.interface))
        s.InterfaceKind = *kind;
    if (o.lpt != 0)
        s.LptPort = quint8(o.lpt);
    if (o.usb != 0)
        s.UsbPort = quint8(o.usb);
    if (!o.host.isEmpty())
        s.LanHost = o.host.trimmed();
    if (o.port != 0)
        s.LanPort = quint16(o.port);
    if (o.replyTimeoutMs != 0)
        s.ReplyTimeoutMs = o.replyTimeoutMs;
    if (!o.devices.isEmpty()) {
        const QString device = DevicePath(o.devices[0]);
        if (s.InterfaceKind == VirtualParallel)
            s.LptDevices.insert(s.LptPort, device);
        else if (s.InterfaceKind == USB)
            s.UsbDevices.insert(s.UsbPort, device);
        else
            s.ComDevices.insert(s.ComPort, device);
    }
    for (const SerialLineSetting& setting : SerialLineSettings())
        if (const auto given = o.line.constFind(QString::fromLatin1(setting.option)); given != o.line.cend())
            setting.set(s, *given);
    if (o.checkId)
        state.options.CheckPrinterID = *o.checkId;
    state.SpecialMode = o.special;
}

int info(const AppState& state, Report& report) {
    const InterfaceSettings& s = state.interface;
    const QStringList summary = InterfaceInfoText(s).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    report.set(QStringLiteral("interface"), InterfaceOptionName(s.InterfaceKind));
    report.set(QStringLiteral("summary"), QJsonArray::fromStringList(summary));
    report.set(QStringLiteral("device"), PrinterDevice(s));
    QString text = summary.join(QLatin1Char('\n')).trimmed() + QLatin1Char('\n');
    // A network printer's summary names its address already.
    if (s.InterfaceKind != LAN)
        text += QStringLiteral("Device: ") + PrinterDevice(s) + QLatin1Char('\n');
    report.set(QStringLiteral("logFile"), LogFile::path());
    text += QStringLiteral("Log file: ") + LogFile::path() + QLatin1Char('\n');
    report.print(text);
    return Completed;
}

int receive(const CtlOptions& o, IFCommon& port, OperationView& view, Report& report) {
    // A file that cannot be written is said before the printer is read, not after.
    if (!o.file.isEmpty()) {
        const QString path = DataFileOutputPath(port.state().AppPath, o.file);
        if (const QString problem = WholeFileWriteProblem(path); !problem.isEmpty())
            return report.fail(Failed, QStringLiteral("cannot write ") + path + QStringLiteral(": ") + problem);
    }
    const OperationResult result = Receive(port, view);
    const CustomizationData& items = port.state().customization;
    QJsonArray failed;
    for (int code : result.failedItems)
        failed.append(code);
    report.set(QStringLiteral("failedItems"), failed);
    report.set(QStringLiteral("replaced"), int(result.outOfRange.size()));
    if (result.ranToEnd) {
        QJsonObject values = ItemValuesJson(items);
        QJsonObject entries = ItemEntriesJson(items);
        for (int code : result.failedItems) {
            values.remove(QString::fromLatin1(FindItem(code)->key));
            entries.remove(QString::fromLatin1(FindItem(code)->key));
        }
        report.set(QStringLiteral("items"), values);
        report.set(QStringLiteral("entries"), entries);
        report.print(receivedItemLines(items, result.failedItems, result.failedItems.isEmpty()));
    }
    if (!result.completed()) {
        reportNotReceived(result, report);
        // A file of kept values would pass for the printer's data; the file there stays as it was.
        if (!o.file.isEmpty())
            report.warn(QStringLiteral("nothing written to ") + DataFileOutputPath(port.state().AppPath, o.file));
        return Failed;
    }
    if (!o.file.isEmpty()) {
        const QString path = DataFileOutputPath(port.state().AppPath, o.file);
        report.set(QStringLiteral("file"), path);
        if (const QString error = SaveCommandFile(path, ShowCustomizationData(items), port.clock()); !error.isEmpty())
            return report.fail(Failed, QStringLiteral("cannot write ") + path + QStringLiteral(": ") + error);
    }
    return Completed;
}

int diff(const CustomizationData& expected, IFCommon& port, OperationView& view, Report& report) {
    report.set(QStringLiteral("differences"), QJsonValue::Null);
    const OperationResult result = Receive(port, view);
    if (!result.completed()) {
        report.stop(Failed, result.failedItems.isEmpty()
                                ? QStringLiteral("nothing was compared")
                                : QStringLiteral("the printer's items were not all received, so nothing was compared"));
        reportNotReceived(result, report);
        return Failed;
    }
    const CustomizationData& printer = port.state().customization;
    const QList<int> codes = DifferingItems(expected, printer);
    report.set(QStringLiteral("differences"), DifferenceJson(codes, expected, printer));
    report.print(DifferenceTable(codes, expected, printer));
    return codes.isEmpty() ? Completed : Differs;
}

bool takesDataFile(const CtlOptions& o) {
    return o.command == QLatin1String("register") || o.command == QLatin1String("diff") ||
           o.command == QLatin1String("show") || o.command == QLatin1String("apply");
}

// The commands that use NVBI, CmdData or the settings file of a working folder: those that talk to the
// printer (a run in a folder without its data folders would register factory defaults), the stored images,
// and show when it names a data set in CmdData.
bool needsWorkingFolder(const CtlOptions& o, const QString& appPath) {
    if (o.command == QLatin1String("info"))
        return false;
    if (o.command == QLatin1String("show"))
        return DataFilePath(appPath, o.file) != o.file;
    return true;
}

// vrk740ctl init [DIR]: the data folders and their markers, kept where they are already.
int init(const CtlOptions& o, Report& report) {
    const QString dir = QDir(!o.file.isEmpty()      ? o.file
                             : !o.workdir.isEmpty() ? o.workdir
                                                    : QDir::currentPath())
                            .absolutePath();
    report.set(QStringLiteral("workdir"), dir);
    if (const QString error = PrepareWorkingFolder(dir); !error.isEmpty())
        return report.fail(Failed,
                           QStringLiteral("cannot make ") + dir + QStringLiteral(" a working folder: ") + error);
    report.print(dir + QStringLiteral(" is a working folder (NVBI, CmdData and their markers)\n"));
    return Completed;
}

// The --item KEY=VALUE options over the items; false, with the report's error set, for one that reading
// would not take.
bool applyItemOptions(const QStringList& items, CustomizationData& data, Report& report) {
    for (const QString& option : items) {
        const QString key = option.section(QLatin1Char('='), 0, 0);
        const QString value = option.section(QLatin1Char('='), 1);
        const std::optional<CommandItem> item = ParseCommandItem(key, value);
        if (!item) {
            report.fail(BadUsage, QStringLiteral("--item ") + option +
                                      QStringLiteral(": no such key, or a value it does not take (vrk740ctl help "
                                                     "items lists them)"));
            return false;
        }
        data[item->code] = item->value;
    }
    return true;
}

// The port and the command on it.
int operateOnPort(const CtlOptions& o, AppState& state, const CustomizationData& expected, Log& log, Clock& clock,
                  const CtlProgram& program, UnixSignals& unixSignals, Report& report) {
    StreamPrompts prompts([&report](const QString& message) { report.noteMessage(message); });
    IFCommon port(state, log, prompts, clock);
    port.setBusyTimeoutMs(o.busyTimeoutSeconds * 1000);
    // Nothing counts as done on a printer that is not there at these settings: it must answer the printer-ID
    // request before the first command and after the last one (any printer's answer will do without --check-id).
    port.setAnswerRequest(Commands::PrinterIdRequest, Commands::PrinterIdReplyFrame);
    // A device that cannot be opened: "vrk740ctl: DEVICE: reason", then what to do, in the tool's terms.
    port.setOpenFailureBox(false);
    QObject::connect(&port, &IFCommon::openFailed, [&report](const DeviceFailure& failure) {
        report.fail(Failed, failure.device + QStringLiteral(": ") + failure.reason.english);
        if (!failure.optionsHint.isEmpty())
            report.warn(failure.optionsHint);
    });
    OperationView view;
    // SIGTERM, SIGINT and SIGHUP stop the operation at its next step; it closes the port and the run ends
    // stopped. One that came before the operation could begin ends the run before the printer is reached.
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &port,
                     [&port](int signalNumber) { port.requestStop(SignalName(signalNumber)); });
    if (const int signalNumber = UnixSignals::received()) {
        report.noteStopped();
        return report.fail(Failed, QStringLiteral("stopped by ") + SignalName(signalNumber) +
                                       QStringLiteral(" before the printer was reached"));
    }
    if (state.interface.InterfaceKind == Parallel)
        StartPortIo(log);
    // A printer simulated behind the parallel port's registers, for trying the tool without hardware.
    if (o.simulateParallel) {
        const QString error = PlugSimulatedParallelPrinter(port, program.privateFolder);
        if (!error.isEmpty())
            return report.fail(Failed, QStringLiteral("cannot load the simulated parallel printer: ") + error);
    }

    if (o.command == QLatin1String("nvb"))
        return program.nvb(o, port, view, report);
    if (o.command == QLatin1String("register"))
        return report.noteResult(Register(port, view));
    if (o.command == QLatin1String("diff"))
        return diff(expected, port, view, report);
    if (o.command == QLatin1String("apply"))
        return RunApply(expected, o.check, port, view, report);
    if (o.command == QLatin1String("receive"))
        return receive(o, port, view, report);
    report.set(QStringLiteral("entry"), o.testEntry);
    return report.noteResult(TestPrint(port, view, o.testEntry, state.customization[ItemCode::CommandType]));
}

// A run whose output nobody got did not succeed; a failure stays the failure it was.
int outputLost(int status) {
    return status == Completed || status == Differs ? Failed : status;
}

// The printer operation of the run, with its log: on stderr (unless --quiet) and in the log file, whose lines
// of the run name the device and end with the result.
int operate(const CtlOptions& o, AppState& state, const CustomizationData& expected, Clock& clock,
            const CtlProgram& program, UnixSignals& unixSignals, Report& report) {
    Log log;
    if (!o.quiet)
        QObject::connect(&log, &Log::appended, [](const QString& line) { PrintError(line.chopped(2)); });
    // Its warning goes where the run's stderr lines go, unless the log is printed there already.
    LogFile logFile(QStringLiteral("vrk740ctl"), o.quiet ? LogFile::WarningPrinter(PrintError) : nullptr);
    logFile.follow(log);
    // vrk740ctl log reads the run from its record, written as it starts and again as it ends.
    RunEntry entry;
    entry.start = QDateTime::currentDateTime();
    entry.program = QStringLiteral("vrk740ctl");
    entry.pid = CurrentThreadNumber();
    entry.command = o.arguments.join(QLatin1Char(' '));
    log.start();
    logFile.append(QStringLiteral("Command line: ") + entry.command);
    const bool printer = o.command != QLatin1String("nvb") || o.nvbAction == QLatin1String("register");
    if (printer) {
        entry.device = PrinterDevice(state.interface);
        logFile.append(QStringLiteral("Device: ") + entry.device);
        report.set(QStringLiteral("device"), entry.device);
    }
    logFile.append(RunRecordLine(entry));
    int status = report.finish(operateOnPort(o, state, expected, log, clock, program, unixSignals, report));
    // The run's last line: its result, and why it failed. Output nobody got is no success here either.
    QString error = report.error(status);
    if (const QString failure = OutputFailure(); !failure.isEmpty() && outputLost(status) != status) {
        status = outputLost(status);
        error = QStringLiteral("cannot write the output: ") + failure;
    }
    entry.result = report.resultText(status);
    entry.exitStatus = status;
    entry.reason = error.simplified();
    entry.changes = report.changes();
    entry.logos = report.logos();
    // The record first, so that the run's last line stays the one a person reads.
    logFile.append(RunRecordLine(entry));
    logFile.append(QStringLiteral("Result: %1, exit status %2").arg(entry.result).arg(status) +
                   (entry.reason.isEmpty() ? QString() : QStringLiteral(" (") + entry.reason + QLatin1Char(')')));
    return status;
}

int run(const CtlOptions& o, Clock& clock, const CtlProgram& program, UnixSignals& unixSignals, Report& report) {
    if (o.command == QLatin1String("init"))
        return init(o, report);
    if (o.command == QLatin1String("log"))
        return PrintLogRuns(o, report);
    AppState state;
    state.AppPath = o.workdir.isEmpty() ? QDir::currentPath() : QDir(o.workdir).absolutePath();
    // A search needs no working folder; a settings file there gives its first line setting and exclusions.
    if (o.command == QLatin1String("find")) {
        if (o.list)
            return RunDeviceList(o, DeviceFolders(), unixSignals);
        if (const QString problem = ReadIniFile(state); !problem.isEmpty())
            PrintError(problem);
        return RunFind(o, state, unixSignals, report);
    }
    // As the window does: a folder without its data folders is not a working folder.
    if (const QStringList problems = DataFolderProblems(state.AppPath);
        !problems.isEmpty() && needsWorkingFolder(o, state.AppPath)) {
        const int status = report.fail(
            BadUsage, state.AppPath + QStringLiteral(" is no working folder: it needs NVBI/Dummy and CmdData/Dummy"));
        for (const QString& problem : problems)
            report.warn(problem);
        report.warn(QStringLiteral("give --workdir, make one with vrk740ctl init [DIR], or run in the menu entry's "
                                   "working folder ") +
                    MenuWorkingFolder());
        return status;
    }
    state.Initializing = false;
    SetDefaultData(state.customization, VRK740);
    // The defaults stay when the settings file cannot be read; the reason goes to stderr like a log line.
    if (const QString problem = ReadIniFile(state); !problem.isEmpty())
        PrintError(problem);
    applyOptions(o, state);
    // Nobody is there to answer the question before registering.
    state.options.BeforeRegMsg = false;

    if (o.command == QLatin1String("info"))
        return info(state, report);

    const bool receives = o.command == QLatin1String("receive") || o.command == QLatin1String("diff") ||
                          o.command == QLatin1String("apply");
    if (receives && !CanReceive(state.interface.InterfaceKind))
        return report.fail(BadUsage, o.command + QStringLiteral(" needs an interface that can read replies; this one "
                                                                "only sends"));

    // The items the printer is compared with or given: the file's over the VR-K740 defaults, or the
    // settings file's as the window starts with them; --item over either.
    CustomizationData expected = state.customization;
    if (takesDataFile(o) && !o.file.isEmpty()) {
        const std::optional<CustomizationData> items =
            ReadDataFileArgument(state.AppPath, o.file, o.strict, clock, report);
        if (!items)
            return BadUsage;
        expected = *items;
    }
    if (!applyItemOptions(o.items, expected, report))
        return BadUsage;
    if (o.command == QLatin1String("show")) {
        report.set(QStringLiteral("items"), ItemValuesJson(expected));
        report.set(QStringLiteral("entries"), ItemEntriesJson(expected));
        QJsonArray defaults;
        for (int code : TransferableItems)
            if (expected[code] == DefaultValue(code, state.options.BaseModel))
                defaults.append(QString::fromLatin1(FindItem(code)->key));
        report.set(QStringLiteral("defaults"), defaults);
        report.print(ItemTable(expected, state.options.BaseModel));
        return Completed;
    }
    state.customization = expected;
    return operate(o, state, expected, clock, program, unixSignals, report);
}

int runArguments(const QStringList& arguments, const CtlProgram& program, UnixSignals& unixSignals);

int badUsage(const QString& error, Report& report) {
    report.fail(BadUsage, error);
    PrintError(QStringLiteral("vrk740ctl: see vrk740ctl --help, or vrk740ctl help COMMAND"));
    return report.finish(BadUsage);
}

// The printers named by --device and --devices-from, checked before any of them is touched.
int runOnDevices(const CtlOptions& o, const CtlProgram& program, UnixSignals& unixSignals) {
    Report report(o.json);
    const std::unique_ptr<Clock> clock = program.makeClock();
    // No printer is touched: log's --device only picks the runs shown.
    if (o.command == QLatin1String("init") || o.command == QLatin1String("log"))
        return report.finish(run(o, *clock, program, unixSignals, report));
    QStringList devices = o.devices;
    if (!o.devicesFrom.isEmpty()) {
        const DeviceList list = ReadDeviceList(o.devicesFrom);
        if (!list.error.isEmpty())
            return badUsage(list.error, report);
        devices += list.devices;
    }
    if (devices.size() > MaxDevices)
        return badUsage(QStringLiteral("at most %1 printers at once").arg(MaxDevices), report);
    for (const QString& device : devices) {
        if (!DeviceArguments(device))
            return badUsage(QStringLiteral("a LAN printer is lan:HOST or lan:HOST:PORT (1..65535), not ") + device,
                            report);
        if (devices.count(device) > 1)
            return badUsage(QStringLiteral("the printer ") + device + QStringLiteral(" is named twice"), report);
    }
    // Two runs on one printer would interleave their commands on it.
    QList<PrinterTarget> targets;
    if (devices.size() > 1)
        for (const QString& device : devices)
            targets << ResolvePrinter(device);
    for (qsizetype i = 0; i < targets.size(); ++i)
        for (qsizetype j = i + 1; j < targets.size(); ++j)
            if (SamePrinter(targets[i], targets[j]))
                return badUsage(devices[i] + QStringLiteral(" and ") + devices[j] + QStringLiteral(" are one printer"),
                                report);
    if (devices.size() <= 1 && o.devicesFrom.isEmpty()) {
        if (devices.isEmpty() || !devices[0].startsWith(QLatin1String("lan:")))
            return report.finish(run(o, *clock, program, unixSignals, report));
        // A single LAN printer: the same run as with its interface options written out.
        const ParsedOptions lan = ParseCtlOptions(o.passThrough + *DeviceArguments(devices[0]));
        return lan.error.isEmpty() ? report.finish(run(lan.options, *clock, program, unixSignals, report))
                                   : badUsage(lan.error, report);
    }
    // Every printer would write the same file.
    if (!o.file.isEmpty() && o.command == QLatin1String("receive"))
        return badUsage(QStringLiteral("receive -o takes one printer"), report);
    // Each printer's run is the run of its own command line: the shared arguments and the options that select
    // it. It runs on a thread of its own, with its own clock, state, log and port, and hears the stop signals there.
    return RunFleet(o, devices, [&program, &unixSignals](const QStringList& arguments) {
        UnixSignals heard(unixSignals);
        return runArguments(arguments, program, heard);
    });
}

int runArguments(const QStringList& arguments, const CtlProgram& program, UnixSignals& unixSignals) {
    const ParsedOptions parsed = ParseCtlOptions(arguments);
    if (!parsed.error.isEmpty()) {
        // A script that asked for JSON gets it for a usage error too.
        Report report(arguments.contains(QStringLiteral("--json")));
        return badUsage(parsed.error, report);
    }
    // A working folder named on purpose is never replaced by defaults; init makes its folder itself.
    if (const QString& workdir = parsed.options.workdir;
        !workdir.isEmpty() && parsed.options.command != QLatin1String("init") && !QFileInfo(workdir).isDir()) {
        Report report(parsed.options.json);
        return badUsage(
            QStringLiteral("--workdir ") + workdir +
                (QFileInfo::exists(workdir) ? QStringLiteral(": not a folder") : QStringLiteral(": no such folder")),
            report);
    }
    if (parsed.options.version) {
        PrintOut(CtlVersion());
        return Completed;
    }
    if (parsed.options.help) {
        PrintOut(CtlUsage(parsed.options.helpCommand));
        return Completed;
    }
    return runOnDevices(parsed.options, program, unixSignals);
}

} // namespace

int RunCtl(int argc, char* argv[], const CtlProgram& program) {
    IgnoreWriteSignals();
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // The picture commands run as the picture program, before this run takes the stop signals.
    if (!program.nvb) {
        if (const ParsedOptions parsed = ParseCtlOptions(arguments); parsed.error.isEmpty() &&
                                                                     !parsed.options.version && !parsed.options.help &&
                                                                     parsed.options.command == QLatin1String("nvb")) {
            Report report(parsed.options.json);
            return report.finish(report.fail(Failed, QStringLiteral("cannot start the picture program ") +
                                                         RunPictureProgram(program.privateFolder, argv)));
        }
    }
    // First, so that a stop signal that comes while the run starts up is not the end of it.
    UnixSignals unixSignals;
    const int status = runArguments(arguments, program, unixSignals);
    // Output nobody got is no success: a full disk, /dev/full, a reader that has gone. A reader that has gone
    // (| head, a pager quit) wanted no more, so that is said by the exit status alone, as other tools do.
    if (const int error = CloseOut(); error != 0) {
        if (error != EPIPE)
            PrintError(QStringLiteral("vrk740ctl: cannot write the output: ") +
                       QString::fromLocal8Bit(std::strerror(error)));
        return outputLost(status);
    }
    return status;
}
