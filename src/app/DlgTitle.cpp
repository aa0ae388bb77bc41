#include "app/DlgTitle.h"

#include "app/DataFolders.h"
#include "app/ProgramIcon.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "base/Header.h"
#include "base/Waits.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect geometry, QColor color, double points,
                 bool bold, bool italic, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    label->setFont(font);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

DlgTitle::DlgTitle(AppState& state, Clock& clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), m_state(state), m_clock(clock) {
    setObjectName(QStringLiteral("DlgTitle"));
    setWindowTitle(QStringLiteral("Customization for VR-K740"));
    setFixedSize(499, 119);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(palette);
    setFont(QFont(QStringLiteral("Times New Roman")));

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("ImgLogo"));
    logo->setGeometry(8, 8, 71, 80);
    logo->setFrameStyle(QFrame::Box | QFrame::Plain);
    logo->setScaledContents(true);
    logo->setPixmap(ProgramIcon(80));

    addLabel(this, "LblTitle", QStringLiteral("Customization for VR-K740"), {96, 16, 393, 41}, Qt::red, 21.75, true,
             true, Qt::AlignLeft | Qt::AlignVCenter);
    addLabel(this, "LblVersion", QStringLiteral("Version ") + Version::text(), {144, 56, 225, 33}, Qt::blue, 21.75,
             true, true, Qt::AlignCenter);
    m_lblCopyright = addLabel(this, "LblCopyright", QStringLiteral("Copyright (C) The VR-K740 tool developers"),
                              {128, 96, 369, 17}, Qt::black, 12, false, true, Qt::AlignRight | Qt::AlignVCenter);
    // The package's own numbering (1.2), beside the version the window has always shown (1.02).
    addLabel(this, "LblPackage", QStringLiteral("Package ") + Version::packageText(), {8, 88, 129, 15}, Qt::black, 9,
             false, false, Qt::AlignLeft | Qt::AlignVCenter);
    addLabel(this, "LblPrgDate", QStringLiteral("May.12.2005 Revised"), {8, 104, 129, 17}, Qt::black, 9, false, false,
             Qt::AlignLeft | Qt::AlignVCenter);

    m_cmdClose = new QPushButton(QStringLiteral("Close"), this);
    m_cmdClose->setObjectName(QStringLiteral("CmdClose"));
    m_cmdClose->setGeometry(424, 56, 65, 33);
    m_cmdClose->setDefault(true);
    connect(m_cmdClose, &QPushButton::clicked, this, &DlgTitle::CmdClose_Click);

    // The timer only lets the window show first; the clock takes the time, so a test's clock skips it.
    m_tmrTitle.setSingleShot(true);
    connect(&m_tmrTitle, &QTimer::timeout, this, &DlgTitle::TmrTitle_Timer);
    if (m_state.Initializing) {
        m_cmdClose->hide();
        m_tmrTitle.start();
    }
}

void DlgTitle::TmrTitle_Timer() {
    m_tmrTitle.stop();
    m_clock.wait(Waits::TitleFirst);
    int r = CheckDataFolder(m_state.AppPath, QStringLiteral("NVBI"));
    if (r == 0)
        r = CheckDataFolder(m_state.AppPath, QStringLiteral("CMDDATA"));
    m_clock.wait(Waits::TitleFolder);
    // The start-up work reads the settings once this window has closed.
    m_lblCopyright->setText(QStringLiteral("Loading INI File... "));
    m_clock.wait(Waits::TitleStep);
    m_lblCopyright->setText(QStringLiteral("Written by the VR-K740 tool developers"));
    m_clock.wait(Waits::TitleStep);
    m_lblCopyright->setText(QStringLiteral("End of Initialization "));
    m_clock.wait(Waits::TitleStep);
    m_state.SystemError = r != 0 ? 1 : 0;
    accept();
}

void DlgTitle::reject() {
    if (!m_cmdClose->isHidden())
        QDialog::reject();
}

void DlgTitle::CmdClose_Click() {
    accept();
}
