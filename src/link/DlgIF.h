#pragma once

#include "base/InterfaceSettings.h"
#include "link/DeviceCandidates.h"

#include <QDialog>
#include <QVector>

struct AppState;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QRadioButton;

// The interface settings window: edits the interface settings in memory, on Set only.
class DlgIF : public QDialog {
    Q_OBJECT
public:
    DlgIF(AppState& state, QWidget* parent = nullptr, DeviceFolders folders = {});

    void CmdSet_Click();
    void CmdCancel_Click();

private:
    void Form_Load();
    void CboRPort_Click(int index);
    void CboPPort_Click(int index);
    void CboUPort_Click(int index);
    void keepDeviceBindings();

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
};
