#pragma once

#include <QString>
#include <QStringList>

class Log;

// Japanese font families the interface can use; the kind is the row's number, 0 for none.
// The first four are the classic names; the others are the common families of Linux desktops.
QString JapaneseFontName(int kind);

// Scans the installed families in the order given: a proportional face wins as soon as it is met,
// otherwise the last fixed-pitch face met. Logs the result and the English font.
int DetectJapaneseFont(const QStringList& families, const QString& englishFontName, Log& log);
