#include "app/Main.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/MessageBoxPrompts.h"
#include "base/EventLoopClock.h"
#include "base/LogFile.h"
#include "base/UnixSignals.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>

int main(int argc, char* argv[]) {
    IgnoreWriteSignals();
    // Decided before QApplication takes its own options out of argv.
    const bool specialMode = IsSpecialModeCommandLine(argc, argv);
    QApplication app(argc, argv);
    // Ties the window to its menu entry and metadata (the desktop shows their icon and name for it).
    QGuiApplication::setDesktopFileName(QStringLiteral(VRK_APP_ID));
    MessageBoxPrompts prompts;
    EventLoopClock clock;
    Main window(prompts, clock);
    Application application(window, prompts, clock);
    prompts.setParent(&window);
    LogFile logFile(QStringLiteral("vrk740-customizer"));
    logFile.follow(window.log());
    UnixSignals unixSignals;
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &window, &Main::closeOnSignal);

    const StartOptions options{specialMode, QDir::currentPath(), QFontDatabase::families(), true};
    if (!application.Form_Load(options))
        return 0;
    return app.exec();
}
