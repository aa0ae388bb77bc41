#pragma once

#include <QString>
#include <QtGlobal>

struct AppOptions {
    bool CheckPrinterID = false;
    bool BeforeRegMsg = true;
    bool AutoRegistration = false;
    bool Japanese = false; // the interface is Japanese: its controls take the Japanese font
    quint8 BaseModel = 0;
    // The interface language's code (InterfaceLanguages): "ja" exactly while Japanese is set.
    QString Language = QStringLiteral("en");
};
