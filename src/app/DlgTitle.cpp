#include "app/DlgTitle.h"

#include "app/DataFolders.h"
#include "app/ProgramIcon.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "base/Header.h"
#include "base/ScreenCentre.h"
#include "base/Waits.h"
#include "ui_DlgTitle.h"

namespace {

// Point sizes with a fraction, which a form cannot hold.
void setFontSize(QWidget* widget, double points, bool bold, bool italic) {
    QFont font = widget->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    widget->setFont(font);
}

} // namespace

DlgTitle::DlgTitle(AppState& state, Clock& clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), m_ui(std::make_unique<Ui::DlgTitle>()), m_state(state),
      m_clock(clock) {
    m_ui->setupUi(this);
    setFontSize(m_ui->LblTitle, 21.75, true, true);
    setFontSize(m_ui->LblVersion, 21.75, true, true);
    setFontSize(m_ui->LblCopyright, 12, false, true);
    setFontSize(m_ui->LblPackage, 9, false, false);
    setFontSize(m_ui->LblPrgDate, 9, false, false);
    m_ui->ImgLogo->setPixmap(ProgramIcon(80));
    m_ui->LblVersion->setText(QStringLiteral("Version ") + Version::text());
    // The package's own numbering (1.2), beside the version the window has always shown (1.02).
    m_ui->LblPackage->setText(QStringLiteral("Package ") + Version::packageText());
    connect(m_ui->CmdClose, &QPushButton::clicked, this, &DlgTitle::CmdClose_Click);

    // The timer only lets the window show first; the clock takes the time, so a test's clock skips it.
    m_tmrTitle.setSingleShot(true);
    connect(&m_tmrTitle, &QTimer::timeout, this, &DlgTitle::TmrTitle_Timer);
    if (m_state.Initializing) {
        m_ui->CmdClose->hide();
        m_tmrTitle.start();
    }
    CentreOnScreen(*this);
}

DlgTitle::~DlgTitle() = default;

void DlgTitle::TmrTitle_Timer() {
    m_tmrTitle.stop();
    m_clock.wait(Waits::TitleFirst);
    int r = CheckDataFolder(m_state.AppPath, QStringLiteral("NVBI"));
    if (r == 0)
        r = CheckDataFolder(m_state.AppPath, QStringLiteral("CMDDATA"));
    m_clock.wait(Waits::TitleFolder);
    // The start-up work reads the settings once this window has closed.
    m_ui->LblCopyright->setText(QStringLiteral("Loading INI File... "));
    m_clock.wait(Waits::TitleStep);
    m_ui->LblCopyright->setText(QStringLiteral("Written by the VR-K740 tool developers"));
    m_clock.wait(Waits::TitleStep);
    m_ui->LblCopyright->setText(QStringLiteral("End of Initialization "));
    m_clock.wait(Waits::TitleStep);
    m_state.SystemError = r != 0 ? 1 : 0;
    accept();
}

void DlgTitle::reject() {
    if (!m_ui->CmdClose->isHidden())
        QDialog::reject();
}

void DlgTitle::CmdClose_Click() {
    accept();
}
