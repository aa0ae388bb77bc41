#pragma once

#include <QtGlobal>
#include <array>

// The item values indexed by item code 0..43: list items hold their entry index, code 24 the cut
// position (0..999, or 65536 - |n| for -999..-1), code 25 the two-way print adjustment.
using CustomizationData = std::array<qint32, 44>;

enum BaseModelKind : quint8 { VRK740 = 0, VRK741 = 1, VRK743 = 2 };

namespace ItemCode {
constexpr int CommandType = 5;
constexpr int CodePage = 16;
constexpr int Buzzer = 18;
constexpr int AutoCutter = 20;
constexpr int TakeUpDevice = 22;
constexpr int CutPosition = 24;
constexpr int TwoWayPrint = 25;
constexpr int Interface = 35;
} // namespace ItemCode

// The 28 codes that are registered, received and range-checked, in ascending order.
constexpr std::array<int, 28> TransferableItems = {5,  7,  8,  9,  10, 11, 13, 14, 15, 16, 17, 18, 19, 20,
                                                   21, 22, 23, 24, 25, 26, 36, 37, 38, 39, 40, 41, 42, 43};

constexpr bool IsTransferable(int code) {
    for (int c : TransferableItems)
        if (c == code)
            return true;
    return false;
}
