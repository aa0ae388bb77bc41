/*
 * Measures the visible console window, not the buffer behind it, which may be wider.
 */
#include "TerminalColumns.h"

#include <windows.h>

int TerminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO console{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &console))
        return 0;
    // Both edges are inclusive: 0 to 79 is 80 columns.
    return console.srWindow.Right - console.srWindow.Left + 1;
}
