/*
 * Keeps two tables, each built on the first call and handed out by reference afterwards: the
 * commands with their usage text, and the options with the commands they belong to. The option
 * table is put together in three steps: fixed entries, the serial line entries generated from
 * SerialLineSettings(), then the remaining fixed entries, and readers see them in that order. The
 * tables are tied by plain text, since an option's command list repeats names from the command
 * table. A renamed command therefore has to be renamed in both.
 */
#include "CtlCommands.h"

#include "link/SerialLineChoices.h"

// The table is a function-local static, so it exists from the first call on, whichever file asks
// first, and lives until the program ends. That is what lets callers keep the reference, or a
// pointer to an entry, without owning anything.
const std::vector<CtlCommand>& CtlCommands() {
    // The order here is the order of the help. An action of a group is named by the group, one
    // blank and the action, as in "nvb list"; the help finds a group's actions by that blank. Line
    // breaks inside a description are placed by hand, because the help only indents these texts
    // and does not wrap them again. A description carries no newline at its end, which would come
    // out as an extra line of blanks.
    static const std::vector<CtlCommand> commands = {
        {"register", "[FILE.K74]",
         "Register the file's data (without a file: the settings file's command section, else the\n"
         "VR-K740 defaults)."},
        {"receive", "[-o FILE.K74]",
         "Read the printer's items, print them as Key=value lines, and optionally save them as a\n"
         "command data file."},
        {"diff", "[FILE.K74]",
         "Read the printer's items and print those that differ from the file (its items over the\n"
         "VR-K740 defaults; without a file: the settings file's items): item, file, printer.\n"
         "Exit status 3 when items differ."},
        {"apply", "FILE.K74 [--check]",
         "Read the printer and compare it with the file as diff does; when they differ, register\n"
         "(a registration sends all 28 items, the unchanged ones as they are), then read it again\n"
         "and verify. Prints the items that changed, old -> new. --check compares only and sends\n"
         "no Set command (exit status 3 when it differs)."},
        {"show", "FILE.K74", "Print every item of a command data file, defaults marked."},
        {"test-print", "ENTRY", "Send one test print: 0..6 or self, feed, cut, drawer1, drawer2, buzzer, chars."},
        {"info", "", "Show the interface summary and the device."},
        {"init", "[DIR]",
         "Make DIR (default: the current folder) a working folder: the data folders NVBI and\n"
         "CmdData with their markers. Only the commands that use them, or VRK740TL.ini, need one."},
        {"log", "[--since DATE] [--device DEV]",
         "Print the runs kept in the log file: per run its time, program, command, device, the\n"
         "items changed (old -> new), the logos registered, and its result and exit status."},
        {"find", "[DEVICE...] [--lan RANGE|HOST[:PORT]]... [--exclude DEVICE]... [--list]",
         "Look for printers: on the serial lines and USB printer devices named (none named and no\n"
         "--lan: every one of the system), at every line setting the printer allows, and on the\n"
         "network addresses given. Sends nothing but the printer-ID request; never touches the\n"
         "system console or a port another program holds. Each line setting is given 60 ms to\n"
         "answer beyond the time the bytes take on the line (--reply-timeout MS for this run), so\n"
         "a serial line that does not answer costs about 9 s (120 x 60 ms, and 1.7 s on the\n"
         "line), a USB printer 60 ms; eight devices are searched at once, and every network\n"
         "address at once, each given 1 s to take the connection. Ctrl-C stops the search.\n"
         "--list shows the devices instead and follows plugging in and out until stopped."},
        {"nvb convert", "PICTURE NAME [--method M] [--fit scale|crop]",
         "Turn a picture into the NV bit image NVBI/NAME.NVB. One larger than 400 x 480 is scaled\n"
         "down to fit, keeping its proportions (the default), or cropped to its top-left part."},
        {"nvb list", "", "List the stored NV bit images with their sizes."},
        {"nvb show", "NAME [--png FILE] [--width N]",
         "Draw a stored image on the terminal, two dots per character, shrunk to fit the terminal's\n"
         "width (or N columns); --png also saves it as a PNG picture."},
        {"nvb register", "NAME... [--no-print [--no-slip]] [--if-changed] [--check]",
         "Register up to ten stored images as NV bit images 1..n, printing each one unless\n"
         "--no-print; the printer then prints a completion slip (\"Completed Reg. NVBI Data\"),\n"
         "unless --no-slip too. --if-changed sends nothing when this working folder registered the\n"
         "same images on the printer last (a logo changed by another tool is not seen). --check only\n"
         "tells whether --if-changed would send them and sends nothing (exit status 3 when it would)."},
    };
    return commands;
}

// Compares the whole name, letter case included, so "Diff" or "dif" finds nothing and an nvb
// action is found only by its two words. The pointer refers to an entry of the static table: it
// stays valid and must not be deleted.
const CtlCommand* FindCtlCommand(const QString& name) {
    for (const CtlCommand& command : CtlCommands())
        if (command.name == name)
            return &command;
    // Null covers two cases: an unknown name, and a group such as "nvb", which has entries only
    // for its actions. CtlUsage() tells them apart by looking for names that start with the group.
    return nullptr;
}

namespace {

// --baud, --parity, ...: the values the interface window offers.
std::vector<CtlOption> lineOptions() {
    // Matched by position with SerialLineSettings(): the text at index 1 describes the setting at
    // index 1. The loop below runs to the number of settings and reads this array unchecked, so a
    // setting added or moved there needs its text added or moved here too.
    static const char* const what[] = {"serial line speed in bit/s", "parity", "data bits", "stop bits",
                                       "flow control"};
    std::vector<CtlOption> options;
    const std::vector<SerialLineSetting>& settings = SerialLineSettings();
    for (size_t i = 0; i < settings.size(); ++i) {
        // The permitted words become the value's name in the help: words such as "none", "odd" and
        // "even" would show as none|odd|even. Taking them from the setting keeps the help in step
        // with the values it offers.
        const QStringList words = settings[i].words();
        // The name goes in without dashes, as in the fixed entries, because the help puts them in
        // front. The empty last member leaves these options open to every command.
        options.push_back({{QString::fromLatin1(settings[i].option)},
                           words.join(QLatin1Char('|')),
                           QString::fromLatin1(what[i]) + QStringLiteral(" for this run, over the settings file's"),
                           {}});
    }
    return options;
}

} // namespace

// An option with an empty command list is described only in the general help; one with a list also
// appears in the help of the commands it names. Like the command table, this one is built once and
// stays valid to the end of the run.
const std::vector<CtlOption>& CtlOptionTable() {
    // Stands before the table because the lambda below reads it while the table is being
    // initialised. Being static, it needs no capture there.
    static const QStringList dataFileCommands{"register", "diff", "show", "apply"};
    // The lambda is called on the spot, so the table can be assembled in several steps and still
    // end up const. It runs only on the first call of CtlOptionTable().
    static const std::vector<CtlOption> options = [] {
        std::vector<CtlOption> table = {
            {{"w", "workdir"}, "DIR", "working folder with VRK740TL.ini (default: the current folder)", {}},
            {{"d", "device"},
             "PATH",
             "device for this run (serial device, the printer device of the\n"
             "virtual parallel port, or the USB printer device), or\n"
             "lan:HOST[:PORT]; a name without a leading / ./ or ../ is the\n"
             "file of that name in the current folder if there is one, else\n"
             "the device under /dev (ttyUSB0 is /dev/ttyUSB0); given more\n"
             "than once, the command runs on every printer at once",
             {}},
            {{"devices-from"},
             "FILE",
             "run on every printer listed in FILE, one device per line\n"
             "(blank lines and lines starting with # are skipped)",
             {}},
            {{"interface"}, "KIND", "serial, parallel, virtual, usb or lan for this run", {}},
            {{"lpt"}, "N", "parallel port number 1..3 for this run", {}},
            {{"usb"}, "N", "USB port number 1..9 for this run (/dev/usb/lp<N-1>)", {}},
            {{"host"}, "HOST", "network printer's name or address for this run", {}},
            {{"port"}, "PORT", "its TCP port for this run (default 9100)", {}},
        };
        // Kept in a variable because both iterators of the insertion must come from the same
        // vector; two calls of lineOptions() would give iterators into two different ones.
        const std::vector<CtlOption> line = lineOptions();
        // Inserted at this point so that the serial line settings follow the other options that
        // choose the device and its connection, ahead of the options for the transfer and for
        // single commands.
        table.insert(table.end(), line.begin(), line.end());
        // Command lists from here on must spell the names exactly as the command table does, an
        // nvb action with both words. With {"apply", "nvb register"}, --check is shown in the help
        // of apply, of nvb register and of the group nvb; "register" alone would put it under the
        // other command of that name.
        table.insert(
            table.end(),
            {
                {{"check-id"},
                 "",
                 "check the printer ID before the transfer (not with test-print and nvb,\n"
                 "which send without the check)",
                 {}},
                {{"no-check-id"}, "", "do not check the printer ID", {}},
                {{"special"}, "", "log every item code (special mode)", {}},
                {{"busy-timeout"}, "SECONDS", "how long a busy printer may hold a byte, 1..86400 (default 30)", {}},
                {{"reply-timeout"},
                 "MS",
                 "how long a reply may take to arrive whole, 100..10000 milliseconds\n"
                 "for this run (default: the settings file's, else 500); with find:\n"
                 "what each line setting is given to answer, 10..10000 (default 60)",
                 {}},
                {{"simulate-parallel"}, "", "use a simulated printer on the parallel port (for trying out)", {}},
                {{"json"}, "", "one JSON document on stdout, also when the run fails", {}},
                {{"q", "quiet"}, "", "only errors on stderr: no log lines, no notes", {}},
                {{"strict"},
                 "",
                 "a data file line that is not applied (unknown key, value out\n"
                 "of range, past the 90th line) is a usage error",
                 dataFileCommands},
                {{"item"},
                 "KEY=VALUE",
                 "an item over the file's (or the settings file's), as in a data\n"
                 "file: CodePage=3 or CodePage=CP860; may be given more than once",
                 {"register", "diff", "apply"}},
                {{"o", "output"},
                 "FILE.K74",
                 "also save the received items as a command data file; a bare\n"
                 "NAME is CmdData/NAME.K74",
                 {"receive"}},
                {{"check"}, "", "compare only; send nothing", {"apply", "nvb register"}},
                {{"method"}, "M", "blue (default), threshold=1..255, floyd or atkinson", {"nvb convert"}},
                {{"fit"}, "HOW", "scale (default) or crop a picture larger than 400 x 480", {"nvb convert"}},
                {{"png"}, "FILE", "also save the image as a PNG picture", {"nvb show"}},
                {{"width"}, "N", "columns to fit the picture into, 8..1000 (default: the terminal's)", {"nvb show"}},
                {{"no-print"}, "", "do not print the images after registering", {"nvb register"}},
                {{"no-slip"}, "", "with --no-print: no completion slip either, nothing printed", {"nvb register"}},
                {{"if-changed"}, "", "send nothing when the printer got the same images last", {"nvb register"}},
                {{"lan"},
                 "RANGE",
                 "also search these network addresses (192.168.1.0/24,\n"
                 "192.168.1.10-20, HOST or HOST:PORT; port 9100 unless given)",
                 {"find"}},
                {{"exclude"}, "DEVICE", "never touch this device or address (besides SearchExclude)", {"find"}},
                {{"list"}, "", "show the devices a search would try, following plugging", {"find"}},
                {{"h", "help"}, "", "show this text, or with a command that command's", {}},
                {{"version"}, "", "show the version", {}},
                {{"since"}, "DATE", "runs from DATE on (YYYY-MM-DD, or YYYY-MM-DD HH:MM)", {"log"}},
            });
        return table;
    }();
    return options;
}
