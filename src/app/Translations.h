#pragma once

#include <QString>
#include <QTranslator>

// The interface language through Qt's translation system: the tool's own texts (translations/vrk740_<lang>.ts,
// built into the program) and Qt's own (qtbase_<lang>.qm, the buttons of message boxes and file dialogs).
// English is the source language and needs neither.
class Translations {
public:
    Translations() = default;
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;
    ~Translations();

    // Installs the translators of the language ("ja") on the application, or removes them for "en".
    // Returns false when the program holds no translation of its own for the language.
    bool use(const QString& language);
    QString language() const { return m_language; }

private:
    void removeAll();

    QTranslator m_tool;
    QTranslator m_qt;
    QString m_language = QStringLiteral("en");
};
