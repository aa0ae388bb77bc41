#pragma once

#include "base/AppOptions.h"
#include "base/CustomizationData.h"
#include "base/InterfaceSettings.h"

#include <QString>

// Everything the program keeps for the whole run. One is made at start and handed to whoever needs it.
struct AppState {
    QString AppPath;
    bool SpecialMode = false;
    bool Initializing = true;
    quint8 SystemError = 0;
    quint8 JapaneseFontKind = 0;
    QString EnglishFontName;
    QString SelectedFontName;
    QString CommandFileName;

    CustomizationData customization{};
    InterfaceSettings interface;
    AppOptions options;
};
