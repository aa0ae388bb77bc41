#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

struct AppState;
class Clock;

namespace Ui {
class DlgTitle;
}

// The title window: the start-up display that checks the data folders, and later the version view.
class DlgTitle : public QDialog {
    Q_OBJECT
public:
    DlgTitle(AppState& state, Clock& clock, QWidget* parent = nullptr);
    ~DlgTitle() override;

protected:
    // During start-up only the start-up work closes the window.
    void reject() override;

private:
    void TmrTitle_Timer();
    void CmdClose_Click();

    std::unique_ptr<Ui::DlgTitle> m_ui;
    AppState& m_state;
    Clock& m_clock;
    QTimer m_tmrTitle;
};
