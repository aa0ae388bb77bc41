#pragma once

#include <QList>
#include <QPair>

// The 28 registered item codes and a VR-K740's factory values, written out here on purpose rather than taken
// from the tool's catalogue or the simulator's table, so that a slip in either shows.
inline const QList<QPair<int, int>> FactoryItems = {
    {5, 0},  {7, 0},  {8, 1},  {9, 0},  {10, 1}, {11, 0}, {13, 0}, {14, 1}, {15, 0}, {16, 0},
    {17, 1}, {18, 1}, {19, 0}, {20, 0}, {21, 1}, {22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0},
    {36, 1}, {37, 4}, {38, 0}, {39, 0}, {40, 0}, {41, 0}, {42, 1}, {43, 1},
};
