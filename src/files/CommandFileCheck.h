#pragma once

#include <QList>
#include <QString>

// A line of a hand-edited command data file that reading passes over: its number in the file (the
// header is line 1) and what is wrong with it.
struct FileProblem {
    int line = 0;
    QString text;
};

// The lines that reading the data file ignores: unknown keys, values out of their item's range, text
// that is no key line, and lines beyond the 90 after the header that are read. Reading itself stays as it
// is; this only tells someone who edited the file by hand why a line had no effect. At most
// MaxFileProblems are listed, the last one saying how many more there are.
constexpr int MaxFileProblems = 50;
QList<FileProblem> CheckCommandFile(const QString& path);
