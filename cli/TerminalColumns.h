#pragma once

// The width of the terminal that standard output writes to, in character cells; 0 when it is no terminal.
int TerminalColumns();
