#pragma once

#include <QList>
#include <QStringList>
#include <vector>

struct InterfaceSettings;

// A list of the interface window: its entries and the field value each entry stands for. The one place where
// an entry becomes a value and a value an entry.
struct SettingChoice {
    const char* control; // the window's list: "CboBaudRate"
    QStringList entries;
    QList<int> values;
    int (*get)(const InterfaceSettings&);
    void (*set)(InterfaceSettings&, int value);

    // The entry that shows the field's value, -1 when none does.
    int indexOf(const InterfaceSettings& settings) const { return values.indexOf(get(settings)); }
    // Sets the field to the value of an entry; no entry (-1) leaves the field as it is.
    void take(InterfaceSettings& settings, int index) const;
};

// The port numbers of the serial, parallel and USB ports and the parallel port's two delay counts.
const std::vector<SettingChoice>& PortChoices();
