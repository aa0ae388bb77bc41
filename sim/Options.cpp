/*
 * Turns the command line into an Options value and reads start values for the printer's items from
 * a file. parseOptions handles options without a value first, then takes the next argument as the
 * value of the others, and checks which options exclude each other only after the last argument.
 * Both public functions return an error text, or nothing on success. After an error the Options or
 * the model may already hold part of the input, so the caller should not go on with them.
 */
#include "Options.h"

#include "TcpListener.h"

#include <charconv>
#include <fstream>
#include <string_view>

namespace sim {

// Nothing ties this text to parseOptions: a new option or a changed limit has to be entered in
// both.
const char UsageText[] = R"(Usage: vrk740-sim [options]
Plays a VR-K740 printer on a pseudo-terminal. The first line on standard output is the slave path.

  --link PATH             also make PATH a symbolic link to the slave (removed on exit)
  --tcp HOST:PORT         play a network printer on this TCP address instead (port 0: any free
                          port); the first line on standard output is then HOST:PORT as bound
  --device PATH           serve this existing character device instead (a gadget's end of a USB
                          printer or serial line); the first line on standard output is PATH
  --transcript FILE       write one line per received command to FILE
  --nv-png-dir DIR        write each NV bit image received with FS q as DIR/nv<i>.png (i from 1)
  --items FILE            start values instead of the factory settings, "code=value" lines
  --id HEX                answer the printer ID request with this byte (default 59)
  --long-reply            answer the printer ID request with one more byte 00
  --silent                never answer
  --baud N                answer only at N bit/s (1200, 2400, 4800, 9600, 19200), as set on the line
  --parity N|O|E          answer only at this parity
  --stop-bits 1|2         answer only at this number of stop bits
  --flow dtr|xon          answer only with this flow control (XON/XOFF set on the line or not); bytes
                          sent at other line settings are noise to the printer: neither parsed nor answered
  --exclusive             take the line for itself (TIOCEXCL), as a program that holds the port does
  --bad-reply CODES       answer Read item for these codes (comma list) with 5F 00
  --nondigit-reply CODES  answer Read item for these codes with 5F 2D 31 00
  --flood-reply CODES     answer Read item for these codes with 5F, 4096 digits and the value, 00
  --reply-delay MS        answer every command this many milliseconds late
  --late CODE:MS,...      answer Read item for these codes this many milliseconds late instead;
                          replies still leave in the order of their commands
  --silent-item CODES     never answer Read item for these codes
  --split CODE:MS,...     answer Read item for these codes in two parts, MS milliseconds apart
  --duplicate CODE:MS,... answer Read item for these codes twice, MS milliseconds apart
  --stray CODE:MS,...     send the block 5F 31 00 unasked MS milliseconds after the reply to these codes,
                          whatever is answered meanwhile
  --busy-after N          after N bytes received, hold the line for a while (once)
  --busy-seconds S        how long --busy-after holds the line (default 1); the line "busy" on
                          standard output tells when the hold begins, SIGUSR1 ends it early
  --vanish-after N        after N bytes received, exit at once without answering, as if unplugged
  --hang-up-after N       after N bytes received, close the connection cleanly (the end of its data,
                          once): every byte is still acknowledged, none after the N-th is parsed or
                          answered; on a pseudo-terminal the same as --vanish-after
  --help                  show this text
  --version               show the version
Ends cleanly on SIGTERM, SIGINT or SIGHUP.
)";

namespace {

// Takes the text only if the number uses up all of it, so "12x", " 12" and "+12" fail, as does a
// value too large for the type. Base 16 takes no 0x prefix.
template <typename Number>
bool parseWhole(std::string_view text, Number& value, int base = 10) {
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// Also accepts "inf" and "nan", which std::from_chars reads as numbers; the caller's range check
// turns both away.
bool parseSeconds(std::string_view text, double& value) {
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Reads "5,16" as the codes 5 and 16. Leading zeros do not matter, so 0016 is 16 as well. An empty
// entry fails, and with it a trailing comma. Whether the printer knows a code is not checked here.
bool parseCodes(std::string_view text, std::set<int>& codes) {
    while (true) {
        const std::size_t comma = text.find(',');
        int code = 0;
        // Without a comma the length is npos, and substr then returns the rest of the text.
        if (!parseWhole(text.substr(0, comma), code))
            return false;
        codes.insert(code);
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

// "CODE:MS,CODE:MS"; a delay of at most a minute.
bool parseLateCodes(std::string_view text, std::map<int, int>& late) {
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        const std::size_t colon = entry.find(':');
        int code = 0;
        int ms = 0;
        // The colon is tested first, because the positions after it are worked out from it.
        if (colon == std::string_view::npos || !parseWhole(entry.substr(0, colon), code) ||
            !parseWhole(entry.substr(colon + 1), ms) || ms < 0 || ms > 60000)
            return false;
        // A code given twice keeps its last delay.
        late[code] = ms;
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

} // namespace

// Given twice, a plain value is replaced by the later one, while code lists add up. --help and
// --version do not end the loop, so an error further along is still reported.
std::optional<std::string> parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help") {
            options.help = true;
            continue;
        }
        if (name == "--version") {
            options.version = true;
            continue;
        }
        if (name == "--silent") {
            options.behaviour.silent = true;
            continue;
        }
        if (name == "--long-reply") {
            options.behaviour.longIdReply = true;
            continue;
        }
        if (name == "--exclusive") {
            options.exclusive = true;
            continue;
        }
        // Keeps argv[++i] within the arguments. An unknown name in last place ends here too, which
        // is why the message names both causes.
        if (i + 1 >= argc)
            return "unknown option or missing value: " + std::string(name);
        // The next argument is taken as it is, even if it looks like an option: "--link --silent"
        // makes "--silent" the path.
        const std::string_view value = argv[++i];
        bool good = true;
        if (name == "--link") {
            options.linkPath = value;
        } else if (name == "--tcp") {
            std::string host;
            std::string port;
            options.tcpAddress = value;
            // Only the verdict is used here; the address is kept as one text and the two parts are
            // dropped.
            good = splitHostPort(options.tcpAddress, host, port);
        } else if (name == "--device") {
            options.devicePath = value;
            good = !options.devicePath.empty();
        } else if (name == "--baud" || name == "--parity" || name == "--stop-bits" || name == "--flow") {
            good = parseLineSetting(std::string(name), std::string(value), options.line);
        } else if (name == "--transcript") {
            options.transcriptPath = value;
        } else if (name == "--nv-png-dir") {
            options.nvPngDir = value;
        } else if (name == "--items") {
            options.itemsPath = value;
        } else if (name == "--id") {
            // At most two hex digits, so that the value fits in a byte: "59" gives 0x59, while
            // "0x59" is too long.
            good = value.size() <= 2 && parseWhole(value, options.behaviour.idByte, 16);
        } else if (name == "--bad-reply") {
            good = parseCodes(value, options.behaviour.badReplyCodes);
        } else if (name == "--nondigit-reply") {
            good = parseCodes(value, options.behaviour.nondigitReplyCodes);
        } else if (name == "--flood-reply") {
            good = parseCodes(value, options.behaviour.floodReplyCodes);
        } else if (name == "--reply-delay") {
            // The value counts only if the parse succeeded, so the range is tested after it. The
            // limit is one minute, as for the delays per code.
            good = parseWhole(value, options.behaviour.replyDelayMs) && options.behaviour.replyDelayMs >= 0 &&
                   options.behaviour.replyDelayMs <= 60000;
        } else if (name == "--late") {
            good = parseLateCodes(value, options.behaviour.lateCodes);
        } else if (name == "--silent-item") {
            good = parseCodes(value, options.behaviour.silentCodes);
        } else if (name == "--split") {
            good = parseLateCodes(value, options.behaviour.splitCodes);
        } else if (name == "--duplicate") {
            good = parseLateCodes(value, options.behaviour.duplicateCodes);
        } else if (name == "--stray") {
            good = parseLateCodes(value, options.behaviour.strayCodes);
        } else if (name == "--busy-after") {
            // Parsed as an unsigned number, so a minus sign is refused. The option is set even if
            // the parse failed, but the check at the end of the loop then returns an error.
            std::uint64_t count = 0;
            good = parseWhole(value, count);
            options.busyAfter = count;
        } else if (name == "--busy-seconds") {
            good = parseSeconds(value, options.busySeconds) && options.busySeconds >= 0 && options.busySeconds <= 3600;
        } else if (name == "--vanish-after") {
            std::uint64_t count = 0;
            good = parseWhole(value, count);
            options.vanishAfter = count;
        } else if (name == "--hang-up-after") {
            std::uint64_t count = 0;
            good = parseWhole(value, count);
            options.hangUpAfter = count;
        } else {
            return "unknown option: " + std::string(name);
        }
        if (!good)
            return "bad value for " + std::string(name) + ": " + std::string(value);
    }
    // Tested after the loop, so the order of the options makes no difference.
    if (!options.tcpAddress.empty() && !options.devicePath.empty())
        return std::string("--tcp and --device exclude each other");
    // A TCP connection has no baud rate, parity or terminal to lock, so these options are refused
    // with it rather than ignored.
    if ((options.line.any() || options.exclusive) && !options.tcpAddress.empty())
        return std::string("line settings and --exclusive need a serial line, not --tcp");
    return std::nullopt;
}

// Reads lines such as "16=2" and sets them in the model one at a time. The first bad line ends the
// reading, and the values before it stay set.
std::optional<std::string> loadItems(const std::string& path, PrinterModel& model) {
    std::ifstream file(path);
    if (!file)
        return "cannot read " + path;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        // Counts skipped lines as well, so the number in the message is that of the line in the
        // file.
        ++number;
        // Files with Windows line ends would otherwise leave a carriage return after the value,
        // and parseWhole would refuse it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A comment needs its # in the first column; after a value it would make the line fail.
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t equals = line.find('=');
        int code = 0;
        long long value = 0;
        const std::string_view text = line;
        // No blanks are allowed around the equals sign. setItem comes last, so it only sees
        // numbers that parsed, and its refusal is reported like a malformed line.
        if (equals == std::string::npos || !parseWhole(text.substr(0, equals), code) ||
            !parseWhole(text.substr(equals + 1), value) || !model.setItem(code, value))
            return path + ":" + std::to_string(number) + ": expected code=value for a known item code";
    }
    return std::nullopt;
}

} // namespace sim
