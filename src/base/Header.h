#pragma once

#include <QString>

namespace Version {
constexpr int Major = VRK_VERSION_MAJOR;
constexpr int Minor = VRK_VERSION_MINOR;
// "1.02": the minor number always has two digits, as the title window has always shown it.
QString text();
// "1.2": the version of the package and of the command-line tools.
QString packageText();
} // namespace Version
