#pragma once

#include "base/AppState.h"
#include "base/Log.h"
#include "base/ProgressPanel.h"
#include "customization/ItemPages.h"
#include "link/IFCommon.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class Prompts;

namespace Ui {
class Main;
}

// The main window: owns the program's state, the log and the port layer; the Application starts it.
class Main : public QMainWindow, public ProgressPanel {
    Q_OBJECT
public:
    Main(Prompts& prompts, Clock& clock, QWidget* parent = nullptr);
    ~Main() override;

    // Start-up steps, in the order the Application takes them.
    void InitProgram(const QStringList& fontFamilies);
    void showOptions();
    void withoutJapaneseFont();
    void showStarted();
    // The shut-down: the settings are saved (unloading) unless the program is still starting.
    void Form_Unload();
    bool unloaded() const { return m_unloaded; }

    // Captions (in the installed language) and fonts of a language; the Application decides the switch.
    void showLanguage(bool japanese, const QString& fontName);
    int baseModelIndex() const;

    AppState& state() { return m_state; }
    IFCommon& port() { return *m_port; }
    Log& log() { return m_log; }
    ItemPages& pages() { return m_pages; }
    // What happens once the shut-down is done (ends the event loop unless a test says otherwise).
    void setEndProcess(std::function<void()> endProcess) { m_endProcess = std::move(endProcess); }
    // SIGTERM or SIGINT: the window closes as by its close box, the log naming the signal.
    void closeOnSignal(int signalNumber);

    // OperationView, besides the progress panel
    void setTestMenuEnabled(bool enabled) override;
    void showWaitingForReply(bool waiting) override;
    void showCustomizationData() override;

    // Event handlers, named after their control and event.
    void CboItems_Click(int index);
    void CboCommandType_Click();
    void CmdClearData_Click();
    void CmdReg_Click();
    void CmdRecData_Click();
    void MnuFileOpen_Click();
    void MnuFileSaveNew_Click();
    void MnuTestPrn_Click(int index);
    void MnuSetInterface_Click();
    void MnuSetNVBI_Click();
    void MnuSetPrnID_Click();
    void MnuSetBeforeRegMsg_Click();
    void MnuSetAutoReg_Click();
    void MnuViewJapanese_Click();
    void MnuViewEnglish_Click();
    void MnuHelpVersion_Click();
    void MnuFileExit_Click();
    void ShowInterfaceInfo();

signals:
    void languageChosen(bool japanese);
    void unloading();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFonts();
    void connectControls();
    // Keeps the items of the data file just loaded or saved, to compare a later reception with.
    void rememberCommandFile(const CustomizationData& items);
    void showLamp(IFCommon::Lamp lamp);
    void applyAccessibleTexts();

    Prompts& m_prompts;
    Clock& m_clock;
    AppState m_state;
    Log m_log;
    std::unique_ptr<IFCommon> m_port;
    std::function<void()> m_endProcess;
    bool m_unloaded = false;
    std::optional<CustomizationData> m_commandFileItems;
    QString m_commandFileItemsName;
    bool m_closeAfterOperation = false; // closing waits until the running operation has stopped
    QString m_closeCause;               // what closes the window, when it is not the user

    std::unique_ptr<Ui::Main> m_ui;
    // The item pages stand in the form's central area; the form is set up before them.
    ItemPages m_pages;
};
