#pragma once

#include "base/CustomizationData.h"
#include "customization/ItemControls.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct AppState;
class Clock;
class OperationView;

struct SettingLine {
    QString key;      // trimmed, upper case
    QString value;    // trimmed, upper case
    QString rawValue; // trimmed, letter case kept (device paths)
};

// A key line split into key and value; nothing for empty lines, section lines and anything else.
std::optional<SettingLine> SplitSettingLine(const QString& line);

// An item line that reading applies: the item's code and the value it stores.
struct CommandItem {
    int code = 0;
    qint32 value = 0;
};

// The item a command key names and the value stored for it, when the value is accepted: the stored
// form (a list index, the adjustment's number) or the form the item's control shows ("CP860", "-35").
// Key and value are trimmed and upper-cased; the prefix "CMD" is dropped.
std::optional<CommandItem> ParseCommandItem(const QString& key, const QString& value);
// The item code of ParseCommandItem, else 0.
int ParseCommandKey(const QString& key, const QString& value);

// One "Key=value" line with CR LF for every item whose control differs from its omission value.
QString WriteCommandSection(const QString& prefix, const ItemControls& controls, OperationView* view = nullptr);

// "dd.mmm.yyyy  hh:mm:ss" with English month abbreviations.
QString HeaderDate(const QDateTime& when);

// Applies the settings file of state.AppPath to the options, interface settings and items.
// A missing, unreadable or foreign file changes nothing. Gives the log line for a file that exists
// but cannot be read (not a regular file, larger than 1 MB, no permission), else an empty text.
QString ReadIniFile(AppState& state);

// Writes the settings file from the state and the item controls; baseModelIndex is the base model
// list's selection and is stored into the options. The old file stays until the new one is complete.
// Returns the system's reason when the file could not be written, or nothing.
QString WriteIniFile(AppState& state, const ItemControls& controls, int baseModelIndex,
                     const QDateTime& now = QDateTime::currentDateTime());

// Command data files, by full path. Loading changes only the items the file names; like the settings
// file, only a regular file of at most 1 MB is read. Saving returns the system's reason when the file
// could not be written, or nothing; the old file then stays as it was. Both end with a short wait on the clock.
bool LoadCommandFile(const QString& path, CustomizationData& data, Clock& clock, OperationView* view = nullptr);
// Why LoadCommandFile would refuse the file: the line at fault (0: the file as a whole) and the reason;
// nothing when it would read it.
struct FileRefusal {
    int line = 0;
    QString reason;
};
std::optional<FileRefusal> CommandFileRefusal(const QString& path);
QString SaveCommandFile(const QString& path, const ItemControls& controls, Clock& clock, OperationView* view = nullptr,
                        const QDateTime& now = QDateTime::currentDateTime());
