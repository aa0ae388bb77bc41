// vrk740-screenshots OUTPUT_DIR: pictures of the main window (each page, English and Japanese),
// the title window, the interface window and the command data file window in both roles, taken off screen.
#include "app/DlgTitle.h"
#include "app/Main.h"
#include "base/AppState.h"
#include "base/Prompts.h"
#include "customization/ItemPages.h"
#include "files/DlgFile.h"
#include "files/DlgIF.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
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

    SilentPrompts prompts;
    Main window(prompts);
    window.setEndProcess([] {});
    if (!window.Form_Load({{}, work.path(), QFontDatabase::families(), false}))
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
            DlgFile file(role, window.state(), window.log(), prompts, window, window.pages().controls(), &window);
            file.show();
            ok &= save(file, QStringLiteral("%1/file-%2-%3.png")
                                 .arg(out, role == FileDialogRole::Load ? QLatin1String("load") : QLatin1String("save"),
                                      QLatin1String(language)));
        }
    }

    DlgTitle title(
        window.state(), [] {}, &window);
    title.show();
    ok &= save(title, out + QStringLiteral("/title.png"));
    return ok ? 0 : 1;
}
