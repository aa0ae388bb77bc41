#pragma once

#include "base/OperationView.h"

#include <QList>
#include <QStringList>

// Records every call an operation makes on its view, in order, so a test can check what was shown.
class RecordingView : public OperationView {
public:
    void SetBusy(bool busy) override { busyCalls << busy; }
    void showProgressLabel(const QString& text) override { labels << text; }
    void setProgressValue(int value) override { values << value; }
    void setProgressVisible(bool visible) override { visibleCalls << visible; }
    void setTestMenuEnabled(bool enabled) override { testMenu << enabled; }
    void showCustomizationData() override { ++shown; }
    void showWaitingForReply(bool waiting) override { waitingCalls << waiting; }

    QList<bool> busyCalls;
    QStringList labels;
    QList<int> values;
    QList<bool> visibleCalls;
    QList<bool> testMenu;
    QList<bool> waitingCalls; // the printer was slow to answer, then not any more
    int shown = 0;            // times the item pages were asked to show the table
};
