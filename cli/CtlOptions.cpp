#include "CtlOptions.h"

namespace {
const QStringList TestEntryNames = {QStringLiteral("self"),    QStringLiteral("feed"),    QStringLiteral("cut"),
                                    QStringLiteral("drawer1"), QStringLiteral("drawer2"), QStringLiteral("buzzer"),
                                    QStringLiteral("chars")};

// What is wrong with the arguments of an nvb command, or nothing.
QString parseNvb(QStringList positional, CtlOptions& o) {
    o.nvbAction = positional.isEmpty() ? QString() : positional.takeFirst();
    o.nvbNames = positional;
    const qsizetype n = positional.size();
    const QString& act = o.nvbAction;
    if (!o.file.isEmpty())
        return QStringLiteral("nvb takes no -o");
    if (o.ifChanged && act != QLatin1String("register"))
        return QStringLiteral("--if-changed belongs to nvb register");
    if (o.width != 0 && act != QLatin1String("show"))
        return QStringLiteral("--width belongs to nvb show");
    if (act == QLatin1String("convert"))
        return n == 2 && o.nvbPng.isEmpty() && o.nvbPrint
                   ? QString()
                   : QStringLiteral("nvb convert takes PICTURE NAME [--method M]");
    if (!o.nvbMethod.isEmpty())
        return QStringLiteral("--method belongs to nvb convert");
    if (act == QLatin1String("list"))
        return n == 0 && o.nvbPng.isEmpty() && o.nvbPrint ? QString() : QStringLiteral("nvb list takes nothing more");
    if (act == QLatin1String("show"))
        return n == 1 && o.nvbPrint ? QString() : QStringLiteral("nvb show takes NAME [--png FILE]");
    if (act == QLatin1String("register"))
        return n >= 1 && n <= 10 && o.nvbPng.isEmpty()
                   ? QString()
                   : QStringLiteral("nvb register takes 1 to 10 names [--no-print]");
    return QStringLiteral("nvb takes convert, list, show or register");
}
} // namespace

int TestEntryFromText(const QString& text) {
    bool number = false;
    const int entry = text.toInt(&number);
    if (number)
        return entry >= 0 && entry <= 6 ? entry : -1;
    return int(TestEntryNames.indexOf(text.toLower()));
}

QString CtlUsage() {
    return QStringLiteral("Usage: vrk740ctl [options] COMMAND\n"
                          "\n"
                          "Commands:\n"
                          "  register [FILE.K74]     register the file's data (without a file: the settings file's\n"
                          "                          command section, else the VR-K740 defaults)\n"
                          "  receive [-o FILE.K74]   read the printer's items, print them as Key=value lines,\n"
                          "                          and optionally save them as a command data file\n"
                          "  diff [FILE.K74]         read the printer's items and print those that differ from\n"
                          "                          the file (its items over the VR-K740 defaults; without a\n"
                          "                          file: the settings file's items): item, file, printer\n"
                          "  apply FILE.K74 [--check]  register the file's data only when the printer's items\n"
                          "                          differ, then read them back and verify; --check compares only\n"
                          "  show FILE.K74           print every item of a command data file, defaults marked\n"
                          "  test-print ENTRY        0..6 or self, feed, cut, drawer1, drawer2, buzzer, chars\n"
                          "  info                    show the interface summary\n"
                          "  nvb convert PICTURE NAME [--method blue|threshold=N|floyd|atkinson]\n"
                          "                          turn a picture into the NV bit image NVBI/NAME.NVB\n"
                          "  nvb list                list the stored NV bit images with their sizes\n"
                          "  nvb show NAME [--png FILE] [--width N]  draw a stored image on the terminal (fitted\n"
                          "                          to its width, or N columns) and as PNG\n"
                          "  nvb register NAME... [--no-print] [--if-changed]  register up to ten stored images,\n"
                          "                          printing each one unless --no-print; --if-changed sends\n"
                          "                          nothing when the printer got the same images from this\n"
                          "                          working folder last time\n"
                          "A data file is a path, or the name of a data set in CmdData in any letter case.\n"
                          "\n"
                          "Options:\n"
                          "  --workdir DIR           working folder with VRK740TL.ini (default: the current folder)\n"
                          "  --device PATH           device for this run (serial device, the printer device of\n"
                          "                          the virtual parallel port, or the USB printer device), or\n"
                          "                          lan:HOST[:PORT]; given more than once, the command runs on\n"
                          "                          every printer at once\n"
                          "  --devices-from FILE     run on every printer listed in FILE, one device per line\n"
                          "                          (blank lines and lines starting with # are skipped)\n"
                          "  --interface KIND        serial, parallel, virtual, usb or lan for this run\n"
                          "  --lpt N                 parallel port number 1..3 for this run\n"
                          "  --usb N                 USB port number 1..9 for this run (/dev/usb/lp<N-1>)\n"
                          "  --host HOST             network printer's name or address for this run\n"
                          "  --port PORT             its TCP port for this run (default 9100)\n"
                          "  --check-id, --no-check-id   check the printer ID before register, receive or diff,\n"
                          "                          or not (test-print and nvb refuse --check-id: they send\n"
                          "                          without the check)\n"
                          "  --special               log every item code (special mode)\n"
                          "  --busy-timeout SECONDS  how long a busy printer may hold a byte, 1..86400 (default 30)\n"
                          "  --simulate-parallel     use a simulated printer on the parallel port (for trying out)\n"
                          "  --json                  one JSON document on stdout, also when the run fails\n"
                          "  --strict                a data file line that is not applied (unknown key, value out\n"
                          "                          of range, past the 90th line) is a usage error\n"
                          "  --help                  show this text\n"
                          "\n"
                          "Log lines and messages go to stderr.\n"
                          "\n"
                          "Exit status:\n"
                          "  0  done (diff, apply --check: no item differs)\n"
                          "  1  failed: the printer, the port or a file (the port could not be opened, the\n"
                          "     printer ID was wrong, the busy time-out ran out, the port failed or hung up, an\n"
                          "     item was not received or was replaced by its fallback value, a file could not be\n"
                          "     written, apply could not verify, or SIGTERM or SIGINT stopped the run)\n"
                          "  2  bad usage: an unknown or out-of-range option, --check-id with test-print or nvb,\n"
                          "     a missing or unreadable file, a\n"
                          "     working folder without its data folders NVBI and CmdData, receive, diff or apply\n"
                          "     on the virtual parallel port (send only), or --strict and a data file line that\n"
                          "     is not applied\n"
                          "  3  differs (diff, apply --check)\n"
                          "With several printers, every output line starts with [DEVICE], a table of each\n"
                          "printer's result and seconds follows on stdout (with --json one array instead), and\n"
                          "the exit status is the worst of the printers': 2 over 1 over 3 over 0.\n");
}

ParsedOptions ParseCtlOptions(const QStringList& arguments) {
    ParsedOptions parsed;
    CtlOptions& o = parsed.options;
    QStringList positional;
    for (int i = 0; i < arguments.size(); ++i) {
        const int first = i;
        const QString& a = arguments[i];
        auto value = [&](QString& into) {
            if (i + 1 >= arguments.size()) {
                parsed.error = a + QStringLiteral(" needs a value");
                return false;
            }
            into = arguments[++i];
            return true;
        };
        QString text;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--workdir")) {
            if (!value(o.workdir))
                return parsed;
        } else if (a == QLatin1String("--device")) {
            if (!value(text))
                return parsed;
            if (text.isEmpty()) {
                parsed.error = QStringLiteral("--device takes a device path, not an empty text");
                return parsed;
            }
            o.devices << text;
            continue;
        } else if (a == QLatin1String("--devices-from")) {
            if (!value(o.devicesFrom))
                return parsed;
            continue;
        } else if (a == QLatin1String("--interface")) {
            if (!value(o.interface))
                return parsed;
            if (!QStringList{"serial", "parallel", "virtual", "usb", "lan"}.contains(o.interface)) {
                parsed.error = QStringLiteral("--interface takes serial, parallel, virtual, usb or lan");
                return parsed;
            }
        } else if (a == QLatin1String("--lpt")) {
            if (!value(text))
                return parsed;
            o.lpt = text.toInt();
            if (o.lpt < 1 || o.lpt > 3) {
                parsed.error = QStringLiteral("--lpt takes 1, 2 or 3");
                return parsed;
            }
        } else if (a == QLatin1String("--usb")) {
            if (!value(text))
                return parsed;
            o.usb = text.toInt();
            if (o.usb < 1 || o.usb > 9) {
                parsed.error = QStringLiteral("--usb takes 1..9");
                return parsed;
            }
        } else if (a == QLatin1String("--host")) {
            if (!value(o.host))
                return parsed;
            if (o.host.trimmed().isEmpty()) {
                parsed.error = QStringLiteral("--host takes a name or an address");
                return parsed;
            }
        } else if (a == QLatin1String("--port")) {
            if (!value(text))
                return parsed;
            bool ok = false;
            o.port = text.toInt(&ok);
            if (!ok || o.port < 1 || o.port > 65535) {
                parsed.error = QStringLiteral("--port takes 1..65535");
                return parsed;
            }
        } else if (a == QLatin1String("--check-id")) {
            o.checkId = true;
        } else if (a == QLatin1String("--no-check-id")) {
            o.checkId = false;
        } else if (a == QLatin1String("--special")) {
            o.special = true;
        } else if (a == QLatin1String("--simulate-parallel")) {
            o.simulateParallel = true;
        } else if (a == QLatin1String("--json")) {
            o.json = true;
        } else if (a == QLatin1String("--strict")) {
            o.strict = true;
        } else if (a == QLatin1String("--check")) {
            o.check = true;
        } else if (a == QLatin1String("--if-changed")) {
            o.ifChanged = true;
        } else if (a == QLatin1String("--width")) {
            if (!value(text))
                return parsed;
            bool ok = false;
            o.width = text.toInt(&ok);
            if (!ok || o.width < 8 || o.width > 1000) {
                parsed.error = QStringLiteral("--width takes 8..1000 columns");
                return parsed;
            }
        } else if (a == QLatin1String("--busy-timeout")) {
            if (!value(text))
                return parsed;
            bool ok = false;
            o.busyTimeoutSeconds = text.toInt(&ok);
            if (!ok || o.busyTimeoutSeconds < 1 || o.busyTimeoutSeconds > MaxBusyTimeoutSeconds) {
                parsed.error = QStringLiteral("--busy-timeout takes a whole number of seconds, 1 to %1")
                                   .arg(MaxBusyTimeoutSeconds);
                return parsed;
            }
        } else if (a == QLatin1String("--method")) {
            if (!value(o.nvbMethod))
                return parsed;
        } else if (a == QLatin1String("--png")) {
            if (!value(o.nvbPng))
                return parsed;
        } else if (a == QLatin1String("--no-print")) {
            o.nvbPrint = false;
        } else if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (!value(o.file))
                return parsed;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            parsed.error = QStringLiteral("unknown option ") + a;
            return parsed;
        } else {
            positional << a;
        }
        o.passThrough << arguments.mid(first, i - first + 1);
    }
    if (o.help)
        return parsed;
    if (positional.isEmpty()) {
        parsed.error = QStringLiteral("no command given");
        return parsed;
    }
    o.command = positional.takeFirst();
    if (o.check && o.command != QLatin1String("apply")) {
        parsed.error = QStringLiteral("--check goes with apply only");
        return parsed;
    }
    if (o.command == QLatin1String("apply")) {
        if (positional.size() != 1 || !o.file.isEmpty()) {
            parsed.error = QStringLiteral("apply takes one file");
            return parsed;
        }
        o.file = positional.first();
    } else if (o.command == QLatin1String("register") || o.command == QLatin1String("diff")) {
        if (positional.size() > 1 || !o.file.isEmpty()) {
            parsed.error = o.command + QStringLiteral(" takes at most one file");
            return parsed;
        }
        o.file = positional.value(0);
    } else if (o.command == QLatin1String("show")) {
        if (positional.size() != 1 || !o.file.isEmpty()) {
            parsed.error = QStringLiteral("show takes one file");
            return parsed;
        }
        o.file = positional.first();
    } else if (o.command == QLatin1String("receive") || o.command == QLatin1String("info")) {
        if (!positional.isEmpty()) {
            parsed.error = o.command + QStringLiteral(" takes no further arguments");
            return parsed;
        }
        if (o.command == QLatin1String("info") && !o.file.isEmpty()) {
            parsed.error = QStringLiteral("info takes no -o");
            return parsed;
        }
    } else if (o.command == QLatin1String("test-print")) {
        o.testEntry = positional.size() == 1 ? TestEntryFromText(positional[0]) : -1;
        if (o.testEntry < 0 || !o.file.isEmpty()) {
            parsed.error = QStringLiteral("test-print takes one entry: 0..6 or self, feed, cut, drawer1, drawer2, "
                                          "buzzer, chars");
            return parsed;
        }
    } else if (o.command == QLatin1String("nvb")) {
        parsed.error = parseNvb(positional, o);
    } else {
        parsed.error = QStringLiteral("unknown command ") + o.command;
    }
    // Test prints and NV bit images go out without asking the printer who it is; a check asked for there
    // would pass in silence.
    if (o.checkId.value_or(false) && (o.command == QLatin1String("test-print") || o.command == QLatin1String("nvb")))
        parsed.error = QStringLiteral("--check-id goes with register, receive, diff and apply; test-print and nvb "
                                      "send without a printer ID check");
    if (o.command != QLatin1String("nvb") &&
        (!o.nvbMethod.isEmpty() || !o.nvbPng.isEmpty() || !o.nvbPrint || o.ifChanged || o.width != 0))
        parsed.error = QStringLiteral("--method, --png and --no-print belong to the nvb commands");
    return parsed;
}
