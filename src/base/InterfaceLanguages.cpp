/*
 * Finds the languages by listing the translation files in the program's resources, and converts
 * between codes and English names. LanguageOfName() compares against the names LanguageName()
 * makes, so a name written by one is read back by the other.
 */
#include "base/InterfaceLanguages.h"

#include <QDir>
#include <QLocale>

QStringList InterfaceLanguages() {
    QStringList codes{QStringLiteral("en")};
    const QString prefix = QStringLiteral("vrk740_");
    const QString suffix = QStringLiteral(".qm");
    for (const QString& file :
         QDir(QStringLiteral(":/i18n")).entryList({prefix + QLatin1Char('*') + suffix}, QDir::Files, QDir::Name)) {
        // "vrk740_pt_BR.qm" loses its 7 leading and 3 trailing characters and leaves "pt_BR".
        const QString code = file.mid(prefix.size()).chopped(suffix.size());
        // English is already first in the list and must not appear twice.
        if (!codes.contains(code))
            codes << code;
    }
    return codes;
}

QString LanguageName(const QString& code) {
    const QLocale locale(code);
    QString name = QLocale::languageToString(locale.language());
    // A language spoken differently by country (pt_BR beside pt) names the country.
    if (code.contains(QLatin1Char('_')))
        name += QStringLiteral(" (") + QLocale::territoryToString(locale.territory()) + QLatin1Char(')');
    return name;
}

QString LanguageOfName(const QString& name) {
    for (const QString& code : InterfaceLanguages())
        if (LanguageName(code).compare(name, Qt::CaseInsensitive) == 0)
            return code;
    return {};
}
