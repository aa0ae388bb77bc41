#pragma once

#include <QString>
#include <optional>

// What an item's control shows for a value, without leading blanks: the list entry (" OFF" gives
// "OFF"), or the text of a numeric list ("-35 (-35/144)", "300"). A list value outside its list
// gives the number itself.
QString ItemEntryText(int code, qint32 value);

// The value a text in the form the control shows stands for, as typed into a data file: a list entry in
// any letter case, blanks and thousands commas left out ("CP860", "9600bps", "9x9"), or a negative cut
// position -999..-1 ("-35", "-35 (-35/144)"). Nothing when the text is none of them, or names an entry
// that reading does not accept (code page User(Space)).
std::optional<qint32> ItemValueOfEntryText(int code, const QString& text);

// The values a data file takes for the item, for people: "0 ESC/POS, 1 STAR, 2 QLM1, 3 QLM2", or the
// range of a numeric item with its shown forms.
QString ItemValuesText(int code);
