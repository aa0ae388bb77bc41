#pragma once

#include <optional>
#include <string>

struct termios;

namespace sim {

// The printer's own serial settings. A setting left out accepts any value, so a printer given none
// answers whatever the line is set to. The data length is not among them: a pseudo-terminal keeps its
// lines at 8 data bits whatever the tool asks for, so 7 and 8 cannot be told apart there.
struct LineSettings {
    std::optional<unsigned> baud; // bit/s
    std::optional<char> parity;   // 'N', 'O' or 'E'
    std::optional<int> dataBits;  // 7 or 8
    std::optional<int> stopBits;  // 1 or 2
    std::optional<bool> xonXoff;  // XON/XOFF rather than DTR/DSR

    bool any() const { return baud || parity || stopBits || xonXoff; }
};

// Takes one of --baud, --parity, --stop-bits, --flow; false when the value is not one of its own.
bool parseLineSetting(const std::string& name, const std::string& value, LineSettings& settings);

// Whether a line set up like `line` carries bytes the printer understands.
bool lineMatches(const termios& line, const LineSettings& settings);

} // namespace sim
