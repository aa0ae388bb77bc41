#pragma once

#include "base/InterfaceSettings.h"
#include "link/DeviceCandidates.h"
#include "link/PrinterSearch.h"

#include <QDialog>
#include <QVector>
#include <memory>

struct AppState;
struct SettingChoice;
class QComboBox;
class QRadioButton;
class DeviceWatcher;

namespace Ui {
class DlgIF;
}

// The interface settings window: edits the interface settings in memory, on Set only. Search looks for
// printers on the devices of `folders` and the network addresses typed in, as `searchBase` says (its
// probe, its reply time, the system console it leaves alone); picking one it found fills the fields.
class DlgIF : public QDialog {
    Q_OBJECT
public:
    DlgIF(AppState& state, QWidget* parent = nullptr, DeviceFolders folders = {}, SearchPlan searchBase = SearchPlan());
    ~DlgIF() override;

    void CmdSet_Click();
    void CmdCancel_Click();
    // Starts a search, or stops the one running.
    void CmdSearch_Click();
    void LstSearch_Click(int row);

private:
    void Form_Load();
    void CboRPort_Click(int index);
    void CboPPort_Click(int index);
    void CboUPort_Click(int index);
    void keepDeviceBindings();
    void showDevices();
    void search_Progress(int done, int total, const QString& device);
    void search_Finding(const SearchFinding& finding);
    void search_Finished(qint64 ms, bool stopped);
    void reject() override;
    QComboBox* list(const SettingChoice& choice) const;

    std::unique_ptr<Ui::DlgIF> m_ui;
    AppState& m_state;
    InterfaceSettings m_editing; // the device bindings as edited; the rest lives in the controls
    DeviceFolders m_folders;
    int m_shownComPort = 1;
    int m_shownLptPort = 1;
    int m_shownUsbPort = 1;
    QVector<QRadioButton*> m_optIF;
    SearchPlan m_searchBase;
    PrinterSearch m_search;
    QList<SearchFinding> m_found; // the printers in the list, in its order
    DeviceWatcher* m_watcher;
};
