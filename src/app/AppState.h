#pragma once

#include "app/AppOptions.h"
#include "customization/CustomizationData.h"
#include "link/InterfaceSettings.h"
#include "link/PortFlags.h"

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
    PortFlags port;
};
