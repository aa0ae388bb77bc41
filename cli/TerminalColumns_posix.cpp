/*
 * Asks the terminal driver for its column count, treating a reported zero as unknown.
 */
#include "TerminalColumns.h"

#include <sys/ioctl.h>
#include <unistd.h>

int TerminalColumns() {
    winsize size{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 0;
}
