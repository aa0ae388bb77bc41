/*
 * Asks for the name under which a bit image is to be stored. Typing and clicking a listed name
 * both fill the same text field, whose content decides whether Save is enabled. CmdSave_Click
 * stores the name just before accepting, so the caller reads an empty name after any other ending.
 */
#include "nvimage/DlgNVFil.h"

#include "base/Prompts.h"
#include "files/TypedLength.h"
#include "nvimage/NvbNames.h"
#include "ui_DlgNVFil.h"

#include <QFileInfo>

DlgNVFil::DlgNVFil(const QString& appPath, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::DlgNVFil>()), m_appPath(appPath), m_prompts(prompts) {
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Point sizes with a fraction, which a form cannot hold.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(9.75);
    setFont(font);
    LimitTypedLength(m_ui->TxtFileName, 10);
    // Every stored name is listed, however many there are.
    for (const QString& name : NvbNames(appPath))
        m_ui->LstNVFile->addItem(QLatin1Char(' ') + name);

    connect(m_ui->TxtFileName, &QLineEdit::textChanged, this, &DlgNVFil::TxtFileName_Change);
    connect(m_ui->LstNVFile, &QListWidget::itemClicked, this, &DlgNVFil::LstNVFile_Click);
    connect(m_ui->CmdSave, &QPushButton::clicked, this, &DlgNVFil::CmdSave_Click);
    connect(m_ui->CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // No textChanged has come yet, so Save gets its first state from this call.
    TxtFileName_Change();
}

DlgNVFil::~DlgNVFil() = default;

void DlgNVFil::TxtFileName_Change() {
    m_ui->CmdSave->setEnabled(IsValidNvbName(m_ui->TxtFileName->text()));
}

void DlgNVFil::LstNVFile_Click() {
    if (QListWidgetItem* item = m_ui->LstNVFile->currentItem())
        SetWholeText(m_ui->TxtFileName, item->text().trimmed());
}

void DlgNVFil::CmdSave_Click() {
    const QString name = m_ui->TxtFileName->text();
    // Checked again, as this public method can be called without the button.
    if (!IsValidNvbName(name))
        return;
    // The question comes only for an existing file; declining it leaves the dialog open for
    // another name.
    if (QFileInfo::exists(NvbFilePath(m_appPath, name)) &&
        !m_prompts.askOkCancel(QStringLiteral("Save"), QStringLiteral("Overwrite the NVBI Data?"), Prompts::Icon::None,
                               Prompts::DefaultButton::Second))
        return;
    m_nvbFileName = name;
    accept();
}
