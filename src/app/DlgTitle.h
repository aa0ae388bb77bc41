#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

struct AppState;
class Clock;
class QLabel;
class QPushButton;

// The title window: the start-up display that checks the data folders and reads the settings,
// and later the version view.
class DlgTitle : public QDialog {
    Q_OBJECT
public:
    // readIniFile is the start-up work's settings reader; it is not called in the version view.
    DlgTitle(AppState& state, Clock& clock, std::function<void()> readIniFile, QWidget* parent = nullptr);

protected:
    // During start-up only the start-up work closes the window.
    void reject() override;

private:
    void TmrTitle_Timer();
    void CmdClose_Click();

    AppState& m_state;
    Clock& m_clock;
    std::function<void()> m_readIniFile;
    QTimer m_tmrTitle;
    QLabel* m_lblCopyright;
    QPushButton* m_cmdClose;
};
