// The help texts, written from the tables of commands and options.
#include "CtlCommands.h"
#include "CtlOptions.h"

#include "base/Header.h"
#include "customization/CustomizationItem.h"
#include "customization/ItemEntryText.h"

namespace {

// The column at which option descriptions start, on the first line and on those that continue it.
constexpr qsizetype DescriptionColumn = 26;

// The text broken at blanks into lines of at most `width` characters.
QString wrapped(const QString& text, qsizetype width) {
    // Starts with one empty line, so that last() is valid from the first word on and an empty text
    // gives an empty result.
    QStringList lines{QString()};
    for (const QString& word : text.split(QLatin1Char(' '))) {
        // The 1 is the blank before the word: at width 74, a line of 70 takes a word of 3 (70 + 1
        // + 3 = 74), while one of 4 starts a new line. An empty line takes its word unasked, so a
        // word longer than the width stands alone, uncut.
        if (!lines.last().isEmpty() && lines.last().size() + 1 + word.size() > width)
            lines << QString();
        lines.last() += (lines.last().isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return lines.join(QLatin1Char('\n'));
}

// Ends every line with a newline, the last one too, so callers append the next entry directly.
QString indented(const QString& text, qsizetype by) {
    QString out;
    for (const QString& line : text.split(QLatin1Char('\n')))
        out += QString(by, QLatin1Char(' ')) + line + QLatin1Char('\n');
    return out;
}

// One option in the help; `where` adds the commands it belongs to.
QString optionLine(const CtlOption& option, bool where) {
    QStringList forms;
    for (const QString& name : option.names)
        forms << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString left = QStringLiteral("  ") + forms.join(QStringLiteral(", "));
    if (!option.valueName.isEmpty())
        left += QLatin1Char(' ') + option.valueName;
    QString text = option.description;
    // The names join the last line of the description without wrapping: --fit ends in " (nvb
    // convert)".
    if (where && !option.commands.isEmpty())
        text += QStringLiteral(" (") + option.commands.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Every line is indented, then the first loses its indent again, because the option's own text
    // takes that space.
    const QString description = indented(text, DescriptionColumn).mid(DescriptionColumn);
    // At least two blanks must separate the columns. "  --busy-timeout SECONDS" has 24 characters
    // and just fits (24 + 2 = 26); one character more would move the description to the next line.
    if (left.size() + 2 > DescriptionColumn)
        return left + QLatin1Char('\n') + QString(DescriptionColumn, QLatin1Char(' ')) + description;
    return left.leftJustified(DescriptionColumn) + description;
}

QString commandLines(const QString& prefix) {
    QString text;
    // The blank after the prefix keeps matches to whole words: "nvb" takes "nvb list", but "re"
    // does not take "register". An empty prefix takes every command, and no match leaves the text
    // empty, which CtlUsage() relies on.
    for (const CtlCommand& command : CtlCommands())
        if (prefix.isEmpty() || command.name == prefix || command.name.startsWith(prefix + QLatin1Char(' ')))
            text += QStringLiteral("  ") + command.name +
                    (command.arguments.isEmpty() ? QString() : QLatin1Char(' ') + command.arguments) +
                    QLatin1Char('\n') + indented(command.description, 6);
    return text;
}

const QString ExitStatus =
    QStringLiteral("Exit status:\n"
                   "  0  done (diff, apply --check: no item differs; nvb register --check: nothing to send)\n"
                   "  1  failed: the printer, the port or a file (the port could not be opened, the printer\n"
                   "     ID was wrong, the busy time-out ran out, the port failed or hung up, an item was not\n"
                   "     received or was replaced by its fallback value, a file or the output could not be\n"
                   "     written, apply could not verify, or SIGTERM, SIGINT or SIGHUP stopped the run)\n"
                   "  2  bad usage: an unknown or out-of-range option, a missing or unreadable file, a working\n"
                   "     folder without its data folders NVBI and CmdData, receive, diff or apply on the\n"
                   "     virtual parallel port (send only), or --strict and a data file line that is not applied\n"
                   "  3  differs (diff, apply --check, nvb register --check)\n");

// help items: every key of a data file with its item, code, default and values, from the catalogue.
QString itemHelp() {
    QString text = QStringLiteral("Items of a command data file, one Key=value line each (man 5 vrk740-data tells "
                                  "more).\nA value is the number stored, or the text the window shows "
                                  "(CodePage=CP860, CutAdjust=-35).\n\n");
    for (int code : TransferableItems) {
        // The result is used without a null test, so every code in TransferableItems must have its
        // entry in the catalogue.
        const CustomizationItem* item = FindItem(code);
        // Keys are padded to 15 characters and codes to 2, so the columns line up. The values are
        // wrapped at 74 because the indent of 6 brings them to 80.
        text += QStringLiteral("  %1 code %2, %3, default %4\n")
                    .arg(QString::fromLatin1(item->key).leftJustified(15))
                    .arg(code, 2)
                    .arg(QString::fromLatin1(item->label))
                    .arg(ItemEntryText(code, item->defaultValue)) +
                indented(wrapped(ItemValuesText(code), 80 - 6), 6);
    }
    return text;
}

} // namespace

QString CtlVersion() {
    return QStringLiteral("vrk740ctl ") + Version::packageText() + QLatin1Char('\n');
}

// Takes a command, a group such as "nvb", the word "items", or an empty name for the general help.
// "items" is tested first, as it has no entry in the command table.
QString CtlUsage(const QString& name) {
    if (name == QLatin1String("items"))
        return itemHelp();
    if (name.isEmpty()) {
        QString options;
        for (const CtlOption& option : CtlOptionTable())
            options += optionLine(option, true);
        return QStringLiteral("Usage: vrk740ctl [options] COMMAND [ARGUMENTS]\n\n"
                              "Commands (vrk740ctl help COMMAND, or COMMAND --help, tells more of one):\n") +
               commandLines({}) +
               QStringLiteral("A data file is a path, or the name of a data set in CmdData in any letter case;\n"
                              "vrk740ctl help items lists its keys and values.\n\n"
                              "Options (--opt=value works as well as --opt value):\n") +
               options +
               QStringLiteral("\nLog lines and messages go to stderr; the tool's own start with \"vrk740ctl:\".\n\n") +
               ExitStatus +
               QStringLiteral("With several printers, every output line starts with [DEVICE], a table of each\n"
                              "printer's result and seconds follows on stdout (with --json one array instead), and\n"
                              "the exit status is the worst of the printers': 2 over 1 over 3 over 0.\n");
    }
    const CtlCommand* command = FindCtlCommand(name);
    const QString commands = commandLines(name);
    // An empty result tells the caller that the name is neither a command nor a group.
    if (commands.isEmpty())
        return {};
    QString own;
    // Options with an empty command list never match here; the closing text points to them
    // instead. An option is added once per matching name, so one listing two actions of a group
    // would appear twice in that group's help.
    for (const CtlOption& option : CtlOptionTable())
        for (const QString& c : option.commands)
            if (c == name || c.startsWith(name + QLatin1Char(' ')))
                own += optionLine(option, false);
    // Without an entry of its own, the name can only be a group here, so its actions are listed in
    // place of a description.
    QString text = command ? QStringLiteral("Usage: vrk740ctl [options] ") + name +
                                 (command->arguments.isEmpty() ? QString() : QLatin1Char(' ') + command->arguments) +
                                 QStringLiteral("\n\n") + command->description + QLatin1Char('\n')
                           : QStringLiteral("Usage: vrk740ctl [options] ") + name +
                                 QStringLiteral(" ACTION [ARGUMENTS]\n\nActions:\n") + commands;
    // Commands such as info have no options of their own and get no heading.
    if (!own.isEmpty())
        text += QStringLiteral("\nOptions of ") + name + QStringLiteral(":\n") + own;
    return text +
           QStringLiteral(
               "\nThe common options (-w, -d, --interface, --json, ...) work here too: see vrk740ctl --help.\n\n") +
           ExitStatus;
}
