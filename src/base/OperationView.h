#pragma once

#include <QString>

// What a long operation shows while it runs: the busy state, the progress label and bar, the test
// menu and the item pages. The main window draws them; where nothing is drawn (the command-line
// tool) the defaults do nothing but keep the bar's maximum, which the operations read back.
class OperationView {
public:
    virtual ~OperationView() = default;

    virtual void SetBusy(bool busy) { (void)busy; }
    virtual void showProgressLabel(const QString& text) { (void)text; }
    virtual void hideProgressLabel() {}
    virtual void setProgressValue(int value) { (void)value; }
    virtual void setProgressMaximum(int maximum) { m_maximum = maximum; }
    virtual int progressMaximum() const { return m_maximum; }
    virtual void setProgressVisible(bool visible) { (void)visible; }
    virtual void setTestMenuEnabled(bool enabled) { (void)enabled; }
    // The printer is slower to answer than usual, and the operation waits for it.
    virtual void showWaitingForReply(bool waiting) { (void)waiting; }
    // The item table changed and the pages must show it.
    virtual void showCustomizationData() {}

protected:
    int m_maximum = 50;
};
