#include "link/SystemConsole.h"

// Windows writes its console to no serial line: no port is kept from a search.
SystemConsole::SystemConsole(const QString&, const QString&) {}

bool SystemConsole::contains(const QString&) const {
    return false;
}
