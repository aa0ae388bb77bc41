// vrk740ctl: the printer operations of the window for scripts and batch provisioning.
#include "CtlOptions.h"
#include "DeviceList.h"
#include "Fleet.h"
#include "ItemTables.h"
#include "NvbCommands.h"
#include "StreamPrompts.h"

#include "app/DataFolders.h"
#include "base/AppState.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "base/UnixSignals.h"
#include "customization/CustomizationItem.h"
#include "files/ItemDifferences.h"
#include "files/SettingsFile.h"
#include "link/IFCommon.h"
#include "link/LPTCont.h"
#include "printer/Receiving.h"
#include "printer/Registration.h"
#include "printer/TestPrinting.h"

#include "ParallelPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

enum ExitStatus { Completed = 0, Stopped = 1, BadUsage = 2 };

void printOut(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// Every received item as a Key=value line of the command data file, defaults included; an item without
// a proper reply is left out, so no script takes the value it kept for the printer's.
QString receivedItemLines(const CustomizationData& data, const QList<int>& failedItems) {
    QString lines;
    for (int code : TransferableItems)
        if (!failedItems.contains(code))
            lines += QString::fromLatin1(FindItem(code)->key) + QLatin1Char('=') + QString::number(data[code]) +
                     QLatin1Char('\n');
    return lines;
}

// Why a receive does not count: it stopped before its end, or items got no proper reply (named).
void reportNotReceived(const ReceiveResult& result) {
    if (!result.completed)
        PrintError(QStringLiteral("vrk740ctl: the receive stopped before its end"));
    if (result.failedItems.isEmpty())
        return;
    QStringList names;
    for (int code : result.failedItems)
        names << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(FindItem(code)->key)).arg(code);
    PrintError(QStringLiteral("vrk740ctl: no proper reply for %1 item(s): ").arg(result.failedItems.size()) +
               names.join(QStringLiteral(", ")));
    if (result.answered == 0)
        PrintError(QStringLiteral(
            "vrk740ctl: the printer did not answer: check its power, the cable and the interface settings"));
}

void applyOptions(const CtlOptions& o, AppState& state) {
    InterfaceSettings& s = state.interface;
    if (o.simulateParallel)
        s.InterfaceKind = Parallel;
    if (o.interface == QLatin1String("serial"))
        s.InterfaceKind = Serial;
    else if (o.interface == QLatin1String("parallel"))
        s.InterfaceKind = Parallel;
    else if (o.interface == QLatin1String("virtual"))
        s.InterfaceKind = VirtualParallel;
    else if (o.interface == QLatin1String("usb"))
        s.InterfaceKind = USB;
    else if (o.interface == QLatin1String("lan"))
        s.InterfaceKind = LAN;
    if (o.lpt != 0)
        s.LptPort = quint8(o.lpt);
    if (o.usb != 0)
        s.UsbPort = quint8(o.usb);
    if (!o.host.isEmpty())
        s.LanHost = o.host.trimmed();
    if (o.port != 0)
        s.LanPort = quint16(o.port);
    if (!o.devices.isEmpty()) {
        if (s.InterfaceKind == VirtualParallel)
            s.LptDevices.insert(s.LptPort, o.devices[0]);
        else if (s.InterfaceKind == USB)
            s.UsbDevices.insert(s.UsbPort, o.devices[0]);
        else
            s.ComDevices.insert(s.ComPort, o.devices[0]);
    }
    if (o.checkId)
        state.options.CheckPrinterID = *o.checkId;
    state.SpecialMode = o.special;
}

int run(const CtlOptions& o) {
    AppState state;
    state.AppPath = o.workdir.isEmpty() ? QDir::currentPath() : QDir(o.workdir).absolutePath();
    // As the window does: a folder without its data folders is not a working folder, and a run there
    // would register factory defaults.
    if (CheckDataFolder(state.AppPath, QStringLiteral("NVBI")) != 0 ||
        CheckDataFolder(state.AppPath, QStringLiteral("CMDDATA")) != 0) {
        PrintError(QStringLiteral("vrk740ctl: ") + state.AppPath +
                   QStringLiteral(" is no working folder: it needs NVBI/Dummy and CmdData/Dummy"));
        return BadUsage;
    }
    state.Initializing = false;
    SetDefaultData(state.customization, VRK740);
    // The defaults stay when the settings file cannot be read; the reason goes to stderr like a log line.
    if (const QString problem = ReadIniFile(state); !problem.isEmpty())
        PrintError(problem);
    applyOptions(o, state);
    // Nobody is there to answer the question before registering.
    state.options.BeforeRegMsg = false;

    if (o.command == QLatin1String("info")) {
        printOut(InterfaceInfoText(state.interface).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed() +
                 QLatin1Char('\n'));
        const InterfaceSettings& s = state.interface;
        if (s.InterfaceKind == Serial)
            printOut(QStringLiteral("Device: ") + s.comDevice(s.ComPort) + QLatin1Char('\n'));
        else if (s.InterfaceKind == VirtualParallel)
            printOut(QStringLiteral("Device: ") + s.lptDevice(s.LptPort) + QLatin1Char('\n'));
        else if (s.InterfaceKind == USB)
            printOut(QStringLiteral("Device: ") + s.usbDevice(s.UsbPort) + QLatin1Char('\n'));
        else if (s.InterfaceKind == Parallel)
            printOut(QStringLiteral("Device: /dev/parport%1\n").arg(s.LptPort - 1));
        return Completed;
    }

    if ((o.command == QLatin1String("receive") || o.command == QLatin1String("diff")) &&
        !CanReceive(state.interface.InterfaceKind)) {
        PrintError(
            QStringLiteral("vrk740ctl: receive and diff need an interface that can read replies; this one only sends"));
        return BadUsage;
    }

    // The items the printer is compared with: the file's over the VR-K740 defaults, or the
    // settings file's as the window starts with them.
    CustomizationData expected = state.customization;
    if ((o.command == QLatin1String("diff") || o.command == QLatin1String("show")) && !o.file.isEmpty()) {
        const std::optional<CustomizationData> items = CommandFileItems(o.file);
        if (!items) {
            PrintError(QStringLiteral("vrk740ctl: cannot read the command data file ") + o.file);
            return BadUsage;
        }
        expected = *items;
    }
    if (o.command == QLatin1String("show")) {
        printOut(ItemTable(expected, state.options.BaseModel));
        return Completed;
    }

    if (o.command == QLatin1String("register") && !o.file.isEmpty()) {
        // A data file names only what differs from the VR-K740 defaults.
        SetDefaultData(state.customization, VRK740);
        if (!LoadCommandFile(o.file, state.customization)) {
            PrintError(QStringLiteral("vrk740ctl: cannot read the command data file ") + o.file);
            return BadUsage;
        }
    }

    Log log;
    QObject::connect(&log, &Log::appended, [](const QString& line) { PrintError(line.chopped(2)); });
    StreamPrompts prompts;
    IFCommon port(state, log, prompts);
    port.setBusyTimeoutMs(o.busyTimeoutSeconds * 1000);
    OperationView view;
    // SIGTERM and SIGINT stop the operation at its next step; it closes the port and the run ends stopped.
    UnixSignals unixSignals;
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &port,
                     [&port](int signalNumber) { port.requestStop(SignalName(signalNumber)); });
    if (state.interface.InterfaceKind == Parallel)
        StartPortIo(log);
    // A printer simulated behind the parallel port's registers, for trying the tool without hardware.
    sim::ParallelPrinter simulated;
    if (o.simulateParallel) {
        port.setRegisterIoFactory(simulated.registerIoFactory());
        simulated.setTranscriptHandler([](const QString& line) { PrintError(QStringLiteral("printer: ") + line); });
    }

    if (o.command == QLatin1String("nvb"))
        return RunNvb(o, port, view);

    if (o.command == QLatin1String("register"))
        return Register(port, view) == RegistrationResult::Completed ? Completed : Stopped;

    if (o.command == QLatin1String("diff")) {
        const ReceiveResult result = Receive(port, view);
        if (!result.completed || !result.failedItems.isEmpty()) {
            PrintError(result.failedItems.isEmpty()
                           ? QStringLiteral("vrk740ctl: nothing was compared")
                           : QStringLiteral("vrk740ctl: the printer's items were not all received, so nothing was "
                                            "compared"));
            reportNotReceived(result);
            return Stopped;
        }
        const QList<int> codes = DifferingItems(expected, state.customization);
        printOut(o.json ? DifferenceJson(codes, expected, state.customization)
                        : DifferenceTable(codes, expected, state.customization));
        return codes.isEmpty() ? Completed : Stopped;
    }

    if (o.command == QLatin1String("receive")) {
        const ReceiveResult result = Receive(port, view);
        if (!result.completed || !result.failedItems.isEmpty()) {
            if (result.completed)
                printOut(receivedItemLines(state.customization, result.failedItems));
            reportNotReceived(result);
            // A file of kept values would pass for the printer's data; the file there stays as it was.
            if (!o.file.isEmpty())
                PrintError(QStringLiteral("vrk740ctl: nothing written to ") + o.file);
            return Stopped;
        }
        printOut(receivedItemLines(state.customization, result.failedItems));
        if (!o.file.isEmpty()) {
            if (const QString error = SaveCommandFile(o.file, ShowCustomizationData(state.customization));
                !error.isEmpty()) {
                PrintError(QStringLiteral("vrk740ctl: cannot write ") + o.file + QStringLiteral(": ") + error);
                return Stopped;
            }
        }
        if (result.replaced > 0)
            PrintError(QStringLiteral("vrk740ctl: %1 received value(s) were out of range and replaced by their "
                                      "fallbacks")
                           .arg(result.replaced));
        return result.replaced == 0 ? Completed : Stopped;
    }

    return TestPrint(port, view, o.testEntry, state.customization[ItemCode::CommandType]) ? Completed : Stopped;
}

int badUsage(const QString& error) {
    PrintError(QStringLiteral("vrk740ctl: ") + error);
    PrintError(QStringLiteral("Try vrk740ctl --help."));
    return BadUsage;
}

// The printers named by --device and --devices-from, checked before any of them is touched.
int runOnDevices(const CtlOptions& o) {
    QStringList devices = o.devices;
    if (!o.devicesFrom.isEmpty()) {
        const DeviceList list = ReadDeviceList(o.devicesFrom);
        if (!list.error.isEmpty())
            return badUsage(list.error);
        devices += list.devices;
    }
    if (devices.size() > MaxDevices)
        return badUsage(QStringLiteral("at most %1 printers at once").arg(MaxDevices));
    for (const QString& device : devices) {
        if (!DeviceArguments(device))
            return badUsage(QStringLiteral("a LAN printer is lan:HOST or lan:HOST:PORT (1..65535), not ") + device);
        if (devices.count(device) > 1)
            return badUsage(QStringLiteral("the printer ") + device + QStringLiteral(" is named twice"));
    }
    // Two runs on one printer would interleave their commands on it.
    QList<PrinterTarget> targets;
    if (devices.size() > 1)
        for (const QString& device : devices)
            targets << ResolvePrinter(device);
    for (qsizetype i = 0; i < targets.size(); ++i)
        for (qsizetype j = i + 1; j < targets.size(); ++j)
            if (SamePrinter(targets[i], targets[j]))
                return badUsage(devices[i] + QStringLiteral(" and ") + devices[j] + QStringLiteral(" are one printer"));
    if (devices.size() <= 1 && o.devicesFrom.isEmpty()) {
        if (devices.isEmpty() || !devices[0].startsWith(QLatin1String("lan:")))
            return run(o);
        // A single LAN printer: the same run as with its interface options written out.
        const ParsedOptions lan = ParseCtlOptions(o.passThrough + *DeviceArguments(devices[0]));
        return lan.error.isEmpty() ? run(lan.options) : badUsage(lan.error);
    }
    // Every printer would write the same file.
    if (!o.file.isEmpty() && o.command == QLatin1String("receive"))
        return badUsage(QStringLiteral("receive -o takes one printer"));
    return RunFleet(QCoreApplication::applicationFilePath(), o, devices);
}

} // namespace

int main(int argc, char* argv[]) {
    IgnoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    const ParsedOptions parsed = ParseCtlOptions(QCoreApplication::arguments().mid(1));
    if (parsed.options.help) {
        printOut(CtlUsage());
        return Completed;
    }
    if (!parsed.error.isEmpty())
        return badUsage(parsed.error);
    return runOnDevices(parsed.options);
}
