// vrk740-screenshots OUTPUT_DIR: pictures of the main window (each page, English and Japanese),
// the title window, the interface window, the command data file window in both roles, the NV bit image
// window (also in special mode with a double frame) and a message box (English and Japanese), taken off screen.
#include "app/Application.h"
#include "app/DlgTitle.h"
#include "app/Main.h"
#include "base/AppState.h"
#include "base/EventLoopClock.h"
#include "base/Prompts.h"
#include "customization/ItemPages.h"
#include "files/DlgFile.h"
#include "link/DlgIF.h"
#include "nvimage/DlgNVBI.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

class SilentPrompts : public Prompts {
public:
    void message(const QString& title, const QString& text, Icon) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
    bool askOkCancel(const QString&, const QString&, Icon, DefaultButton) override { return true; }
    bool askYesNo(const QString&, const QString&, Icon, DefaultButton) override { return true; }
};

bool save(QWidget& widget, const QString& path) {
    widget.repaint();
    QCoreApplication::processEvents();
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

// A colour picture to open in the NV bit image window.
QString makeLogoPicture(const QString& folder) {
    QImage picture(200, 96, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(30, 90, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(8, 8, 80, 80);
    painter.setBrush(QColor(230, 160, 20));
    painter.drawEllipse(40, 24, 48, 48);
    painter.setPen(QColor(20, 20, 120));
    QFont font = painter.font();
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(96, 8, 104, 80), Qt::AlignCenter, QStringLiteral("CAFE"));
    painter.end();
    const QString path = folder + QStringLiteral("/logo.png");
    picture.save(path);
    return path;
}

// The window with a picture opened and two stored files in the registration list.
void prepareNvWindow(DlgNVBI& dialog, const QString& picture) {
    dialog.setPictureChooser([picture](QWidget*, const QString&) { return picture; });
    dialog.MnuFileOpen_Click();
    auto* files = dialog.findChild<QListWidget*>(QStringLiteral("LstNVBIFile"));
    for (int row = 1; row <= 2 && row < files->count(); ++row) {
        files->setCurrentRow(row);
        dialog.LstNVBIFile_Click();
        dialog.CmdFileSet_Click();
    }
    // Back to the new picture, as a user who has just opened it sees the window.
    files->setCurrentRow(0);
    dialog.LstNVBIFile_Click();
    dialog.MnuFileOpen_Click();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(out);

    QTemporaryDir work;
    for (const char* folder : {"NVBI", "CmdData"}) {
        QDir(work.path()).mkpath(QString::fromLatin1(folder));
        QFile marker(work.path() + QLatin1Char('/') + QString::fromLatin1(folder) + QStringLiteral("/Dummy"));
        marker.open(QIODevice::WriteOnly);
    }
    // A few data files for the file window's list.
    for (const char* name : {"my-Data_1", "SHOP_2", "Winter-Menu"}) {
        QFile data(work.path() + QStringLiteral("/CmdData/") + QString::fromLatin1(name) + QStringLiteral(".K74"));
        if (data.open(QIODevice::WriteOnly))
            data.write("VRK740TL  01.Jan.2026  10:00:00\r\n");
    }
    // A few stored logos for the NV bit image window's lists.
    for (const char* name : {"LOGO1", "SHOP", "XMAS"}) {
        NvbImage image = NvbImage::blank(10, 5);
        for (int i = 0; i < 40; ++i)
            image.setDot(i, i);
        SaveNvbFile(NvbFilePath(work.path(), QString::fromLatin1(name)), image, QDateTime::currentDateTime());
    }
    const QString picture = makeLogoPicture(work.path());

    SilentPrompts prompts;
    EventLoopClock clock;
    Main window(prompts, clock);
    Application application(window, prompts, clock);
    window.setEndProcess([] {});
    if (!application.Form_Load({{}, work.path(), QFontDatabase::families(), false}))
        return 1;

    bool ok = true;
    auto* pages = window.findChild<QComboBox*>(QStringLiteral("CboItems"));
    const char* const names[] = {"soft-control", "mechanical", "interface"};
    for (const char* language : {"en", "ja"}) {
        if (QLatin1String(language) == QLatin1String("ja")) {
            QAction* japanese = window.findChild<QAction*>(QStringLiteral("MnuViewJapanese"));
            if (!japanese->isEnabled()) {
                std::fprintf(stderr, "No Japanese font installed: Japanese pictures skipped.\n");
                break;
            }
            japanese->trigger();
        }
        for (int page = 0; page < 3; ++page) {
            pages->setCurrentIndex(page);
            ok &=
                save(window,
                     QStringLiteral("%1/main-%2-%3.png").arg(out, QLatin1String(language), QLatin1String(names[page])));
        }
        DlgIF dialog(window.state(), &window);
        dialog.show();
        ok &= save(dialog, QStringLiteral("%1/interface-%2.png").arg(out, QLatin1String(language)));

        window.state().CommandFileName = QStringLiteral("SHOP_2");
        window.state().options.AutoRegistration = true;
        for (const FileDialogRole role : {FileDialogRole::Load, FileDialogRole::Save}) {
            DlgFile file(role, window.state(), window.log(), prompts, clock, window, window.pages().controls(),
                         &window);
            file.show();
            ok &= save(file, QStringLiteral("%1/file-%2-%3.png")
                                 .arg(out, role == FileDialogRole::Load ? QLatin1String("load") : QLatin1String("save"),
                                      QLatin1String(language)));
        }

        DlgNVBI nvWindow(window.port(), &window);
        nvWindow.show();
        prepareNvWindow(nvWindow, picture);
        ok &= save(nvWindow, QStringLiteral("%1/nvbi-%2.png").arg(out, QLatin1String(language)));

        // The question before a registration as the tool's message boxes ask it: Qt's buttons in the language.
        QMessageBox question(QMessageBox::NoIcon, QCoreApplication::translate("Registration", "Registration"),
                             QCoreApplication::translate("Registration", "Start the registration."),
                             QMessageBox::Ok | QMessageBox::Cancel, &window);
        question.show();
        ok &= save(question, QStringLiteral("%1/messagebox-%2.png").arg(out, QLatin1String(language)));
    }

    DlgTitle title(window.state(), clock, &window);
    title.show();
    ok &= save(title, out + QStringLiteral("/title.png"));

    // Special mode, in English: the pen and the frames of the Edit menu, here a double frame.
    window.findChild<QAction*>(QStringLiteral("MnuViewEnglish"))->trigger();
    window.state().SpecialMode = true;
    DlgNVBI nvWindow(window.port(), &window);
    nvWindow.show();
    prepareNvWindow(nvWindow, picture);
    nvWindow.findChild<QAction*>(QStringLiteral("MnuEditLine2"))->trigger();
    ok &= save(nvWindow, out + QStringLiteral("/nvbi-admin.png"));
    return ok ? 0 : 1;
}
