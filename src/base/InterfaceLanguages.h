#pragma once

#include <QString>
#include <QStringList>

// The interface languages by code: English, the source language, then one per translation built into the
// program (translations/vrk740_<code>.ts becomes :/i18n/vrk740_<code>.qm), so that a new .ts adds a language.
QStringList InterfaceLanguages();

// A language's name in English ("Japanese" for ja): its View menu entry and its value in the settings file.
QString LanguageName(const QString& code);

// The interface language a name from the settings file stands for, letter case aside; empty for none.
QString LanguageOfName(const QString& name);
