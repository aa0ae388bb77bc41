#include "files/DlgFile.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "base/Prompts.h"
#include "base/ScreenCentre.h"
#include "customization/CustomizationItem.h"
#include "files/CommandFileNames.h"
#include "files/FilePaths.h"
#include "files/ItemDifferences.h"
#include "files/SettingsFile.h"
#include "files/TypedLength.h"
#include "ui_DlgFile.h"

DlgFile::DlgFile(FileDialogRole role, AppState& state, Log& log, Prompts& prompts, Clock& clock, OperationView& view,
                 ItemControls controls, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_role(role), m_state(state), m_log(log), m_prompts(prompts), m_clock(clock), m_view(view),
      m_controls(std::move(controls)), m_ui(std::make_unique<Ui::DlgFile>()) {
    m_ui->setupUi(this);
    LimitTypedLength(m_ui->TxtFileName, CommandFileNameMaxLength);

    // A selection (a click, the arrow keys, the preselection) fills the name box; the list making its
    // first row current when it takes the focus by Tab selects nothing and must not.
    connect(m_ui->LstFile, &QListWidget::itemSelectionChanged, this, &DlgFile::LstFile_Click);
    connect(m_ui->LstFile, &QListWidget::itemClicked, this, &DlgFile::LstFile_Click);
    connect(m_ui->TxtFileName, &QLineEdit::textChanged, this, &DlgFile::TxtFileName_Change);
    connect(m_ui->CmdLoad, &QPushButton::clicked, this, &DlgFile::CmdLoad_Click);
    connect(m_ui->CmdSave, &QPushButton::clicked, this, &DlgFile::CmdSave_Click);
    // Esc and the close box reject the window the same way.
    connect(m_ui->CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();

    adjustSize();
    CentreOnScreen(*this);
}

DlgFile::~DlgFile() = default;

void DlgFile::Form_Load() {
    if (m_state.SpecialMode)
        m_log.WriteLog(QStringLiteral("Opening 'DlgFile'"));

    m_ui->LstFile->clear();
    m_ui->LstFile->addItems(CommandFileListEntries(m_state.AppPath));

    // The translated controls take the interface's font.
    if (m_state.options.Japanese) {
        for (QWidget* w : {static_cast<QWidget*>(m_ui->LblInput), static_cast<QWidget*>(m_ui->CmdCancel),
                           static_cast<QWidget*>(m_ui->CmdSave), static_cast<QWidget*>(m_ui->CmdLoad)}) {
            QFont f = w->font();
            f.setFamily(m_state.SelectedFontName);
            w->setFont(f);
        }
    }

    if (m_role == FileDialogRole::Load) {
        setWindowTitle(QStringLiteral("Load Command Data File."));
        m_ui->LblInput->setText(tr("Select Loading Data File."));
        m_ui->CmdSave->hide();
        m_ui->CmdLoad->setEnabled(false);
        m_ui->CmdLoad->setDefault(true);
        // Marked and greyed: the option is on, carried over from the menu.
        m_ui->ChkAutoReg->setCheckState(m_state.options.AutoRegistration ? Qt::PartiallyChecked : Qt::Unchecked);
    } else {
        setWindowTitle(QStringLiteral("Save Command Data to File."));
        m_ui->LblInput->setText(tr("Input File Name."));
        m_ui->CmdLoad->hide();
        m_ui->CmdSave->setEnabled(false);
        m_ui->CmdSave->setDefault(true);
        m_ui->TxtFileName->setReadOnly(false);
        m_ui->ChkAutoReg->hide();
        m_ui->TxtFileName->setFocus();
    }

    const QString last = m_state.CommandFileName.toUpper();
    int found = -1;
    if (!last.isEmpty())
        for (int row = 0; row < m_ui->LstFile->count() && found < 0; ++row)
            if (m_ui->LstFile->item(row)->text().trimmed().toUpper() == last)
                found = row;
    if (found >= 0)
        m_ui->LstFile->setCurrentRow(found);
    else
        m_ui->TxtFileName->clear();
    m_result = FileDialogResult::Cancelled;
}

void DlgFile::LstFile_Click() {
    const QList<QListWidgetItem*> selected = m_ui->LstFile->selectedItems();
    if (!selected.isEmpty())
        SetWholeText(m_ui->TxtFileName, selected.first()->text().mid(1));
}

void DlgFile::TxtFileName_Change() {
    const bool valid = IsValidCommandFileName(m_ui->TxtFileName->text());
    m_ui->CmdLoad->setEnabled(valid);
    m_ui->CmdSave->setEnabled(valid);
}

void DlgFile::CmdLoad_Click() {
    m_ui->CmdLoad->setEnabled(false);
    setEnabled(false);
    if (m_state.SpecialMode)
        m_log.WriteLog(QStringLiteral("Click 'LOAD'"));
    m_state.CommandFileName = m_ui->TxtFileName->text();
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
    m_state.options.AutoRegistration = m_ui->ChkAutoReg->checkState() != Qt::Unchecked;
    finish();
}

void DlgFile::CmdSave_Click() {
    m_ui->CmdSave->setEnabled(false);
    setEnabled(false);
    if (m_state.SpecialMode)
        m_log.WriteLog(QStringLiteral("Click 'SAVE'"));
    const QString name = m_ui->TxtFileName->text();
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
