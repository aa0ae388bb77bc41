#pragma once

#include <QString>

namespace Version {
constexpr int Major = 1;
constexpr int Minor = 2;
// "1.02": the minor number always has two digits.
QString text();
} // namespace Version
