/*
 * Recognises special mode by an exact, case-sensitive match of one argument.
 */
#include "app/CommandLine.h"

#include <cstring>

bool IsSpecialModeCommandLine(int argc, const char* const argv[]) {
    return argc == 2 && std::strcmp(argv[1], "-Admin") == 0;
}
