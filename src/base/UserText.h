#pragma once

#include <QString>

// A text the user reads in a message box and the log keeps as well: the log's copy is the English source,
// the shown one is in the interface language (the translation installed when the text is made).
struct UserText {
    QString english;
    QString shown;

    // The text of a source marked with QT_TRANSLATE_NOOP(context, source), so that lupdate finds it.
    static UserText translated(const char* context, const char* source);
    // A text that is the same in every language: a path, the system's own reason.
    static UserText same(const QString& text) { return {text, text}; }

    template <typename... Args>
    UserText arg(const Args&... args) const {
        return {english.arg(args...), shown.arg(args...)};
    }
    UserText operator+(const UserText& other) const { return {english + other.english, shown + other.shown}; }
    bool isEmpty() const { return english.isEmpty(); }
};
