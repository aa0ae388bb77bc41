#include "nvimage/DlgNVBI.h"

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/Prompts.h"
#include "base/Waits.h"
#include "link/IFCommon.h"
#include "nvimage/DlgNVFil.h"
#include "nvimage/EditArea.h"
#include "nvimage/NvRegistration.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"
#include "nvimage/Picture.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <memory>
#include <utility>

namespace {

// 15 twips are one pixel at 96 dots per inch.
constexpr int MinWidth = 7000 / 15;
constexpr int MinHeight = 6500 / 15;
constexpr int BaseWidthMargin = 2750 / 15;
constexpr int BaseHeightMargin = 2150 / 15;

// The status of a window that is not busy with anything: the text it opens with.
const QString RestingStatus = QStringLiteral("Register NVBI");

QString sizeText(int dots) {
    return QString::number(dots).rightJustified(4, QLatin1Char(' '));
}

} // namespace

DlgNVBI::DlgNVBI(IFCommon& port, QWidget* parent) : QDialog(parent), m_port(port) {
    m_choosePicture = [](QWidget* owner, const QString& start) {
        return QFileDialog::getOpenFileName(owner, QStringLiteral("Open the Bit Image File"), start, PictureFilter());
    };
    buildWindow();
    buildMenus();

    // Form_Load
    const AppState& state = m_port.state();
    if (!state.SpecialMode) {
        m_mnuEdit->menuAction()->setVisible(false);
        m_picNVBI->setEnabled(false);
    }
    View_NVBIFiles();
    m_lstRegData->clear();
    for (const char* name : {"MnuFileSave", "MnuFileRegist"})
        action(name)->setEnabled(false);
    m_cmdRegDel->setEnabled(false);
    m_cmdRUpDw[0]->setEnabled(false);
    m_cmdRUpDw[1]->setEnabled(false);
    for (int dots = 8; dots <= MaxWidthBytes * 8; dots += 8)
        m_cboWidth->addItem(sizeText(dots));
    for (int dots = 8; dots <= MaxHeightBytes * 8; dots += 8)
        m_cboHeight->addItem(sizeText(dots));
    m_cboWidth->setCurrentIndex(19);
    m_cboHeight->setCurrentIndex(9);
    connect(m_cboWidth, &QComboBox::currentIndexChanged, this, &DlgNVBI::CboSize_Click);
    connect(m_cboHeight, &QComboBox::currentIndexChanged, this, &DlgNVBI::CboSize_Click);
    CboSize_Click();
    m_picNVBI->clearImage();
    m_pictureStart = state.AppPath;
    Set_Status(RestingStatus);
}

void DlgNVBI::buildWindow() {
    setObjectName(QStringLiteral("DlgNVBI"));
    setWindowTitle(QStringLiteral("NV Bit Image Define"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    setSizeGripEnabled(true);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(9.75);
    setFont(font);
    QFont listFont = font;
    listFont.setPointSizeF(12);
    QFont labelFont = font;
    labelFont.setBold(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(new QMenuBar(this));
    auto* central = new QWidget(this);
    layout->addWidget(central, 1);
    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatBar"));
    statusBar->setSizeGripEnabled(false);
    m_statBar = new QLabel(statusBar);
    m_statBar->setObjectName(QStringLiteral("StatBarPanel1"));
    statusBar->addWidget(m_statBar, 1);
    layout->addWidget(statusBar);

    auto makeLabel = [&](int index, const QString& text, QRect geometry) {
        auto* label = new QLabel(text, central);
        label->setObjectName(QStringLiteral("LblNVComment_%1").arg(index));
        label->setFont(labelFont);
        label->setGeometry(geometry);
        return label;
    };
    auto makeButton = [&](const QString& name, const QString& text, QRect geometry) {
        auto* button = new QPushButton(text, central);
        button->setObjectName(name);
        button->setGeometry(geometry);
        button->setAccessibleName(text);
        return button;
    };

    QLabel* lblFiles = makeLabel(0, QStringLiteral("Registered NVBI Files"), {8, 4, 161, 17});
    m_lstNVBIFile = new QListWidget(central);
    m_lstNVBIFile->setObjectName(QStringLiteral("LstNVBIFile"));
    m_lstNVBIFile->setFont(listFont);
    m_lstNVBIFile->setGeometry(8, 22, 161, 118);
    m_lstNVBIFile->setAccessibleName(lblFiles->text());
    lblFiles->setBuddy(m_lstNVBIFile);
    m_cmdFileSet = makeButton(QStringLiteral("CmdFileSet"), QStringLiteral("Add"), {104, 144, 65, 25});

    QLabel* lblReg = makeLabel(1, QStringLiteral("Registeration Data"), {8, 172, 161, 17});
    m_lstRegData = new QListWidget(central);
    m_lstRegData->setObjectName(QStringLiteral("LstRegData"));
    m_lstRegData->setFont(listFont);
    m_lstRegData->setGeometry(8, 190, 161, 104);
    m_lstRegData->setAccessibleName(lblReg->text());
    lblReg->setBuddy(m_lstRegData);
    m_cmdRUpDw[0] = makeButton(QStringLiteral("CmdRUpDw_0"), QStringLiteral("U"), {8, 298, 33, 25});
    m_cmdRUpDw[1] = makeButton(QStringLiteral("CmdRUpDw_1"), QStringLiteral("D"), {45, 298, 33, 25});
    m_cmdRegDel = makeButton(QStringLiteral("CmdRegDel"), QStringLiteral("Del"), {104, 298, 65, 25});
    m_prBarNV = new QProgressBar(central);
    m_prBarNV->setObjectName(QStringLiteral("PrBarNV"));
    m_prBarNV->setGeometry(8, 328, 161, 17);
    m_prBarNV->setTextVisible(false);
    m_prBarNV->hide();

    makeLabel(2, QStringLiteral("Bit Image Size"), {176, 4, 120, 17});
    QLabel* lblWidth = makeLabel(3, QStringLiteral("Width"), {176, 26, 44, 17});
    m_cboWidth = new QComboBox(central);
    m_cboWidth->setObjectName(QStringLiteral("CboWidth"));
    m_cboWidth->setGeometry(222, 22, 65, 25);
    m_cboWidth->setAccessibleName(QStringLiteral("Width"));
    lblWidth->setBuddy(m_cboWidth);
    QLabel* lblHeight = makeLabel(4, QStringLiteral("Height"), {300, 26, 48, 17});
    m_cboHeight = new QComboBox(central);
    m_cboHeight->setObjectName(QStringLiteral("CboHeight"));
    m_cboHeight->setGeometry(350, 22, 65, 25);
    m_cboHeight->setAccessibleName(QStringLiteral("Height"));
    lblHeight->setBuddy(m_cboHeight);
    for (QComboBox* combo : {m_cboWidth, m_cboHeight}) {
        QFont fixed(QStringLiteral("Monospace"));
        fixed.setStyleHint(QFont::TypeWriter);
        fixed.setPointSizeF(9.75);
        combo->setFont(fixed);
    }

    m_picBase = new QFrame(central);
    m_picBase->setObjectName(QStringLiteral("PicBase"));
    m_picBase->setFrameShape(QFrame::Panel);
    m_picBase->setFrameShadow(QFrame::Sunken);
    m_picBase->move(176, 52);
    // A large image scrolls inside the frame area instead of being drawn over its border.
    auto* scroll = new QScrollArea(m_picBase);
    scroll->setObjectName(QStringLiteral("PicBaseScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setBackgroundRole(QPalette::Window);
    auto* baseLayout = new QVBoxLayout(m_picBase);
    baseLayout->setContentsMargins(0, 0, 0, 0);
    baseLayout->addWidget(scroll);
    auto* holder = new QWidget(scroll);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setSizeConstraint(QLayout::SetFixedSize);
    holderLayout->setContentsMargins(8, 8, 8, 8);
    m_picNVBI = new EditArea(holder);
    holderLayout->addWidget(m_picNVBI);
    scroll->setWidget(holder);

    connect(m_lstNVBIFile, &QListWidget::currentRowChanged, this, &DlgNVBI::LstNVBIFile_Click);
    connect(m_cmdFileSet, &QPushButton::clicked, this, &DlgNVBI::CmdFileSet_Click);
    // A selection (a click, the arrow keys, U, D, Del) enables the buttons; the list making its first
    // row current when it takes the focus (after the tenth Add disables Add) selects nothing and must not.
    connect(m_lstRegData, &QListWidget::itemSelectionChanged, this, [this] {
        if (selectedRegRow() >= 0)
            LstRegData_Click();
    });
    connect(m_cmdRUpDw[0], &QPushButton::clicked, this, [this] { CmdRUpDw_Click(0); });
    connect(m_cmdRUpDw[1], &QPushButton::clicked, this, [this] { CmdRUpDw_Click(1); });
    connect(m_cmdRegDel, &QPushButton::clicked, this, &DlgNVBI::CmdRegDel_Click);

    setMinimumSize(MinWidth, MinHeight);
    resize(8385 / 15, 6075 / 15);
}

void DlgNVBI::buildMenus() {
    auto* bar = findChild<QMenuBar*>();
    auto addMenu = [&](const char* name, const QString& text) {
        QMenu* menu = bar->addMenu(text);
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto addAction = [&](QMenu* menu, const char* name, const QString& text, auto handler) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };

    // Of the window, only the menus are translated: the six of its design, and the View menu, which a Japanese
    // user would otherwise meet in English.
    QMenu* file = addMenu("MnuFile", tr("&File"));
    addAction(file, "MnuFileOpen", tr("&Open Bitmap File ..."), &DlgNVBI::MnuFileOpen_Click);
    file->addSeparator();
    addAction(file, "MnuFileSave", tr("&Save Bitmap Data ..."), &DlgNVBI::MnuFileSave_Click);
    file->addSeparator();
    addAction(file, "MnuFileRegist", QStringLiteral("&Register to Printer"), &DlgNVBI::MnuFileRegist_Click);
    file->addSeparator();
    addAction(file, "MnuFileClose", tr("&Close"), &QDialog::reject);

    QMenu* set = addMenu("MnuSet", tr("&Set"));
    QAction* print = addAction(set, "MnuSetPrint", tr("&Print after registering Data"), &DlgNVBI::MnuSetPrint_Click);
    print->setCheckable(true);
    print->setChecked(true);
    set->addSeparator();
    addAction(set, "MnuSetClearBI", QStringLiteral("&Clear Bit image"), [this] { m_picNVBI->clearImage(); });

    // How colours become dots when the image is written; the blue test is the default.
    QMenu* conversion = set->addMenu(QStringLiteral("Con&version"));
    conversion->setObjectName(QStringLiteral("MnuSetConversion"));
    auto* group = new QActionGroup(this);
    const std::pair<const char*, QString> methods[] = {
        {"MnuConvBlue", QStringLiteral("&Blue test")},
        {"MnuConvThreshold", QStringLiteral("&Threshold")},
        {"MnuConvFloyd", QStringLiteral("&Floyd-Steinberg dithering")},
        {"MnuConvAtkinson", QStringLiteral("&Atkinson dithering")},
    };
    for (const auto& [name, text] : methods) {
        QAction* a = addAction(conversion, name, text, &DlgNVBI::applyConversion);
        a->setCheckable(true);
        group->addAction(a);
    }
    action("MnuConvBlue")->setChecked(true);
    auto* levelAction = new QWidgetAction(conversion);
    auto* levelBox = new QWidget(conversion);
    auto* levelLayout = new QHBoxLayout(levelBox);
    levelLayout->setContentsMargins(24, 2, 8, 2);
    auto* levelLabel = new QLabel(QStringLiteral("Threshold level"), levelBox);
    m_level = new QSpinBox(levelBox);
    m_level->setObjectName(QStringLiteral("SpnThresholdLevel"));
    m_level->setRange(1, 255);
    m_level->setValue(128);
    m_level->setAccessibleName(levelLabel->text());
    levelLabel->setBuddy(m_level);
    levelLayout->addWidget(levelLabel);
    levelLayout->addWidget(m_level);
    levelAction->setDefaultWidget(levelBox);
    conversion->addAction(levelAction);
    connect(m_level, &QSpinBox::valueChanged, this, &DlgNVBI::applyConversion);

    m_mnuEdit = addMenu("MnuEdit", QStringLiteral("&Edit"));
    addAction(m_mnuEdit, "MnuEditLine1", QStringLiteral("&Single Frame"), [this] { m_picNVBI->drawFrame(false); });
    addAction(m_mnuEdit, "MnuEditLine2", QStringLiteral("&Double Frame"), [this] { m_picNVBI->drawFrame(true); });

    QMenu* view = addMenu("MnuView", tr("&View"));
    QAction* asPrinted = addAction(view, "MnuViewAsPrinted", tr("Show as &printed"),
                                   [this](bool on) { m_picNVBI->setShowAsPrinted(on); });
    asPrinted->setCheckable(true);
}

QAction* DlgNVBI::action(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void DlgNVBI::applyConversion() {
    ConversionChoice choice;
    if (action("MnuConvThreshold")->isChecked())
        choice = {Conversion::Threshold, m_level->value()};
    else if (action("MnuConvFloyd")->isChecked())
        choice.method = Conversion::FloydSteinberg;
    else if (action("MnuConvAtkinson")->isChecked())
        choice.method = Conversion::Atkinson;
    m_picNVBI->setConversion(choice);
}

void DlgNVBI::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The frame area grows with the window; the left column keeps its size.
    m_picBase->resize(qMax(0, width() - BaseWidthMargin), qMax(0, height() - BaseHeightMargin));
}

void DlgNVBI::showEvent(QShowEvent* event) {
    // Centred on the screen, not on the main window, the first time it shows.
    if (!m_placed) {
        m_placed = true;
        const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen();
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void DlgNVBI::Set_Status(const QString& text) {
    m_statBar->setText(QLatin1Char(' ') + text);
    m_statBar->repaint();
}

void DlgNVBI::View_NVBIFiles() {
    m_lstNVBIFile->clear();
    m_lstNVBIFile->addItem(QStringLiteral(" New File"));
    for (const QString& name : NvbNames(m_port.state().AppPath))
        m_lstNVBIFile->addItem(QLatin1Char(' ') + name);
    m_lstNVBIFile->setCurrentRow(0);
}

void DlgNVBI::setPenEnabled(bool enabled) {
    m_picNVBI->setEnabled(enabled && m_port.state().SpecialMode);
}

void DlgNVBI::applyAddRule() {
    m_cmdFileSet->setEnabled(m_lstNVBIFile->currentRow() > 0 && m_lstRegData->count() < MaxNvImages);
}

void DlgNVBI::LstNVBIFile_Click() {
    const int row = m_lstNVBIFile->currentRow();
    if (row < 0)
        return;
    const bool stored = row > 0;
    applyAddRule();
    action("MnuFileOpen")->setEnabled(!stored);
    action("MnuFileSave")->setEnabled(!stored);
    // The menu itself, not its action: re-enabling the window would otherwise enable the action again.
    m_mnuEdit->setEnabled(!stored);
    setPenEnabled(!stored);
    if (stored)
        Draw_NVBIFile(m_lstNVBIFile->item(row)->text().mid(1));
}

void DlgNVBI::CboSize_Click() {
    m_picNVBI->setDotSize(8 * (m_cboWidth->currentIndex() + 1), 8 * (m_cboHeight->currentIndex() + 1));
}

void DlgNVBI::MnuFileOpen_Click() {
    action("MnuFileSave")->setEnabled(false);
    Set_Status(QStringLiteral("Open Bit Image File"));
    setEnabled(false);
    const QString path = m_choosePicture(this, m_pictureStart);
    m_port.clock().wait(Waits::PictureOpened);
    setEnabled(true);
    if (path.isEmpty())
        return;
    m_pictureStart = path;
    const LoadedPicture picture = LoadPicture(path, [this](QSize size) { return askFit(size); });
    if (picture.image.isNull()) {
        // The edit area and the enable states stay as after a cancelled Open.
        m_port.prompts().message(QStringLiteral("Open the Bit Image File"), picture.error, Prompts::Icon::Warning);
        return;
    }
    m_picNVBI->clearImage();
    m_picNVBI->loadPicture(picture.image);
    {
        const QSignalBlocker blockWidth(m_cboWidth);
        const QSignalBlocker blockHeight(m_cboHeight);
        m_cboWidth->setCurrentIndex(SizeIndex(picture.image.width(), MaxWidthBytes * 8));
        m_cboHeight->setCurrentIndex(SizeIndex(picture.image.height(), MaxHeightBytes * 8));
    }
    CboSize_Click();
    action("MnuFileSave")->setEnabled(true);
}

PictureFit DlgNVBI::askFit(QSize picture) {
    const QString text = tr("The picture is %1 × %2 pixels, larger than the largest bit image (%3 × %4 dots).\n\n"
                            "Yes: scale it down to fit, keeping its proportions.\nNo: keep only its top-left part at "
                            "full size.");
    const bool scale = m_port.prompts().askYesNo(
        tr("Open the Bit Image File"),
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
        DlgNVFil dialog(appPath, prompts, this);
        dialog.exec();
        name = dialog.nvbFileName();
    }
    if (name.isEmpty())
        return;
    Set_Status(QStringLiteral("Now Saving Data..."));
    SetBusy(true);
    const NvbImage image = m_picNVBI->bitImage();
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
        View_NVBIFiles();
    }
    SetBusy(false);
    // The save is over either way; "Now Saving Data..." must not stay on an idle window.
    Set_Status(RestingStatus);
}

void DlgNVBI::Draw_NVBIFile(const QString& name) {
    m_picNVBI->clearImage();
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
        m_picNVBI->clearImage();
        break;
    case NvbViewResult::Status::Shown: {
        const QSignalBlocker blockWidth(m_cboWidth);
        const QSignalBlocker blockHeight(m_cboHeight);
        m_cboWidth->setCurrentIndex(result.image.xb - 1);
        m_cboHeight->setCurrentIndex(result.image.yb - 1);
        m_picNVBI->showBitImage(result.image);
        setProgressMaximum(result.image.width() + 2);
        setProgressValue(progressMaximum());
        m_port.clock().wait(Waits::PictureOpened);
        break;
    }
    }
    setProgressVisible(false);
    SetBusy(false);
}

void DlgNVBI::MnuSetPrint_Click() {
    const bool print = action("MnuSetPrint")->isChecked();
    Set_Status(print ? QStringLiteral("Print after registering data")
                     : QStringLiteral("No print after registering data"));
}

void DlgNVBI::CmdFileSet_Click() {
    if (m_lstNVBIFile->currentRow() <= 0 || m_lstRegData->count() >= MaxNvImages)
        return;
    m_lstRegData->addItem(m_lstNVBIFile->currentItem()->text());
    action("MnuFileRegist")->setEnabled(true);
    applyAddRule();
}

int DlgNVBI::selectedRegRow() const {
    const QList<QListWidgetItem*> selected = m_lstRegData->selectedItems();
    return selected.isEmpty() ? -1 : m_lstRegData->row(selected.first());
}

void DlgNVBI::LstRegData_Click() {
    const int row = selectedRegRow();
    m_cmdRegDel->setEnabled(true);
    const int count = m_lstRegData->count();
    m_cmdRUpDw[0]->setEnabled(count > 1 && row > 0);
    m_cmdRUpDw[1]->setEnabled(count > 1 && row < count - 1);
}

void DlgNVBI::CmdRUpDw_Click(int index) {
    const int from = selectedRegRow();
    const int to = index == 0 ? from - 1 : from + 1;
    if (from < 0 || to < 0 || to >= m_lstRegData->count())
        return;
    QListWidgetItem* item = m_lstRegData->takeItem(from);
    m_lstRegData->insertItem(to, item);
    m_lstRegData->setCurrentRow(to);
    LstRegData_Click();
}

void DlgNVBI::CmdRegDel_Click() {
    const int row = selectedRegRow();
    if (row < 0)
        return;
    std::unique_ptr<QListWidgetItem>(m_lstRegData->takeItem(row)).reset();
    const int count = m_lstRegData->count();
    if (count > 0) {
        m_lstRegData->setCurrentRow(qMin(row, count - 1));
        LstRegData_Click();
    } else {
        m_cmdRegDel->setEnabled(false);
        m_cmdRUpDw[0]->setEnabled(false);
        m_cmdRUpDw[1]->setEnabled(false);
        action("MnuFileRegist")->setEnabled(false);
    }
    applyAddRule();
}

void DlgNVBI::MnuFileRegist_Click() {
    // FS q replaces every image the printer holds, also those not in the list: asked first, and
    // Enter keeps them.
    if (!m_port.prompts().askOkCancel(
            tr("Register to Printer"),
            tr("Every NV bit image stored in the printer is replaced by the images of this list. Register them?"),
            Prompts::Icon::Warning, Prompts::DefaultButton::Second))
        return;
    Set_Status(QStringLiteral("Register Bit Image Data"));
    QStringList names;
    for (int i = 0; i < m_lstRegData->count(); ++i)
        names << m_lstRegData->item(i)->text().mid(1);
    RegisterNVImages(m_port, *this, names, action("MnuSetPrint")->isChecked());
    if (std::exchange(m_closeAfterRegistration, false))
        close();
}

void DlgNVBI::closeEvent(QCloseEvent* event) {
    if (m_port.operationRunning()) {
        m_closeAfterRegistration = true;
        m_port.requestStop(QStringLiteral("window closed"));
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// ---- OperationView

void DlgNVBI::SetBusy(bool busy) {
    if (busy && isEnabled())
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!busy && !isEnabled())
        QApplication::restoreOverrideCursor();
    setEnabled(!busy);
}

void DlgNVBI::setProgressValue(int value) {
    m_prBarNV->setValue(value);
}

void DlgNVBI::setProgressMaximum(int maximum) {
    m_prBarNV->setMaximum(maximum);
}

int DlgNVBI::progressMaximum() const {
    return m_prBarNV->maximum();
}

void DlgNVBI::setProgressVisible(bool visible) {
    m_prBarNV->setVisible(visible);
}
