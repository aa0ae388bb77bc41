/*
 * Runs the window that turns pictures into bit images, stores and views them as files, and sends a
 * list of them to the printer. The file list decides the mode: its first row is the drawing being
 * edited, and the rows after it show stored files with editing off. The edit area holds the
 * picture, while the two size lists mirror its size and are set with their signals blocked when a
 * picture brings its own. The registration buttons change m_registration first, and
 * showRegistrationList then copies that model to the widgets. Registration runs inside its menu
 * handler, with this window as its progress view.
 */
#include "nvimage/DlgNVBI.h"

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/Prompts.h"
#include "base/ScreenCentre.h"
#include "base/Waits.h"
#include "link/IFCommon.h"
#include "nvimage/DlgNVFil.h"
#include "nvimage/EditArea.h"
#include "nvimage/NvRegistration.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"
#include "nvimage/Picture.h"
#include "ui_DlgNVBI.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSpinBox>
#include <QWidgetAction>
#include <utility>

namespace {

// 15 twips are one pixel at 96 dots per inch.
constexpr int BaseWidthMargin = 2750 / 15;
// Whole pixels by integer division: 143 here, 183 for the width above.
constexpr int BaseHeightMargin = 2150 / 15;

// The status of a window that is not busy with anything: the text it opens with.
const QString RestingStatus = QStringLiteral("Register NVBI");

// Padded to four characters, so that the numbers line up in the fixed font: 8 becomes three blanks
// and "8".
QString sizeText(int dots) {
    return QString::number(dots).rightJustified(4, QLatin1Char(' '));
}

} // namespace

DlgNVBI::DlgNVBI(IFCommon& port, QWidget* parent)
    : QDialog(parent), ProgressPanel(this), m_ui(std::make_unique<Ui::DlgNVBI>()), m_port(port) {
    // The default chooser; setPictureChooser can replace it, and MnuFileOpen_Click goes through
    // whichever is set.
    m_choosePicture = [](QWidget* owner, const QString& start) {
        return QFileDialog::getOpenFileName(owner, QStringLiteral("Open the Bit Image File"), start, PictureFilter());
    };
    m_ui->setupUi(this);
    showProgressIn(*m_ui->PrBarNV);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    // Point sizes with a fraction, which a form cannot hold; the labels and lists take theirs from the form.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(9.75);
    setFont(font);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSizeF(9.75);
    m_ui->CboWidth->setFont(fixed);
    m_ui->CboHeight->setFont(fixed);
    m_ui->WindowLayout->setMenuBar(m_ui->MenuBar);
    m_ui->StatBar->addWidget(m_ui->StatBarPanel1, 1);
    m_ui->PicBaseScroll->setBackgroundRole(QPalette::Window);
    // A menu is found by its name like any menu item.
    for (QMenu* menu : findChildren<QMenu*>())
        menu->menuAction()->setObjectName(menu->objectName());
    // Creates m_level, which applyConversion reads, before connectControls ties the conversion
    // choices to that method.
    buildConversionLevel();
    connectControls();

    // Form_Load
    const AppState& state = m_port.state();
    if (!state.SpecialMode) {
        m_ui->MnuEdit->menuAction()->setVisible(false);
        m_ui->PicNVBI->setEnabled(false);
    }
    // The signals are connected by now, so making the first row current runs LstNVBIFile_Click and
    // sets the first enable states. That also enables Save, which the next line turns off again.
    View_NVBIFiles();
    m_ui->MnuFileSave->setEnabled(false);
    for (int dots = 8; dots <= MaxWidthBytes * 8; dots += 8)
        m_ui->CboWidth->addItem(sizeText(dots));
    for (int dots = 8; dots <= MaxHeightBytes * 8; dots += 8)
        m_ui->CboHeight->addItem(sizeText(dots));
    // Index 19 is 8 × 20 = 160 dots, index 9 is 80 dots. Both are chosen before the size signals
    // are connected, so the area is sized once, by the direct call below, and not with one side
    // still at its old value.
    m_ui->CboWidth->setCurrentIndex(19);
    m_ui->CboHeight->setCurrentIndex(9);
    connect(m_ui->CboWidth, &QComboBox::currentIndexChanged, this, &DlgNVBI::CboSize_Click);
    connect(m_ui->CboHeight, &QComboBox::currentIndexChanged, this, &DlgNVBI::CboSize_Click);
    CboSize_Click();
    m_ui->PicNVBI->clearImage();
    m_pictureStart = state.AppPath;
    Set_Status(RestingStatus);
}

DlgNVBI::~DlgNVBI() = default;

EditArea& DlgNVBI::editArea() {
    return *m_ui->PicNVBI;
}

void DlgNVBI::connectControls() {
    // The current row also changes with the arrow keys, so viewing a file does not depend on a
    // mouse click.
    connect(m_ui->LstNVBIFile, &QListWidget::currentRowChanged, this, &DlgNVBI::LstNVBIFile_Click);
    connect(m_ui->CmdFileSet, &QPushButton::clicked, this, &DlgNVBI::CmdFileSet_Click);
    // A selection (a click, the arrow keys, U, D, Del) enables the buttons; the list making its first
    // row current when it takes the focus (after the tenth Add disables Add) selects nothing and must not.
    connect(m_ui->LstRegData, &QListWidget::itemSelectionChanged, this, &DlgNVBI::LstRegData_Click);
    connect(m_ui->CmdRUpDw_0, &QPushButton::clicked, this, [this] { CmdRUpDw_Click(0); });
    connect(m_ui->CmdRUpDw_1, &QPushButton::clicked, this, [this] { CmdRUpDw_Click(1); });
    connect(m_ui->CmdRegDel, &QPushButton::clicked, this, &DlgNVBI::CmdRegDel_Click);

    connect(m_ui->MnuFileOpen, &QAction::triggered, this, &DlgNVBI::MnuFileOpen_Click);
    connect(m_ui->MnuFileSave, &QAction::triggered, this, &DlgNVBI::MnuFileSave_Click);
    connect(m_ui->MnuFileRegist, &QAction::triggered, this, &DlgNVBI::MnuFileRegist_Click);
    connect(m_ui->MnuFileClose, &QAction::triggered, this, &QDialog::reject);
    connect(m_ui->MnuSetPrint, &QAction::triggered, this, &DlgNVBI::MnuSetPrint_Click);
    connect(m_ui->MnuSetClearBI, &QAction::triggered, this, [this] { m_ui->PicNVBI->clearImage(); });
    connect(m_ui->ConversionGroup, &QActionGroup::triggered, this, &DlgNVBI::applyConversion);
    connect(m_ui->MnuEditLine1, &QAction::triggered, this, [this] { m_ui->PicNVBI->drawFrame(false); });
    connect(m_ui->MnuEditLine2, &QAction::triggered, this, [this] { m_ui->PicNVBI->drawFrame(true); });
    connect(m_ui->MnuViewAsPrinted, &QAction::triggered, this,
            [this](bool on) { m_ui->PicNVBI->setShowAsPrinted(on); });
}

// The threshold level sits in the Conversion menu, under its choices.
void DlgNVBI::buildConversionLevel() {
    QMenu* conversion = m_ui->MnuSetConversion;
    // A plain menu entry cannot hold a spin box; the widget action carries the label and the box
    // as one entry.
    auto* levelAction = new QWidgetAction(conversion);
    auto* levelBox = new QWidget(conversion);
    auto* levelLayout = new QHBoxLayout(levelBox);
    levelLayout->setContentsMargins(24, 2, 8, 2);
    auto* levelLabel = new QLabel(tr("Threshold level"), levelBox);
    m_level = new QSpinBox(levelBox);
    m_level->setObjectName(QStringLiteral("SpnThresholdLevel"));
    // The same range that ParseConversion accepts for a threshold.
    m_level->setRange(1, 255);
    // Set before valueChanged is connected, so this start value does not run applyConversion while
    // the window is being built.
    m_level->setValue(128);
    m_level->setAccessibleName(levelLabel->text());
    levelLabel->setBuddy(m_level);
    levelLayout->addWidget(levelLabel);
    levelLayout->addWidget(m_level);
    levelAction->setDefaultWidget(levelBox);
    conversion->addAction(levelAction);
    connect(m_level, &QSpinBox::valueChanged, this, &DlgNVBI::applyConversion);
}

// Runs both when a conversion is picked and when the level changes. With none of the three actions
// checked, the default choice stays, which is the blue test. A level changed under another method
// has no effect on the dots, but is used once Threshold is picked.
void DlgNVBI::applyConversion() {
    ConversionChoice choice;
    if (m_ui->MnuConvThreshold->isChecked())
        choice = {Conversion::Threshold, m_level->value()};
    else if (m_ui->MnuConvFloyd->isChecked())
        choice.method = Conversion::FloydSteinberg;
    else if (m_ui->MnuConvAtkinson->isChecked())
        choice.method = Conversion::Atkinson;
    m_ui->PicNVBI->setConversion(choice);
}

void DlgNVBI::resizeEvent(QResizeEvent* event) {
    // The minimum size is only a hint to a window manager; without one the window can be made smaller, and
    // is set back.
    if (const QSize kept = size().expandedTo(minimumSize()); kept != size()) {
        // This resize brings a resize event of its own, in which size() already equals kept. The
        // layout work is done there, so this event ends here.
        resize(kept);
        return;
    }
    QDialog::resizeEvent(event);
    // The frame area grows with the window; the left column keeps its size.
    m_ui->PicBase->resize(qMax(0, width() - BaseWidthMargin), qMax(0, height() - BaseHeightMargin));
}

void DlgNVBI::showEvent(QShowEvent* event) {
    // Centred on the screen, not on the main window, the first time it shows.
    if (!m_placed) {
        // A dialog gets a show event each time it is shown again; the flag keeps it where the user
        // has moved it since.
        m_placed = true;
        CentreOnScreen(*this);
    }
    QDialog::showEvent(event);
}

void DlgNVBI::Set_Status(const QString& text) {
    m_ui->StatBarPanel1->setText(QLatin1Char(' ') + text);
    // Draws the label at once instead of at the next return to the event loop, so the text is
    // visible while the caller goes on working.
    m_ui->StatBarPanel1->repaint();
}

// Row 0 stands for the drawing and stored names start at row 1, an order LstNVBIFile_Click relies
// on. Each entry has one leading blank, which readers of the list take off with mid(1) to get the
// file name back.
void DlgNVBI::View_NVBIFiles() {
    m_ui->LstNVBIFile->clear();
    m_ui->LstNVBIFile->addItem(QStringLiteral(" New File"));
    for (const QString& name : NvbNames(m_port.state().AppPath))
        m_ui->LstNVBIFile->addItem(QLatin1Char(' ') + name);
    // Also switches the window back to editing, as the signal runs LstNVBIFile_Click.
    m_ui->LstNVBIFile->setCurrentRow(0);
}

// Special mode is tested here again: without it, going back to the first row would enable the area
// that the constructor disabled.
void DlgNVBI::setPenEnabled(bool enabled) {
    m_ui->PicNVBI->setEnabled(enabled && m_port.state().SpecialMode);
}

// Copies the model to the widgets and never the other way. Call it after every change to
// m_registration, or the list and its buttons show an old state.
void DlgNVBI::showRegistrationList() {
    QListWidget* list = m_ui->LstRegData;
    {
        // Shown as the list holds it; the list's own signals would report the model's changes back.
        const QSignalBlocker blocker(list);
        QStringList entries;
        for (const QString& name : m_registration.names())
            entries << QLatin1Char(' ') + name;
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        // Rebuilt only when the texts differ, so a mere change of selection leaves the items in
        // place.
        if (shown != entries) {
            list->clear();
            list->addItems(entries);
        }
        // A rebuilt list has nothing selected, so this comparison also puts the model's selection
        // back after clear().
        if (selectedRegRow() != m_registration.selected()) {
            if (m_registration.selected() >= 0)
                list->setCurrentRow(m_registration.selected());
            else
                list->clearSelection();
        }
    }
    // The conditions for each button are kept in the model; this method just applies them.
    m_ui->CmdFileSet->setEnabled(m_registration.addEnabled());
    m_ui->CmdRUpDw_0->setEnabled(m_registration.upEnabled());
    m_ui->CmdRUpDw_1->setEnabled(m_registration.downEnabled());
    m_ui->CmdRegDel->setEnabled(m_registration.removeEnabled());
    m_ui->MnuFileRegist->setEnabled(m_registration.registerEnabled());
}

void DlgNVBI::LstNVBIFile_Click() {
    const int row = m_ui->LstNVBIFile->currentRow();
    // The row is -1 when no item is current, as after the list has been cleared.
    if (row < 0)
        return;
    const bool stored = row > 0;
    m_registration.setStoredFileChosen(stored);
    showRegistrationList();
    m_ui->MnuFileOpen->setEnabled(!stored);
    m_ui->MnuFileSave->setEnabled(!stored);
    // The menu itself, not its action: re-enabling the window would otherwise enable the action again.
    m_ui->MnuEdit->setEnabled(!stored);
    // Goes through setPenEnabled, so that the pen stays off outside special mode even for a new
    // file.
    setPenEnabled(!stored);
    if (stored)
        Draw_NVBIFile(m_ui->LstNVBIFile->item(row)->text().mid(1));
}

// Index 0 is 8 dots, so index 19 gives 8 × 20 = 160. Both sides are read at each call, whichever
// list changed.
void DlgNVBI::CboSize_Click() {
    m_ui->PicNVBI->setDotSize(8 * (m_ui->CboWidth->currentIndex() + 1), 8 * (m_ui->CboHeight->currentIndex() + 1));
}

void DlgNVBI::MnuFileOpen_Click() {
    // Within this method Save is enabled again only after a picture has been loaded, so a
    // cancelled or failed Open leaves it off.
    m_ui->MnuFileSave->setEnabled(false);
    Set_Status(QStringLiteral("Open Bit Image File"));
    // The whole window is disabled while the chooser is open and through the wait after it, and
    // must be enabled again before the early return for an empty path.
    setEnabled(false);
    const QString path = m_choosePicture(this, m_pictureStart);
    m_port.clock().wait(Waits::PictureOpened);
    setEnabled(true);
    if (path.isEmpty())
        return;
    // Remembered before loading, so the next Open starts from this path even when the picture
    // could not be read.
    m_pictureStart = path;
    const LoadedPicture picture = LoadPicture(path, [this](QSize size) { return askFit(size); });
    if (picture.image.isNull()) {
        // The edit area and the enable states stay as after a cancelled Open.
        m_port.prompts().message(QStringLiteral("Open the Bit Image File"), picture.error, Prompts::Icon::Warning);
        return;
    }
    m_ui->PicNVBI->clearImage();
    m_ui->PicNVBI->loadPicture(picture.image);
    {
        // Without the blockers, setting the width would run CboSize_Click with the old height. A
        // 100 × 60 picture loaded while the height list stood at 40 would lose its lower 20 rows
        // before the height was set.
        const QSignalBlocker blockWidth(m_ui->CboWidth);
        const QSignalBlocker blockHeight(m_ui->CboHeight);
        m_ui->CboWidth->setCurrentIndex(SizeIndex(picture.image.width(), MaxWidthBytes * 8));
        m_ui->CboHeight->setCurrentIndex(SizeIndex(picture.image.height(), MaxHeightBytes * 8));
    }
    // Rounds the area up to whole steps of 8: the 100 × 60 picture gets indexes 12 and 7, so 104 ×
    // 64 dots, with white added at the right and bottom.
    CboSize_Click();
    m_ui->MnuFileSave->setEnabled(true);
}

PictureFit DlgNVBI::askFit(QSize picture) {
    // The window's messages are English in either language.
    const QString text =
        QStringLiteral("The picture is %1 × %2 pixels, larger than the largest bit image (%3 × %4 dots).\n\n"
                       "Yes: scale it down to fit, keeping its proportions.\nNo: keep only its top-left part at "
                       "full size.");
    const bool scale = m_port.prompts().askYesNo(
        QStringLiteral("Open the Bit Image File"),
        text.arg(picture.width()).arg(picture.height()).arg(MaxPictureSize.width()).arg(MaxPictureSize.height()),
        Prompts::Icon::Information);
    return scale ? PictureFit::Scale : PictureFit::Crop;
}

void DlgNVBI::MnuFileSave_Click() {
    Set_Status(QStringLiteral("Save the Bit image Data"));
    Prompts& prompts = m_port.prompts();
    const QString appPath = m_port.state().AppPath;
    QString name;
    {
        // The name is copied out before the dialog is destroyed at the end of the block. It is
        // empty unless the dialog accepted a name.
        DlgNVFil dialog(appPath, prompts, this);
        dialog.exec();
        name = dialog.nvbFileName();
    }
    if (name.isEmpty())
        return;
    Set_Status(QStringLiteral("Now Saving Data..."));
    SetBusy(true);
    // Taken with the conversion chosen at this moment, so the file holds the dots and not the
    // colours of the edit area.
    const NvbImage image = m_ui->PicNVBI->bitImage();
    setProgressMaximum(image.width() + 2);
    setProgressValue(0);
    setProgressVisible(true);
    const QString error = SaveNvbFile(NvbFilePath(appPath, name), image, QDateTime::currentDateTime());
    if (!error.isEmpty()) {
        prompts.message(QStringLiteral("Error!!"), error);
        setProgressVisible(false);
        m_port.clock().wait(Waits::PictureOpened);
    } else {
        setProgressValue(progressMaximum());
        m_port.clock().wait(Waits::PictureSaved);
        setProgressVisible(false);
        // Lists the new file and puts the selection back on the first row, so the window is ready
        // for editing again.
        View_NVBIFiles();
    }
    SetBusy(false);
    // The save is over either way; "Now Saving Data..." must not stay on an idle window.
    Set_Status(RestingStatus);
}

// Shows a stored file in the edit area; name is the list entry without its leading blank. The area
// is cleared first, so a file that is not a bit image leaves it white instead of showing the
// previous image.
void DlgNVBI::Draw_NVBIFile(const QString& name) {
    m_ui->PicNVBI->clearImage();
    setProgressValue(0);
    setProgressVisible(true);
    const NvbViewResult result = ReadNvbForView(NvbFilePath(m_port.state().AppPath, name));
    SetBusy(true);
    switch (result.status) {
    case NvbViewResult::Status::NotBitImage:
        m_port.prompts().message(QStringLiteral("File Error!"), QStringLiteral("File is not Bitimage data."),
                                 Prompts::Icon::Warning);
        break;
    case NvbViewResult::Status::Failed:
        m_port.prompts().message(QStringLiteral("Error!"), result.error);
        m_ui->PicNVBI->clearImage();
        break;
    case NvbViewResult::Status::Shown: {
        // showBitImage sets the area's size itself. An unblocked list would first resize the area
        // with one new and one old side.
        const QSignalBlocker blockWidth(m_ui->CboWidth);
        const QSignalBlocker blockHeight(m_ui->CboHeight);
        // Index i stands for 8 × (i + 1) dots, hence the minus one.
        m_ui->CboWidth->setCurrentIndex(result.image.xb - 1);
        m_ui->CboHeight->setCurrentIndex(result.image.yb - 1);
        m_ui->PicNVBI->showBitImage(result.image);
        setProgressMaximum(result.image.width() + 2);
        setProgressValue(progressMaximum());
        m_port.clock().wait(Waits::PictureOpened);
        break;
    }
    }
    setProgressVisible(false);
    SetBusy(false);
}

// Just reports the choice. MnuFileRegist_Click reads the check mark itself when a registration
// starts.
void DlgNVBI::MnuSetPrint_Click() {
    const bool print = m_ui->MnuSetPrint->isChecked();
    Set_Status(print ? QStringLiteral("Print after registering data")
                     : QStringLiteral("No print after registering data"));
}

// With no current item nothing is added, and the refresh below is harmless to repeat.
void DlgNVBI::CmdFileSet_Click() {
    if (const QListWidgetItem* chosen = m_ui->LstNVBIFile->currentItem())
        m_registration.add(chosen->text().mid(1));
    showRegistrationList();
}

// Asks for the selection and not for the current row, because the list can have a current row with
// nothing selected, as when it takes the focus. -1 means no selection, the same value the model
// uses.
int DlgNVBI::selectedRegRow() const {
    const QList<QListWidgetItem*> selected = m_ui->LstRegData->selectedItems();
    return selected.isEmpty() ? -1 : m_ui->LstRegData->row(selected.first());
}

void DlgNVBI::LstRegData_Click() {
    m_registration.select(selectedRegRow());
    // Its signal blocker keeps this refresh from calling this handler again.
    showRegistrationList();
}

// Index 0 is the Up button and moves the entry by -1; the other button moves it by +1.
void DlgNVBI::CmdRUpDw_Click(int index) {
    m_registration.move(index == 0 ? -1 : 1);
    showRegistrationList();
}

void DlgNVBI::CmdRegDel_Click() {
    m_registration.remove();
    showRegistrationList();
}

void DlgNVBI::MnuFileRegist_Click() {
    // FS q replaces every image the printer holds, also those not in the list: asked first, and
    // Enter keeps them.
    if (!m_port.prompts().askOkCancel(
            QStringLiteral("Register to Printer"),
            QStringLiteral(
                "Every NV bit image stored in the printer is replaced by the images of this list. Register them?"),
            Prompts::Icon::Warning, Prompts::DefaultButton::Second))
        return;
    Set_Status(QStringLiteral("Register Bit Image Data"));
    // Returns only when the registration has ended. A close request handled meanwhile sets
    // m_closeAfterRegistration in closeEvent and is carried out below.
    RegisterNVImages(m_port, *this, m_registration.names(), m_ui->MnuSetPrint->isChecked());
    // The flag is reset as it is read, so a later registration does not close the window on
    // account of an old request.
    if (std::exchange(m_closeAfterRegistration, false))
        close();
}

// While the port is busy, the close is noted and refused: RegisterNVImages still uses this window
// as its view. MnuFileRegist_Click closes it after that call has returned.
void DlgNVBI::closeEvent(QCloseEvent* event) {
    if (m_port.operationRunning()) {
        m_closeAfterRegistration = true;
        m_port.requestStop(QStringLiteral("window closed"));
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
