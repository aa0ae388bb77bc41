#pragma once

#include "base/InterfaceSettings.h"
#include "link/DeviceCandidates.h"
#include "link/PrinterSearch.h"

#include <QDialog>
#include <QVector>

struct AppState;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class DeviceWatcher;

// The interface settings window: edits the interface settings in memory, on Set only. Search looks for
// printers on the devices of `folders` and the network addresses typed in, as `searchBase` says (its
// probe, its reply time); picking one it found fills the fields.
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

    AppState& m_state;
    InterfaceSettings m_editing; // the device bindings as edited; the rest lives in the controls
    DeviceFolders m_folders;
    int m_shownComPort = 1;
    int m_shownLptPort = 1;
    int m_shownUsbPort = 1;
    QVector<QRadioButton*> m_optIF;
    QComboBox* m_cboRPort;
    QComboBox* m_cboRDevice;
    QComboBox* m_cboBaudRate;
    QComboBox* m_cboParity;
    QComboBox* m_cboBitLen;
    QComboBox* m_cboStopBit;
    QComboBox* m_cboProtocol;
    QComboBox* m_cboPPort;
    QComboBox* m_cboPDevice;
    QComboBox* m_cboNibbleTiming;
    QComboBox* m_cboStbLen;
    QComboBox* m_cboUPort;
    QComboBox* m_cboUDevice;
    QLineEdit* m_txtLANHost;
    QLineEdit* m_txtLANPort;
    QSpinBox* m_spnReplyTimeout;
    QLineEdit* m_txtSearchLAN;
    QPushButton* m_cmdSearch;
    QLabel* m_lblSearch;
    QListWidget* m_lstSearch;
    SearchPlan m_searchBase;
    PrinterSearch m_search;
    QList<SearchFinding> m_found; // the printers in the list, in its order
    DeviceWatcher* m_watcher;
};
