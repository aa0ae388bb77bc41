/*
 * Runs a printer search and a live device listing for the command line. RunFind builds a
 * SearchPlan from the options and the saved state, starts a PrinterSearch and waits in a local
 * event loop while findings are printed and gathered into two JSON arrays. RunDeviceList prints
 * the device list once, then prints what differs each time the watcher reports a change. Both
 * connect the termination signal to their own way out and also ask whether one has already come,
 * since a signal emitted before the connection would be lost.
 */
#include "FindCommand.h"

#include "CtlOptions.h"
#include "DeviceList.h"
#include "Report.h"
#include "StandardOutput.h"
#include "StreamPrompts.h"

#include "base/AppState.h"
#include "base/UnixSignals.h"
#include "link/DeviceCandidates.h"
#include "link/DeviceWatcher.h"
#include "link/PrinterSearch.h"
#include "printer/PrinterId.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Any kind other than Usb and Lan comes out as serial, so a kind added to the enum reads as serial
// until it gets a case here.
QString kindName(SearchFinding::Kind kind) {
    switch (kind) {
    case SearchFinding::Kind::Usb:
        return QStringLiteral("usb");
    case SearchFinding::Kind::Lan:
        return QStringLiteral("lan");
    default:
        return QStringLiteral("serial");
    }
}

// The keys depend on the outcome: model and seconds for a printer found, reason for a device
// passed by. Line settings are added whenever the finding has them, in both cases.
QJsonObject findingJson(const SearchFinding& f) {
    QJsonObject o{{QStringLiteral("device"), f.device}, {QStringLiteral("interface"), kindName(f.kind)}};
    if (f.found) {
        o.insert(QStringLiteral("model"), f.model);
        o.insert(QStringLiteral("seconds"), double(f.ms) / 1000.0);
    } else {
        o.insert(QStringLiteral("reason"), f.reason);
    }
    if (f.line) {
        const SerialLine& l = *f.line;
        o.insert(QStringLiteral("settings"), SerialLineText(l));
        // ComBaud counts in hundreds: 96 gives 9600.
        o.insert(QStringLiteral("baud"), l.ComBaud * 100);
        // ComParity is a position in NOE: 0 gives N, 1 gives O, 2 gives E, and a larger value an
        // empty text.
        o.insert(QStringLiteral("parity"), QStringLiteral("NOE").mid(l.ComParity, 1));
        o.insert(QStringLiteral("dataBits"), l.ComBitLength);
        o.insert(QStringLiteral("stopBits"), l.ComStopBit);
        o.insert(QStringLiteral("protocol"), l.ComFlow == 1 ? QStringLiteral("XON/XOFF") : QStringLiteral("DTR/DSR"));
    }
    return o;
}

// "/dev/ttyUSB0  9600,E,7,1 DTR/DSR  VR-K740  (1.2 s)"
QString findingLine(const SearchFinding& f) {
    QStringList fields{f.device};
    // Without line settings the kind stands in their place, in capitals.
    if (f.line)
        fields << SerialLineText(*f.line);
    else
        fields << kindName(f.kind).toUpper();
    fields << f.model << QStringLiteral("(%1 s)").arg(double(f.ms) / 1000.0, 0, 'f', 1);
    return fields.join(QStringLiteral("  ")) + QLatin1Char('\n');
}

// Each device as the window offers it; the system console is marked, as no search opens it.
QStringList devicePaths(const DeviceFolders& folders) {
    // The console mark is part of the text, and RunDeviceList compares whole texts, so a device
    // whose mark changes counts as one removed and one added.
    const SystemConsole console;
    QStringList paths;
    for (const DeviceCandidate& device : SerialDevicesFound(folders) + UsbPrintersFound(folders))
        paths << device.shown +
                     (console.contains(device.path) ? QStringLiteral("  (system console: never searched)") : QString());
    return paths;
}

} // namespace

int RunFind(const CtlOptions& o, const AppState& state, UnixSignals& unixSignals, Report& report) {
    SearchPlan plan;
    plan.probe = PrinterIdProbe();
    plan.lineOrder = SerialSearchOrder(SerialLineOf(state.interface));
    plan.excluded = state.interface.SearchExclude + o.excluded;
    // Without a reply time-out in the options the plan keeps its own default.
    if (o.replyTimeoutMs > 0)
        plan.replyMs = o.replyTimeoutMs;
    for (const QString& text : o.lanTargets) {
        const LanTargets parsed = ParseLanTargets(text);
        if (!parsed.error.isEmpty())
            return report.fail(BadUsage, parsed.error);
        plan.lanTargets += parsed.targets;
    }
    // What is named is searched; nothing named: every serial line and USB printer of the system.
    for (const QString& name : o.findDevices) {
        const QString device = DevicePath(name); // ttyUSB0 is /dev/ttyUSB0, as with --device
        (IsUsbPrinterDevice(device) ? plan.usbDevices : plan.serialDevices) << device;
    }
    // Network addresses alone count as something named, so --lan without a device searches no
    // local one. The plan filled so far is handed in and replaced by the result, so the settings
    // above have to come first.
    if (o.findDevices.isEmpty() && o.lanTargets.isEmpty())
        plan = DevicesToSearch(DeviceFolders(), plan);
    // The limit holds for the sum of all the address texts, so it can be tested only after the
    // loop has added them up.
    if (plan.lanTargets.size() > MaxLanTargets)
        return report.fail(BadUsage, QStringLiteral("at most %1 network addresses at once").arg(MaxLanTargets));

    PrinterSearch search;
    QJsonArray printers;
    QJsonArray skipped;
    QEventLoop loop;
    // Connected before the start so that no finding is missed. A device passed by gives a warning
    // and does not make the run fail.
    QObject::connect(&search, &PrinterSearch::finding, [&](const SearchFinding& f) {
        if (f.found) {
            printers.append(findingJson(f));
            report.print(findingLine(f));
        } else {
            skipped.append(findingJson(f));
            report.warn(f.device + QStringLiteral(": ") + f.reason);
        }
    });
    bool stopped = false;
    qint64 ms = 0;
    QObject::connect(&search, &PrinterSearch::finished, &loop, [&](qint64 elapsed, bool wasStopped) {
        ms = elapsed;
        stopped = wasStopped;
        loop.quit();
    });
    // The signal stops the search, not the loop: the loop runs on until finished arrives, which
    // leaves the search time to give its ports back.
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &search, &PrinterSearch::stop);
    search.start(plan);
    // A stop that came while the tool started up: the search ends at its first step.
    if (UnixSignals::received())
        search.stop();
    loop.exec();

    // Set before the tests below, so that a stopped or fruitless search still reports what it
    // found, what it skipped and how long it took.
    report.set(QStringLiteral("printers"), printers);
    report.set(QStringLiteral("skipped"), skipped);
    report.set(QStringLiteral("seconds"), double(ms) / 1000.0);
    report.print(
        QStringLiteral("%1 printer(s) found in %2 s.\n").arg(printers.size()).arg(double(ms) / 1000.0, 0, 'f', 1));
    // Tested first: a stopped search fails even when it had already found printers.
    if (stopped)
        return report.fail(Failed, QStringLiteral("the search was stopped"));
    if (printers.isEmpty())
        return report.fail(Failed, QStringLiteral("no printer found"));
    return Completed;
}

int RunDeviceList(const CtlOptions& o, const DeviceFolders& folders, UnixSignals& unixSignals) {
    QStringList shown = devicePaths(folders);
    // With JSON both arguments are ignored: the devices are read anew and the whole list goes out
    // as one compact document on a line of its own.
    const auto print = [&](const QStringList& devices, const QString& prefix) {
        if (o.json)
            PrintOut(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("devices"),
                                                                  QJsonArray::fromStringList(devicePaths(folders))}})
                                           .toJson(QJsonDocument::Compact)) +
                     QLatin1Char('\n'));
        else
            for (const QString& device : devices)
                PrintOut(prefix + device + QLatin1Char('\n'));
    };
    print(shown, QString());
    // Output nobody gets (a reader that has gone, | head) ends the list; the run then fails with it.
    if (OutputFailed())
        return Completed;
    DeviceWatcher watcher(folders);
    QEventLoop loop;
    // Compares the list now with the one shown last, then makes it the new base, so each change is
    // told once.
    QObject::connect(&watcher, &DeviceWatcher::changed, [&] {
        const QStringList now = devicePaths(folders);
        QStringList added;
        QStringList removed;
        for (const QString& device : now)
            if (!shown.contains(device))
                added << device;
        for (const QString& device : std::as_const(shown))
            if (!now.contains(device))
                removed << device;
        shown = now;
        // A change that leaves the list the same prints nothing; without this test JSON would
        // repeat the whole list.
        if (o.json && !(added.isEmpty() && removed.isEmpty()))
            print({}, {});
        else if (!o.json) {
            print(removed, QStringLiteral("- "));
            print(added, QStringLiteral("+ "));
        }
        if (OutputFailed())
            loop.quit();
    });
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &loop, &QEventLoop::quit);
    if (!UnixSignals::received())
        loop.exec();
    // A stop is the normal end of the listing, so it counts as completed.
    return Completed;
}
