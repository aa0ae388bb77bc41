#include "app/Application.h"

#include "app/DataFolders.h"
#include "app/DlgTitle.h"
#include "app/Language.h"
#include "app/Main.h"
#include "base/InterfaceLanguages.h"
#include "base/Prompts.h"
#include "files/FilePaths.h"
#include "files/SettingsFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QMenu>
#include <QStandardPaths>

Application::Application(Main& window, Prompts& prompts, Clock& clock)
    : m_window(window), m_prompts(prompts), m_clock(clock) {
    connect(&m_window, &Main::languageChosen, this,
            [this](bool japanese) { switchLanguage(japanese ? QStringLiteral("ja") : QStringLiteral("en")); });
    connect(&m_window, &Main::unloading, this, &Application::writeIniFile);
}

Application::~Application() = default;

bool Application::Form_Load(const StartOptions& options) {
    AppState& state = m_window.state();
    state.Initializing = true;
    if (options.singleInstance && !takeInstanceLock()) {
        m_window.Form_Unload();
        return false;
    }
    state.AppPath = options.workingFolder;
    state.SpecialMode = options.specialMode;
    m_window.InitProgram(options.fontFamilies);
    addLanguageEntries();

    {
        DlgTitle title(state, m_clock, &m_window);
        title.exec();
    }
    readIniFile();
    // An exit during start-up (SIGTERM, SIGINT) ends the program at once; nothing is saved.
    if (m_window.unloaded())
        return false;
    // Once, before the language is applied and the window shown: what the title window left pending (its
    // closing, the repaint of what lay under it) is served first.
    QCoreApplication::processEvents();

    if (state.JapaneseFontKind == 0) {
        m_window.withoutJapaneseFont();
        state.options.Japanese = false;
    } else if (state.options.Japanese) {
        switchLanguage(QStringLiteral("ja"));
    }
    if (!state.options.Japanese && state.options.Language != QLatin1String("en"))
        switchLanguage(state.options.Language);
    m_window.showStarted();

    if (state.SystemError != 0) {
        // Which data folder or marker is missing, and where the tool looked for it.
        const QStringList problems = DataFolderProblems(state.AppPath);
        for (const QString& problem : problems)
            m_window.log().WriteLog(problem);
        m_prompts.message(QStringLiteral("SYSTEM ERROR!"),
                          QStringLiteral("SYSTEM ERROR!!  Please check the environment of the software.\r\n\r\n") +
                              problems.join(QStringLiteral("\r\n")) +
                              QStringLiteral("\r\n\r\nThe tool works in the folder it is started in. The menu "
                                             "entry starts it in %1 and prepares that folder.")
                                  .arg(QDir::toNativeSeparators(MenuWorkingFolder())));
        m_window.Form_Unload();
        return false;
    }
    if (m_window.unloaded())
        return false;
    state.Initializing = false;
    return true;
}

bool Application::takeInstanceLock() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/vrk740-customizer.lock");
    m_instanceLock = std::make_unique<QLockFile>(path);
    if (m_instanceLock->tryLock(0))
        return true;
    // A running instance holds a lock whose owner can be read (a dead owner's lock is taken over by
    // tryLock); it ends this one silently. Anything else would keep the program from ever starting.
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_instanceLock->error() == QLockFile::LockFailedError && m_instanceLock->getLockInfo(&pid, &host, &application))
        return false;
    m_prompts.message(QStringLiteral("SYSTEM ERROR!"),
                      QStringLiteral("Cannot take the lock file that keeps a second instance from starting: ") + path,
                      Prompts::Icon::Critical);
    return false;
}

void Application::readIniFile() {
    if (const QString problem = ReadIniFile(m_window.state()); !problem.isEmpty())
        m_window.log().WriteLog(problem);
    m_window.showOptions();
}

void Application::writeIniFile() {
    // The old file stays whole when the new one cannot be written; the user must know the changes are lost.
    AppState& state = m_window.state();
    if (const QString error = WriteIniFile(state, m_window.pages().controls(), m_window.baseModelIndex());
        !error.isEmpty())
        m_prompts.message(tr("Settings"),
                          tr("The settings could not be saved: %1 (%2)").arg(SettingsFilePath(state.AppPath), error),
                          Prompts::Icon::Warning);
}

void Application::addLanguageEntries() {
    m_languageEntries = {{QStringLiteral("en"), m_window.findChild<QAction*>(QStringLiteral("MnuViewEnglish"))},
                         {QStringLiteral("ja"), m_window.findChild<QAction*>(QStringLiteral("MnuViewJapanese"))}};
    auto* view = m_window.findChild<QMenu*>(QStringLiteral("MnuView"));
    for (const QString& language : InterfaceLanguages()) {
        if (m_languageEntries.contains(language))
            continue;
        QAction* entry = view->addAction(QLatin1Char('&') + LanguageName(language));
        entry->setObjectName(QStringLiteral("MnuView_") + language);
        connect(entry, &QAction::triggered, this, [this, language] { switchLanguage(language); });
        m_languageEntries.insert(language, entry);
    }
    showLanguageEntries(m_window.state().options.Language);
}

void Application::showLanguageEntries(const QString& current) {
    for (auto entry = m_languageEntries.begin(); entry != m_languageEntries.end(); ++entry)
        entry.value()->setVisible(entry.key() != current);
}

void Application::switchLanguage(const QString& language) {
    AppState& state = m_window.state();
    const bool japanese = language == QLatin1String("ja");
    m_window.log().WriteLog(QStringLiteral("Change menu to ") + LanguageName(language));
    // Qt draws every script from Unicode, so there is no character set to switch.
    state.SelectedFontName =
        japanese && state.JapaneseFontKind != 0 ? JapaneseFontName(state.JapaneseFontKind) : state.EnglishFontName;
    // Every text shown from now on, Qt's own buttons included, is in the chosen language.
    m_translations.use(language);
    m_window.showLanguage(japanese, state.SelectedFontName);
    showLanguageEntries(language);
    state.options.Japanese = japanese;
    state.options.Language = language;
}
