#pragma once

#include <QString>

// What an item's control shows for a value, without leading blanks: the list entry (" OFF" gives
// "OFF"), or the text of a numeric list ("-35 (-35/144)", "300"). A list value outside its list
// gives the number itself.
QString ItemEntryText(int code, qint32 value);
