#pragma once

#include <QString>

namespace Version {
constexpr int Major = VRK_VERSION_MAJOR;
constexpr int Minor = VRK_VERSION_MINOR;
// "1.02": the minor number always has two digits.
QString text();
} // namespace Version
