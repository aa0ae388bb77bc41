#pragma once

#include "app/Translations.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <memory>

class Clock;
class Main;
class Prompts;
class QAction;
class QLockFile;

// How the program was started.
struct StartOptions {
    bool specialMode = false; // the command line asked for special mode (IsSpecialModeCommandLine)
    QString workingFolder;    // becomes AppPath
    QStringList fontFamilies; // installed font families, in the order the system lists them
    bool singleInstance = true;
};

// The program around the main window: start-up, the instance lock, the settings file and the language.
class Application : public QObject {
    Q_OBJECT
public:
    Application(Main& window, Prompts& prompts, Clock& clock);
    ~Application() override;

    // The start-up sequence; false when the program must end (second instance, system error).
    bool Form_Load(const StartOptions& options);

private:
    // False when another instance runs (silently) or the lock cannot be taken at all (with a message).
    bool takeInstanceLock();
    void readIniFile();
    void writeIniFile();
    // The View menu holds an entry per interface language: the window's "&Japanese" and "&English", and one
    // added here for each further translation, captioned with its name. Each hides while its language is in use.
    void addLanguageEntries();
    void showLanguageEntries(const QString& current);
    void switchLanguage(const QString& language);

    Main& m_window;
    Prompts& m_prompts;
    Clock& m_clock;
    std::unique_ptr<QLockFile> m_instanceLock;
    Translations m_translations;
    QMap<QString, QAction*> m_languageEntries; // by language code
};
