#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Log;

// Japanese font families the interface can use; the kind is the row's number, 0 for none.
// The first four are the classic names; the others are the common families of Linux desktops.
QString JapaneseFontName(int kind);

// Scans the installed families in the order given: a proportional face wins as soon as it is met,
// otherwise the last fixed-pitch face met. Logs the result and the English font.
int DetectJapaneseFont(const QStringList& families, const QString& englishFontName, Log& log);

// A caption of the main window, found by the object name of its control: the English source text, which the
// installed translation turns into the interface language (translations/, context "Main").
struct Caption {
    const char* name;
    const char* english;
};

const std::vector<Caption>& MenuCaptions();
const std::vector<Caption>& ControlCaptions();
// Elements 0..29 of the label array: the page selector's label, then one per item.
const std::vector<Caption>& LabelCaptions();

QString CaptionText(const Caption& caption);
