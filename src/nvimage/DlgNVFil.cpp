#include "nvimage/DlgNVFil.h"

#include "base/Prompts.h"
#include "files/TypedLength.h"
#include "nvimage/NvbNames.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

DlgNVFil::DlgNVFil(const QString& appPath, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_appPath(appPath), m_prompts(prompts) {
    setObjectName(QStringLiteral("DlgNVFil"));
    setWindowTitle(QStringLiteral("Input File Name for NVBI Data"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(9.75);
    setFont(font);
    QFont large = font;
    large.setPointSizeF(12);
    setFixedSize(305, 233);

    m_txtFileName = new QLineEdit(this);
    m_txtFileName->setObjectName(QStringLiteral("TxtFileName"));
    m_txtFileName->setAccessibleName(QStringLiteral("File name"));
    LimitTypedLength(m_txtFileName, 10);
    m_txtFileName->setFont(large);
    m_txtFileName->setGeometry(8, 8, 185, 29);

    m_lstNVFile = new QListWidget(this);
    m_lstNVFile->setObjectName(QStringLiteral("LstNVFile"));
    m_lstNVFile->setAccessibleName(QStringLiteral("Existing names"));
    m_lstNVFile->setFont(large);
    m_lstNVFile->setGeometry(8, 45, 185, 180);
    // Every stored name is listed, however many there are.
    for (const QString& name : NvbNames(appPath))
        m_lstNVFile->addItem(QLatin1Char(' ') + name);

    m_cmdSave = new QPushButton(QStringLiteral("Save"), this);
    m_cmdSave->setObjectName(QStringLiteral("CmdSave"));
    m_cmdSave->setGeometry(205, 8, 92, 33);
    m_cmdSave->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    cmdCancel->setGeometry(205, 49, 92, 33);

    connect(m_txtFileName, &QLineEdit::textChanged, this, &DlgNVFil::TxtFileName_Change);
    connect(m_lstNVFile, &QListWidget::itemClicked, this, &DlgNVFil::LstNVFile_Click);
    connect(m_cmdSave, &QPushButton::clicked, this, &DlgNVFil::CmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    TxtFileName_Change();
}

void DlgNVFil::TxtFileName_Change() {
    m_cmdSave->setEnabled(IsValidNvbName(m_txtFileName->text()));
}

void DlgNVFil::LstNVFile_Click() {
    if (QListWidgetItem* item = m_lstNVFile->currentItem())
        SetWholeText(m_txtFileName, item->text().trimmed());
}

void DlgNVFil::CmdSave_Click() {
    const QString name = m_txtFileName->text();
    if (!IsValidNvbName(name))
        return;
    if (QFileInfo::exists(NvbFilePath(m_appPath, name)) &&
        !m_prompts.askOkCancel(QStringLiteral("Save"), QStringLiteral("Overwrite the NVBI Data?"), Prompts::Icon::None,
                               Prompts::DefaultButton::Second))
        return;
    m_nvbFileName = name;
    accept();
}
