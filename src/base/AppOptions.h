#pragma once

#include <QtGlobal>

struct AppOptions {
    bool CheckPrinterID = false;
    bool BeforeRegMsg = true;
    bool AutoRegistration = false;
    bool Japanese = false;
    quint8 BaseModel = 0;
};
