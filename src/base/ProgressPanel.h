#pragma once

#include "base/OperationView.h"

class QLabel;
class QProgressBar;
class QWidget;

// How a window shows a long operation: the hourglass pointer over the window, which takes no input
// meanwhile, and the progress bar of its form, with the progress label where the window has one.
class ProgressPanel : public OperationView {
public:
    explicit ProgressPanel(QWidget* window) : m_window(*window) {}

    // The bar and the label of the window's form, once it is set up.
    void showProgressIn(QProgressBar& bar, QLabel* label = nullptr);

    void SetBusy(bool busy) override;
    void showProgressLabel(const QString& text) override;
    void hideProgressLabel() override;
    // A value above the maximum shows the bar full.
    void setProgressValue(int value) override;
    void setProgressMaximum(int maximum) override;
    int progressMaximum() const override;
    void setProgressVisible(bool visible) override;

private:
    QWidget& m_window;
    QProgressBar* m_bar = nullptr;
    QLabel* m_label = nullptr;
};
