#pragma once

#include <QDialog>
#include <QTimer>

struct AppState;
class Clock;
class QLabel;
class QPushButton;

// The title window: the start-up display that checks the data folders, and later the version view.
class DlgTitle : public QDialog {
    Q_OBJECT
public:
    DlgTitle(AppState& state, Clock& clock, QWidget* parent = nullptr);

protected:
    // During start-up only the start-up work closes the window.
    void reject() override;

private:
    void TmrTitle_Timer();
    void CmdClose_Click();

    AppState& m_state;
    Clock& m_clock;
    QTimer m_tmrTitle;
    QLabel* m_lblCopyright;
    QPushButton* m_cmdClose;
};
