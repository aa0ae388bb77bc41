#include "files/DlgFile.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "base/Prompts.h"
#include "customization/CustomizationItem.h"
#include "files/CommandFileNames.h"
#include "files/FilePaths.h"
#include "files/ItemDifferences.h"
#include "files/SettingsFile.h"
#include "files/TypedLength.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The greyed state is set only from code; a click turns a marked box (greyed or checked) off and an
// unmarked one on, so the user never has to pass through the greyed state.
class AutoRegBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked); }
};

QPushButton* makeButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

DlgFile::DlgFile(FileDialogRole role, AppState& state, Log& log, Prompts& prompts, Clock& clock, OperationView& view,
                 ItemControls controls, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_role(role), m_state(state), m_log(log), m_prompts(prompts), m_clock(clock), m_view(view),
      m_controls(std::move(controls)) {
    setObjectName(QStringLiteral("DlgFile"));
    setFont(QFont(QStringLiteral("Times New Roman"), 11));

    m_lblInput = new QLabel;
    m_lblInput->setObjectName(QStringLiteral("LblInput"));
    m_txtFileName = new QLineEdit;
    m_txtFileName->setObjectName(QStringLiteral("TxtFileName"));
    LimitTypedLength(m_txtFileName, CommandFileNameMaxLength);
    m_txtFileName->setReadOnly(true);
    QFont larger = font();
    larger.setPointSize(14);
    m_txtFileName->setFont(larger);
    m_lblInput->setBuddy(m_txtFileName);
    m_lstFile = new QListWidget;
    m_lstFile->setObjectName(QStringLiteral("LstFile"));
    m_lstFile->setAccessibleName(tr("Data files"));
    m_cmdLoad = makeButton("CmdLoad", tr("Load"));
    m_cmdSave = makeButton("CmdSave", tr("Save"));
    m_cmdCancel = makeButton("CmdCancel", tr("Cancel"));
    m_chkAutoReg = new AutoRegBox(QStringLiteral("Auto Registration"));
    m_chkAutoReg->setObjectName(QStringLiteral("ChkAutoReg"));

    auto* left = new QVBoxLayout;
    left->addWidget(m_txtFileName);
    left->addWidget(m_lstFile);
    left->addWidget(m_chkAutoReg);
    auto* right = new QVBoxLayout;
    right->addWidget(m_cmdLoad);
    right->addWidget(m_cmdSave);
    right->addStretch();
    right->addWidget(m_cmdCancel);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_lblInput, 0, 0, 1, 2);
    grid->addLayout(left, 1, 0);
    grid->addLayout(right, 1, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // A selection (a click, the arrow keys, the preselection) fills the name box; the list making its
    // first row current when it takes the focus by Tab selects nothing and must not.
    connect(m_lstFile, &QListWidget::itemSelectionChanged, this, &DlgFile::LstFile_Click);
    connect(m_lstFile, &QListWidget::itemClicked, this, &DlgFile::LstFile_Click);
    connect(m_txtFileName, &QLineEdit::textChanged, this, &DlgFile::TxtFileName_Change);
    connect(m_cmdLoad, &QPushButton::clicked, this, &DlgFile::CmdLoad_Click);
    connect(m_cmdSave, &QPushButton::clicked, this, &DlgFile::CmdSave_Click);
    // Esc and the close box reject the window the same way.
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();

    adjustSize();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void DlgFile::Form_Load() {
    if (m_state.SpecialMode)
        m_log.WriteLog(QStringLiteral("Opening 'DlgFile'"));

    m_lstFile->clear();
    m_lstFile->addItems(CommandFileListEntries(m_state.AppPath));

    // The translated controls take the interface's font.
    if (m_state.options.Japanese) {
        for (QWidget* w : {static_cast<QWidget*>(m_lblInput), static_cast<QWidget*>(m_cmdCancel),
                           static_cast<QWidget*>(m_cmdSave), static_cast<QWidget*>(m_cmdLoad)}) {
            QFont f = w->font();
            f.setFamily(m_state.SelectedFontName);
            w->setFont(f);
        }
    }

    if (m_role == FileDialogRole::Load) {
        setWindowTitle(QStringLiteral("Load Command Data File."));
        m_lblInput->setText(tr("Select Loading Data File."));
        m_cmdSave->hide();
        m_cmdLoad->setEnabled(false);
        m_cmdLoad->setDefault(true);
        // Marked and greyed: the option is on, carried over from the menu.
        m_chkAutoReg->setCheckState(m_state.options.AutoRegistration ? Qt::PartiallyChecked : Qt::Unchecked);
    } else {
        setWindowTitle(QStringLiteral("Save Command Data to File."));
        m_lblInput->setText(tr("Input File Name."));
        m_cmdLoad->hide();
        m_cmdSave->setEnabled(false);
        m_cmdSave->setDefault(true);
        m_txtFileName->setReadOnly(false);
        m_chkAutoReg->hide();
        m_txtFileName->setFocus();
    }

    const QString last = m_state.CommandFileName.toUpper();
    int found = -1;
    if (!last.isEmpty())
        for (int row = 0; row < m_lstFile->count() && found < 0; ++row)
            if (m_lstFile->item(row)->text().trimmed().toUpper() == last)
                found = row;
    if (found >= 0)
        m_lstFile->setCurrentRow(found);
    else
        m_txtFileName->clear();
    m_result = FileDialogResult::Cancelled;
}

void DlgFile::LstFile_Click() {
    const QList<QListWidgetItem*> selected = m_lstFile->selectedItems();
    if (!selected.isEmpty())
        SetWholeText(m_txtFileName, selected.first()->text().mid(1));
}

void DlgFile::TxtFileName_Change() {
    const bool valid = IsValidCommandFileName(m_txtFileName->text());
    m_cmdLoad->setEnabled(valid);
    m_cmdSave->setEnabled(valid);
}

void DlgFile::CmdLoad_Click() {
    m_cmdLoad->setEnabled(false);
    setEnabled(false);
    if (m_state.SpecialMode)
        m_log.WriteLog(QStringLiteral("Click 'LOAD'"));
    m_state.CommandFileName = m_txtFileName->text();
    m_result = FileDialogResult::Failed;
    // The name never leaves CmdData: it has no separator or point. A file names only the items that
    // differ from the VR-K740 defaults, so it is loaded over them, or the items it left out would keep
    // whatever was there before; and the table changes only when the whole file was read.
    if (IsValidCommandFileName(m_state.CommandFileName)) {
        const QString path = CommandFilePath(m_state.AppPath, m_state.CommandFileName);
        if (const std::optional<CustomizationData> items = CommandFileItems(path, m_clock, &m_view)) {
            for (int code : TransferableItems)
                m_state.customization[code] = (*items)[code];
            m_fileItems = *items;
            m_result = FileDialogResult::Done;
        }
    }
    // Taken on every Load, also when loading failed.
    m_state.options.AutoRegistration = m_chkAutoReg->checkState() != Qt::Unchecked;
    finish();
}

void DlgFile::CmdSave_Click() {
    m_cmdSave->setEnabled(false);
    setEnabled(false);
    if (m_state.SpecialMode)
        m_log.WriteLog(QStringLiteral("Click 'SAVE'"));
    const QString name = m_txtFileName->text();
    m_state.CommandFileName = name;
    bool overwrite = true;
    if (Check_File(m_state.AppPath, name)) {
        overwrite = m_prompts.askYesNo(tr("Overwrite?"), tr("Overwrite the File."), Prompts::Icon::None,
                                       Prompts::DefaultButton::Second);
    }
    m_result = FileDialogResult::Failed;
    m_view.setProgressValue(0);
    m_view.setProgressMaximum(100);
    m_view.setProgressVisible(true);
    // An existing file of that name in another letter case is replaced, not joined by a second one.
    if (overwrite && IsValidCommandFileName(name)) {
        const QString path = CommandFilePath(m_state.AppPath, name);
        if (const QString error = SaveCommandFile(path, m_controls, m_clock, &m_view); error.isEmpty()) {
            // What the file now holds: the controls' values, over the defaults it leaves out.
            SetDefaultData(m_fileItems, VRK740);
            CollectCustomizationData(m_controls, m_fileItems);
            m_result = FileDialogResult::Done;
        } else
            m_log.WriteLog(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error);
    }
    finish();
}

void DlgFile::finish() {
    setEnabled(true);
    m_view.setProgressVisible(false);
    m_view.setProgressValue(0);
    accept();
}
