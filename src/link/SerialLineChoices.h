#pragma once

#include "link/InterfaceChoices.h"

#include <QString>
#include <optional>
#include <vector>

// A serial line setting as the interface window offers it, with the word the command line takes for it (the
// entry's first word without its commas and "bps", in lower case: 9600, odd, 7, xon/xoff). The window and
// vrk740ctl's line options share these, so a value one offers the other takes.
struct SerialLineSetting : SettingChoice {
    const char* option; // vrk740ctl's option: "baud"

    QStringList words() const;
    // The field value of a command line word, or nothing.
    std::optional<int> valueOfWord(const QString& word) const;
};

// Baud rate, parity, bit length, stop bit and protocol, in the window's order.
const std::vector<SerialLineSetting>& SerialLineSettings();
