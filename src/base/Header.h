#pragma once

#include <QString>

namespace Version {
constexpr int Major = 1;
constexpr int Minor = 2;
// "1.02": the minor number always has two digits.
QString text();
} // namespace Version

// Waits while window events and timers go on being served; the CPU stays idle.
// Below 100 ms it returns at once without serving anything.
void WaitMs(int ms);
