#pragma once

#include "base/CustomizationData.h"

#include <QString>
#include <QStringList>
#include <vector>

enum class ItemPage { SoftControl = 0, Mechanical = 1, Interface = 2 };

// Where an item stands on its page: a cell of the page grid, or of a group frame on the Interface page.
enum class ItemGroup { None, ParallelIF, SerialIF };

// One memory-switch item: the single source of its code, texts, entries, defaults, file key and ranges.
struct CustomizationItem {
    int code;
    const char* messageName; // name in the range-check log line; empty for code 35
    const char* label;       // caption on the page (translated in the context "Main")
    const char* control;     // object name of its list
    ItemPage page;
    ItemGroup group;
    int column; // 1-based cell in the page grid (or in the group frame)
    int row;
    int labelIndex;      // element of the label array LblComment
    QStringList entries; // empty for the two numeric items, which fill their lists at start
    qint32 defaultValue; // VR-K740's default
    const char* key;     // key in the command section; empty for code 35
    qint32 acceptedMax;  // highest value accepted on reading a file and by the range check
    qint32 fallback;     // stored by the range check for a value it does not accept
    bool editable = false;
    // The caption a language switch gives the label, where it differs from the one the page shows at start.
    const char* switchedLabel = nullptr;

    bool isList() const { return code != ItemCode::CutPosition && code != ItemCode::TwoWayPrint; }
    // The one range of the item, for the range check, the file reader and the writer alike: 0..acceptedMax,
    // but for the cut position only what its list can show and collect (-999..999 as stored).
    bool accepts(qint32 value) const;
    // The label's caption after a language switch, in the installed language.
    QString caption() const;
};

// The cut position's range is -999..999; a negative n is stored as 65536 + n, its 16-bit form.
constexpr qint32 MaxCutPosition = 999;

const std::vector<CustomizationItem>& Catalogue();
const CustomizationItem* FindItem(int code);

// Factory defaults of the base model.
void SetDefaultData(CustomizationData& data, int baseModel);
qint32 DefaultValue(int code, int baseModel);

// Entries of the numeric lists: index i is -35 + i for the cut position, i for the two-way adjustment.
QStringList CutPositionEntries();
QStringList TwoWayPrintEntries();

// The range check after receiving: one log line per value out of range, then its fallback.
class Log;
void ConvertReceivedData(CustomizationData& data, Log& log);
