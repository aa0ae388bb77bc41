#pragma once

// Special mode: the command line, exactly as the user gave it, is the single argument "-Admin". Called with
// main's own argc and argv before QApplication takes its options (-style, -platform) out of them, so that
// "-style fusion -Admin" stays a command line other than "-Admin".
bool IsSpecialModeCommandLine(int argc, const char* const argv[]);
