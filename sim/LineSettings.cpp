/*
 * Reads the serial options into LineSettings and compares them with the termios settings of a
 * line. A setting that was not given is not compared, so with none given any line matches.
 */
#include "LineSettings.h"

#include <termios.h>

namespace sim {

namespace {

// The B constants are codes that need not equal their rates, hence the table. A speed not listed
// gives no value, which differs from any rate asked for.
std::optional<unsigned> bitRate(speed_t speed) {
    switch (speed) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    default:
        return std::nullopt;
    }
}

} // namespace

// Also false for a name that is none of the four options.
bool parseLineSetting(const std::string& name, const std::string& value, LineSettings& settings) {
    if (name == "--baud") {
        // Compared as text, so 09600 is not taken for 9600.
        for (const unsigned baud : {1200U, 2400U, 4800U, 9600U, 19200U})
            if (value == std::to_string(baud))
                settings.baud = baud;
        return settings.baud.has_value();
    }
    if (name == "--parity") {
        if (value != "N" && value != "O" && value != "E")
            return false;
        settings.parity = value[0];
        return true;
    }
    if (name == "--stop-bits") {
        if (value != "1" && value != "2")
            return false;
        settings.stopBits = value[0] - '0';
        return true;
    }
    if (name == "--flow") {
        if (value != "dtr" && value != "xon")
            return false;
        settings.xonXoff = value == "xon";
        return true;
    }
    return false;
}

bool lineMatches(const termios& line, const LineSettings& settings) {
    // The line as the tool set it. A pseudo-terminal clears the parity bit of its settings, but keeps the
    // parity check on input that goes with it and the choice of odd parity.
    const bool parityOn = (line.c_cflag & PARENB) || (line.c_iflag & INPCK);
    // The odd flag counts only with parity on; PARODD alone still reads as 'N'.
    const char parity = !parityOn ? 'N' : (line.c_cflag & PARODD) ? 'O' : 'E';
    const int stopBits = (line.c_cflag & CSTOPB) ? 2 : 1;
    const bool xonXoff = (line.c_iflag & IXON) != 0;
    // Each part passes if its setting is absent or equal to the line's, and all four have to pass.
    return (!settings.baud || bitRate(cfgetospeed(&line)) == settings.baud) &&
           (!settings.parity || parity == *settings.parity) && (!settings.stopBits || stopBits == *settings.stopBits) &&
           (!settings.xonXoff || xonXoff == *settings.xonXoff);
}

} // namespace sim
