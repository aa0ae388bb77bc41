#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

Translations::~Translations() {
    removeAll();
}

void Translations::removeAll() {
    QCoreApplication::removeTranslator(&m_tool);
    QCoreApplication::removeTranslator(&m_qt);
}

bool Translations::use(const QString& language) {
    removeAll();
    m_language = QStringLiteral("en");
    if (language == QLatin1String("en"))
        return true;
    // The tool's translations are built into the program (CMake, qt_add_translations).
    if (!m_tool.load(QStringLiteral(":/i18n/vrk740_") + language))
        return false;
    QCoreApplication::installTranslator(&m_tool);
    // Qt's own come with Qt; without them its buttons stay English, which is no reason to refuse the language.
    if (m_qt.load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qt);
    m_language = language;
    return true;
}
