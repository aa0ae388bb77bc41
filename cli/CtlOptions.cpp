/*
 * Turns the command line into CtlOptions or one error text. ParseCtlOptions builds a
 * QCommandLineParser from the option table, settles version and help first, then fixes the command
 * word and, for nvb, its action. After that three helpers run in turn: misplacedOption refuses
 * options of other commands, takeOptions converts and range-checks the values, and takeArguments
 * judges the positional words. Each reports through a returned text, where empty means no error,
 * and the first text found ends the work. The later helpers read fields that the earlier steps
 * filled, so their order matters.
 */
#include "CtlOptions.h"

#include "CtlCommands.h"
#include "base/InterfaceKindNames.h"
#include "base/InterfaceSettings.h"

#include "link/SerialLineChoices.h"

#include <QCommandLineParser>
#include <algorithm>
#include <map>

namespace {

// The position of a name is its entry number, which TestEntryFromText returns from indexOf: self
// is 0, cut is 2, chars is 6. Reordering the list would change what test-print prints.
const QStringList TestEntryNames = {QStringLiteral("self"),    QStringLiteral("feed"),    QStringLiteral("cut"),
                                    QStringLiteral("drawer1"), QStringLiteral("drawer2"), QStringLiteral("buzzer"),
                                    QStringLiteral("chars")};
// Both the check of the word after nvb and the source of its "did you mean" suggestions.
const QStringList NvbActions = {QStringLiteral("convert"), QStringLiteral("list"), QStringLiteral("show"),
                                QStringLiteral("register")};

// Edits that turn one word into the other: a mistyped command is one or two away.
qsizetype editDistance(const QString& a, const QString& b) {
    // One row of the distance table is enough: after round i, row[j] holds the distance between
    // the first i characters of a and the first j of b.
    std::vector<qsizetype> row(size_t(b.size()) + 1);
    // Before any character of a is taken, reaching j characters of b costs j insertions.
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Keeps the previous round's value of the column to the left, which the writes to row
        // overwrite before it is needed.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[size_t(j)];
            // The cheapest of dropping a character of a, inserting one of b, or replacing one,
            // which is free when both are equal. From regster to register a single insertion gives
            // 1.
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[size_t(b.size())];
}

// "unknown command regster; did you mean register?"
QString unknownWord(const QString& what, const QString& word, const QStringList& known) {
    QString best;
    // The comparison below is strict, so starting at 3 lets through distances up to 2 and leaves
    // anything further without a suggestion. Among equally near candidates the first in the list
    // wins.
    qsizetype bestDistance = 3;
    for (const QString& candidate : known)
        if (const qsizetype d = editDistance(word.toLower(), candidate); d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    return QStringLiteral("unknown ") + what + QLatin1Char(' ') + word +
           (best.isEmpty() ? QString() : QStringLiteral("; did you mean ") + best + QLatin1Char('?'));
}

QStringList commandNames() {
    QStringList names;
    for (const CtlCommand& command : CtlCommands()) {
        // Only the first word counts, so a two-word name such as "nvb register" gives nvb, and the
        // check below lists it once.
        const QString first = command.name.section(QLatin1Char(' '), 0, 0);
        if (!names.contains(first))
            names << first;
    }
    return names;
}

// The options without those that choose the printer: the arguments of one printer's run, to which
// that printer's own options are added.
QStringList withoutDeviceOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Everything after a bare -- is positional, even a word that looks like --device, so the
        // rest is kept unchanged together with the -- itself.
        if (a == QLatin1String("--")) {
            kept << arguments.mid(i);
            break;
        }
        if (a == QLatin1String("--device") || a == QLatin1String("-d") || a == QLatin1String("--devices-from")) {
            // The value stands in the next argument and has to go too, or it would be left behind
            // as a positional word.
            ++i;
            continue;
        }
        // Forms that carry the value in the same argument, such as --device=/dev/usb/lp0 or
        // -d/dev/usb/lp0; here no following argument is skipped.
        const bool joined = a.startsWith(QLatin1String("--device=")) ||
                            a.startsWith(QLatin1String("--devices-from=")) ||
                            (a.startsWith(QLatin1String("-d")) && !a.startsWith(QLatin1String("--")));
        if (!joined)
            kept << a;
    }
    return kept;
}

// "a, b or c"
QString orList(QStringList words) {
    // The list must hold at least one word, since takeLast needs one. It is a copy, so the
    // caller's list keeps its last word. A single word comes back alone, without "or".
    const QString last = words.takeLast();
    return words.isEmpty() ? last : words.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// A whole number in [low, high] from an option's text, or nothing.
std::optional<int> numberIn(const QString& text, int low, int high) {
    bool ok = false;
    // toInt clears ok for text that is not a number and for one too large for an int, so "12x" and
    // "99999999999" both give nothing rather than 0.
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

// What is wrong with the command's arguments, or nothing; fills the options from them.
QString takeArguments(QStringList positional, CtlOptions& o) {
    // The command word, and for nvb the action, are already taken off, so n counts only what
    // follows them. takeOptions must have run before, because find looks at devices, devicesFrom
    // and list.
    const QString& c = o.command;
    const qsizetype n = positional.size();
    // value(0) gives an empty text when there is no argument, so the file can be taken before the
    // count is judged.
    if (c == QLatin1String("apply") || c == QLatin1String("show"))
        o.file = positional.value(0);
    if (c == QLatin1String("apply"))
        return n == 1 ? QString() : QStringLiteral("apply takes one file");
    if (c == QLatin1String("show"))
        return n == 1 ? QString() : QStringLiteral("show takes one file");
    if (c == QLatin1String("register") || c == QLatin1String("diff")) {
        // No file is allowed here; o.file is then empty and the command has to deal with that.
        o.file = positional.value(0);
        return n <= 1 ? QString() : c + QStringLiteral(" takes at most one file");
    }
    if (c == QLatin1String("find")) {
        o.findDevices = positional;
        if (!o.devices.isEmpty() || !o.devicesFrom.isEmpty())
            return QStringLiteral("find takes the devices to search as arguments, not --device");
        if (o.list && n > 0)
            return QStringLiteral("find --list takes no devices");
        return n <= 256 ? QString() : QStringLiteral("find takes at most 256 devices");
    }
    if (c == QLatin1String("receive") || c == QLatin1String("info") || c == QLatin1String("log"))
        return n == 0 ? QString() : c + QStringLiteral(" takes no further arguments");
    if (c == QLatin1String("init")) {
        o.file = positional.value(0);
        return n <= 1 ? QString() : QStringLiteral("init takes at most one folder");
    }
    if (c == QLatin1String("test-print")) {
        // Any count other than one is turned into -1, so a missing entry, a surplus one and an
        // unknown one share the same error text.
        o.testEntry = n == 1 ? TestEntryFromText(positional[0]) : -1;
        return o.testEntry >= 0 ? QString()
                                : QStringLiteral("test-print takes one entry: 0..6 or self, feed, cut, drawer1, "
                                                 "drawer2, buzzer, chars");
    }
    // nvb ACTION ...
    if (o.nvbAction == QLatin1String("convert"))
        return n == 2 ? QString() : QStringLiteral("nvb convert takes PICTURE NAME");
    if (o.nvbAction == QLatin1String("list"))
        return n == 0 ? QString() : QStringLiteral("nvb list takes nothing more");
    if (o.nvbAction == QLatin1String("show"))
        return n == 1 ? QString() : QStringLiteral("nvb show takes one NAME");
    // With the other nvb actions handled above, this is the count for register. A command added to
    // the table without a branch of its own would also end up here and be judged by this rule.
    return n >= 1 && n <= 10 ? QString() : QStringLiteral("nvb register takes 1 to 10 names");
}

// Takes the values of the options; an error text for the first one that is out of range.
QString takeOptions(const QCommandLineParser& p, CtlOptions& o) {
    o.workdir = p.value(QStringLiteral("workdir"));
    o.devices = p.values(QStringLiteral("device"));
    // An empty QString equals any empty text, so this finds --device= among several good paths as
    // well.
    if (o.devices.contains(QString()))
        return QStringLiteral("--device takes a device path, not an empty text");
    o.devicesFrom = p.value(QStringLiteral("devices-from"));
    if (p.isSet(QStringLiteral("interface"))) {
        o.interface = p.value(QStringLiteral("interface"));
        // The word must equal its own lower-case form, so "LAN" is refused whatever
        // InterfaceKindNamed makes of it.
        if (!InterfaceKindNamed(o.interface) || o.interface != o.interface.toLower())
            return QStringLiteral("--interface takes serial, parallel, virtual, usb or lan");
    }
    // find waits for each line setting's answer: far shorter than a transfer's replies may take.
    const int leastReplyMs = o.command == QLatin1String("find") ? 10 : InterfaceSettings::MinReplyTimeoutMs;
    // For each whole-number option: the field it fills, its lowest and highest value, and the
    // error text. The pointers lead into o, so an accepted value is written straight to the
    // caller's options.
    const std::map<QString, std::tuple<int*, int, int, QString>> numbers = {
        {QStringLiteral("lpt"), {&o.lpt, 1, 3, QStringLiteral("--lpt takes 1, 2 or 3")}},
        {QStringLiteral("usb"), {&o.usb, 1, 9, QStringLiteral("--usb takes 1..9")}},
        {QStringLiteral("port"), {&o.port, 1, 65535, QStringLiteral("--port takes 1..65535")}},
        {QStringLiteral("busy-timeout"),
         {&o.busyTimeoutSeconds, 1, MaxBusyTimeoutSeconds,
          QStringLiteral("--busy-timeout takes a whole number of seconds, 1 to %1").arg(MaxBusyTimeoutSeconds)}},
        {QStringLiteral("reply-timeout"),
         {&o.replyTimeoutMs, leastReplyMs, InterfaceSettings::MaxReplyTimeoutMs,
          QStringLiteral("--reply-timeout takes a whole number of milliseconds, %1 to %2")
              .arg(leastReplyMs)
              .arg(InterfaceSettings::MaxReplyTimeoutMs)}},
        {QStringLiteral("width"), {&o.width, 8, 1000, QStringLiteral("--width takes 8..1000 columns")}},
    };
    // The map is walked in order of option name, not as typed: with --width 5 and --lpt 9 both out
    // of range, the --lpt text is the one returned.
    for (const auto& [name, bounds] : numbers) {
        // An option not given leaves its field at the default from CtlOptions, which for most of
        // these is 0, the sign to look elsewhere.
        if (!p.isSet(name))
            continue;
        const auto& [into, low, high, error] = bounds;
        const std::optional<int> value = numberIn(p.value(name), low, high);
        if (!value)
            return error;
        *into = *value;
    }
    // The table of line settings supplies both the option names and their accepted words, so the
    // error text lists just what valueOfWord can be asked for.
    for (const SerialLineSetting& setting : SerialLineSettings()) {
        const QString name = QString::fromLatin1(setting.option);
        if (!p.isSet(name))
            continue;
        const std::optional<int> value = setting.valueOfWord(p.value(name));
        if (!value)
            return QStringLiteral("--") + name + QStringLiteral(" takes ") + orList(setting.words()) +
                   QStringLiteral(" (the choices of Set > Interface)");
        // Only options that were given get an entry; a missing key therefore means "not asked
        // for", which a stored default could not express.
        o.line.insert(name, *value);
    }
    if (p.isSet(QStringLiteral("host"))) {
        o.host = p.value(QStringLiteral("host"));
        if (o.host.trimmed().isEmpty())
            return QStringLiteral("--host takes a name or an address");
    }
    // The last of --check-id and --no-check-id counts.
    const QStringList names = p.optionNames();
    const auto last = std::find_if(names.rbegin(), names.rend(), [](const QString& name) {
        return name == QLatin1String("check-id") || name == QLatin1String("no-check-id");
    });
    // With neither option given, checkId stays without a value, which is different from a plain
    // false.
    if (last != names.rend())
        o.checkId = *last == QLatin1String("check-id");
    o.special = p.isSet(QStringLiteral("special"));
    o.simulateParallel = p.isSet(QStringLiteral("simulate-parallel"));
    o.json = p.isSet(QStringLiteral("json"));
    o.strict = p.isSet(QStringLiteral("strict"));
    o.quiet = p.isSet(QStringLiteral("quiet"));
    o.items = p.values(QStringLiteral("item"));
    // Only the presence of the equals sign is checked here, not whether the key exists or the
    // value suits it.
    for (const QString& item : o.items)
        if (!item.contains(QLatin1Char('=')))
            return QStringLiteral("--item takes KEY=VALUE, such as CodePage=CP860");
    if (p.isSet(QStringLiteral("since"))) {
        const QString text = p.value(QStringLiteral("since")).trimmed();
        // The form with a time is tried first. A date alone then counts from midnight, so
        // 2024-03-05 means 2024-03-05 00:00; text matching neither form leaves since invalid and
        // is refused.
        o.since = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!o.since.isValid())
            o.since = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (!o.since.isValid())
            return QStringLiteral("--since takes a date, YYYY-MM-DD, or a time, YYYY-MM-DD HH:MM");
    }
    o.check = p.isSet(QStringLiteral("check"));
    // takeArguments runs later and replaces this for commands that take a file or folder argument.
    // For receive it stays, and is empty when --output is absent.
    o.file = p.value(QStringLiteral("output"));
    o.nvbMethod = p.value(QStringLiteral("method"));
    o.nvbFit = p.value(QStringLiteral("fit"));
    o.nvbPng = p.value(QStringLiteral("png"));
    // The options are negative and the fields positive, so leaving both out means print and slip.
    o.nvbPrint = !p.isSet(QStringLiteral("no-print"));
    o.nvbSlip = !p.isSet(QStringLiteral("no-slip"));
    // Printed images need their feed; only an unprinted registration has a slip to leave out.
    if (!o.nvbSlip && o.nvbPrint)
        return QStringLiteral("--no-slip goes with --no-print: printed images are the registration's only print");
    o.ifChanged = p.isSet(QStringLiteral("if-changed"));
    o.lanTargets = p.values(QStringLiteral("lan"));
    o.excluded = p.values(QStringLiteral("exclude"));
    o.list = p.isSet(QStringLiteral("list"));
    if (o.list && !o.lanTargets.isEmpty())
        return QStringLiteral("find --list takes no --lan");
    return {};
}

// An option given to a command it does not belong to.
QString misplacedOption(const QCommandLineParser& p, const QString& command) {
    for (const CtlOption& option : CtlOptionTable()) {
        // An option with no commands listed goes with every command. The last of its names is the
        // long one, which the error text shows after two dashes.
        if (option.commands.isEmpty() || !p.isSet(option.names.last()))
            continue;
        // An entry "nvb" covers all its actions, while "nvb register" covers that one alone. The
        // blank in the prefix test keeps an entry from matching a longer word that merely begins
        // with it.
        const bool belongs = std::any_of(option.commands.begin(), option.commands.end(), [&](const QString& c) {
            return command == c || command.startsWith(c + QLatin1Char(' '));
        });
        if (!belongs)
            return QStringLiteral("--") + option.names.last() + QStringLiteral(" belongs to ") +
                   option.commands.join(QStringLiteral(", "));
    }
    return {};
}

} // namespace

// Text that reads as a number is judged by range alone, so "7" gives -1 without a look at the
// names. Names match in any letter case: "FEED" gives 1, and an unknown name gives the -1 of
// indexOf.
int TestEntryFromText(const QString& text) {
    bool number = false;
    const int entry = text.toInt(&number);
    if (number)
        return entry >= 0 && entry <= 6 ? entry : -1;
    return int(TestEntryNames.indexOf(text.toLower()));
}

ParsedOptions ParseCtlOptions(const QStringList& arguments) {
    ParsedOptions parsed;
    CtlOptions& o = parsed.options;
    QCommandLineParser p;
    // Makes a single dash introduce short options, so -d/dev/usb/lp0 is -d with its value and not
    // one long name. withoutDeviceOptions relies on the same reading.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const CtlOption& option : CtlOptionTable())
        p.addOption(QCommandLineOption(option.names, option.description, option.valueName));
    // parse takes the first word as the program name and skips it, hence the added one. Unlike
    // process, it returns on bad input instead of ending the program, so the caller decides how to
    // report it.
    if (!p.parse(QStringList{QStringLiteral("vrk740ctl")} + arguments)) {
        parsed.error = p.errorText();
        return parsed;
    }
    QStringList positional = p.positionalArguments();
    o.arguments = arguments;
    o.passThrough = withoutDeviceOptions(arguments);
    o.version = p.isSet(QStringLiteral("version"));
    o.help = p.isSet(QStringLiteral("help")) || positional.value(0) == QLatin1String("help");
    // Version wins over help, and both return before any command or value is checked, so "diff
    // --help" works even beside an option value that would be refused.
    if (o.version)
        return parsed;
    if (o.help) {
        // help [COMMAND [ACTION]] or COMMAND [ACTION] --help
        if (positional.value(0) == QLatin1String("help"))
            positional.removeFirst();
        // Two words are tried first, for "nvb register". If they name no command, the first alone
        // is used, so "help diff more" shows the help for diff.
        QString command = positional.mid(0, 2).join(QLatin1Char(' '));
        if (!FindCtlCommand(command))
            command = positional.value(0);
        // An empty command asks for the general help and is no error.
        if (!command.isEmpty() && CtlUsage(command).isEmpty())
            parsed.error = unknownWord(QStringLiteral("command"), command, commandNames());
        o.helpCommand = command;
        return parsed;
    }
    if (positional.isEmpty()) {
        parsed.error = QStringLiteral("no command given");
        return parsed;
    }
    o.command = positional.takeFirst();
    // The name misplacedOption compares with the table: the command alone, or "nvb register" and
    // the like once the action is known.
    QString key = o.command;
    if (o.command == QLatin1String("nvb")) {
        o.nvbAction = positional.isEmpty() ? QString() : positional.takeFirst();
        if (!NvbActions.contains(o.nvbAction)) {
            parsed.error = o.nvbAction.isEmpty() ? QStringLiteral("nvb takes convert, list, show or register")
                                                 : unknownWord(QStringLiteral("nvb command"), o.nvbAction, NvbActions);
            return parsed;
        }
        // The same words also go to takeArguments, which checks how many there are for the action.
        o.nvbNames = positional;
        key += QLatin1Char(' ') + o.nvbAction;
    } else if (!FindCtlCommand(o.command)) {
        parsed.error = unknownWord(QStringLiteral("command"), o.command, commandNames());
        return parsed;
    }
    // Comes before the values are read, so an option of another command is reported as misplaced
    // and not for its value.
    if (const QString error = misplacedOption(p, key); !error.isEmpty()) {
        parsed.error = error;
        return parsed;
    }
    // Must precede takeArguments, which overwrites o.file for some commands and reads the device
    // fields set here. It also needs o.command, as find allows shorter reply timeouts.
    parsed.error = takeOptions(p, o);
    if (parsed.error.isEmpty())
        parsed.error = takeArguments(positional, o);
    // Test prints and NV bit images go out without asking the printer who it is; a check asked for there
    // would pass in silence.
    if (parsed.error.isEmpty() && o.checkId.value_or(false) &&
        (o.command == QLatin1String("test-print") || o.command == QLatin1String("nvb")))
        parsed.error = QStringLiteral("--check-id goes with register, receive and diff (and apply); test-print and "
                                      "nvb send without a printer ID check");
    return parsed;
}
