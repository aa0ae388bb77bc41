#pragma once

#include "FindChild.h"
#include "RecordingClock.h"
#include "ScriptedPrompts.h"
#include "WorkFolder.h"

#include "app/Application.h"
#include "app/Main.h"

#include <QAction>
#include <QComboBox>
#include <QStringList>

// A font family that makes the Japanese interface available.
inline const QString JapaneseFamily = QStringLiteral("Noto Serif CJK JP");

// The main window started on a work folder as the program starts it, without ending the process.
struct Started {
    ScriptedPrompts prompts;
    RecordingClock clock;
    Main window{prompts, clock};
    Application application{window, prompts, clock};
    bool ended = false;
    bool loaded = false;

    // Runs against the simulated printer take RealTime::Replies: they wait for its replies in real time.
    Started(const WorkFolder& folder, bool specialMode = false, QStringList fonts = {},
            RealTime realTime = RealTime::None)
        : clock(realTime) {
        window.setEndProcess([this] { ended = true; });
        loaded = application.Form_Load({specialMode, folder.path(), fonts, false});
    }
    QAction* action(const char* name) { return child<QAction>(&window, name); }
    QComboBox* list(int code) { return window.pages().list(code); }
    QComboBox* combo(const char* name) { return child<QComboBox>(&window, name); }
    QStringList messages() { return window.log().messages(); }
};
