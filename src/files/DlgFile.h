#pragma once

#include "base/CustomizationData.h"
#include "customization/ItemControls.h"

#include <QDialog>
#include <memory>

struct AppState;
class Clock;
class Log;
class OperationView;
class Prompts;

namespace Ui {
class DlgFile;
}

enum class FileDialogRole { Load = 0, Save = 1 };

// How the window closed: without Load or Save, with the file loaded or saved, or with a failure.
enum class FileDialogResult { Cancelled = 0, Done = 1, Failed = 2 };

// The command data file window: picks a data file of CmdData to load into the item table, or names
// one to save the item controls into. CommandFileName keeps the last name chosen for the next time.
class DlgFile : public QDialog {
    Q_OBJECT
public:
    // `controls` is what the item pages show; it is what Save writes.
    DlgFile(FileDialogRole role, AppState& state, Log& log, Prompts& prompts, Clock& clock, OperationView& view,
            ItemControls controls, QWidget* parent = nullptr);
    ~DlgFile() override;

    FileDialogResult fileDialogResult() const { return m_result; }
    // After a Load or Save that was done: the items the file holds.
    const CustomizationData& fileItems() const { return m_fileItems; }

    void LstFile_Click();
    void TxtFileName_Change();
    void CmdLoad_Click();
    void CmdSave_Click();

private:
    void Form_Load();
    // Enables the window again, takes the progress bar away and closes.
    void finish();

    const FileDialogRole m_role;
    AppState& m_state;
    Log& m_log;
    Prompts& m_prompts;
    Clock& m_clock;
    OperationView& m_view;
    const ItemControls m_controls;
    FileDialogResult m_result = FileDialogResult::Cancelled;
    CustomizationData m_fileItems{};
    std::unique_ptr<Ui::DlgFile> m_ui;
};
