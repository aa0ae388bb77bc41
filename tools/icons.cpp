// vrk740-icons DIR SIZE...: the program's picture as DIR/<SIZE>x<SIZE>/vrk740-customizer.png for each
// size, the icon theme's pixel sizes beside the scalable drawing. Drawn by the same code as the window's.
#include "app/ProgramIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        std::fputs("Usage: vrk740-icons DIR SIZE...\n", stderr);
        return 2;
    }
    for (const QString& text : arguments.mid(1)) {
        bool ok = false;
        const int size = text.toInt(&ok);
        const QString folder = arguments[0] + QStringLiteral("/%1x%1").arg(size);
        if (!ok || size < 16 || size > 1024 || !QDir().mkpath(folder) ||
            !ProgramIcon(size).save(folder + QStringLiteral("/vrk740-customizer.png"), "PNG")) {
            std::fprintf(stderr, "vrk740-icons: cannot write the %s picture in %s\n", qPrintable(text),
                         qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
