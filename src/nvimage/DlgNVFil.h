#pragma once

#include <QDialog>
#include <memory>

class Prompts;

namespace Ui {
class DlgNVFil;
}

// The name of an NVB file to save: a valid name, and the overwrite question when the file exists.
class DlgNVFil : public QDialog {
    Q_OBJECT
public:
    DlgNVFil(const QString& appPath, Prompts& prompts, QWidget* parent = nullptr);
    ~DlgNVFil() override;

    // NvbFileName: the accepted name as typed, empty when the dialog was cancelled.
    QString nvbFileName() const { return m_nvbFileName; }

    void TxtFileName_Change();
    void LstNVFile_Click();
    void CmdSave_Click();

private:
    std::unique_ptr<Ui::DlgNVFil> m_ui;
    QString m_appPath;
    Prompts& m_prompts;
    QString m_nvbFileName;
};
