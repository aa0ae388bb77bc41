#include "app/Main.h"
#include "app/MessageBoxPrompts.h"
#include "base/UnixSignals.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>

int main(int argc, char* argv[]) {
    IgnoreFileSizeSignal();
    // The command line as the user gave it: QApplication takes its own options (-style, -platform)
    // out of argv, and "-style fusion -Admin" is not the command line "-Admin".
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QApplication app(argc, argv);
    MessageBoxPrompts prompts;
    Main window(prompts);
    prompts.setParent(&window);
    UnixSignals unixSignals;
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &window, &Main::close);

    const StartOptions options{arguments, QDir::currentPath(), QFontDatabase::families(), true};
    if (!window.Form_Load(options))
        return 0;
    return app.exec();
}
