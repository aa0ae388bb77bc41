/*
 * Shows an operation's progress on widgets the window owns. showProgressIn has to run before the
 * bar methods, which use the bar directly; a missing label is skipped.
 */
#include "base/ProgressPanel.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

void ProgressPanel::showProgressIn(QProgressBar& bar, QLabel* label) {
    m_bar = &bar;
    m_label = label;
}

void ProgressPanel::SetBusy(bool busy) {
    // Override cursors stack, so the window's enabled state guards against pushing a second one
    // when SetBusy(true) is repeated.
    if (busy && m_window.isEnabled())
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!busy && !m_window.isEnabled())
        QApplication::restoreOverrideCursor();
    m_window.setEnabled(!busy);
}

void ProgressPanel::showProgressLabel(const QString& text) {
    if (!m_label)
        return;
    m_label->setText(text);
    m_label->show();
}

void ProgressPanel::hideProgressLabel() {
    if (m_label)
        m_label->hide();
}

void ProgressPanel::setProgressValue(int value) {
    // QProgressBar ignores a value beyond its range, so 60 of 50 is cut to 50.
    m_bar->setValue(qMin(value, m_bar->maximum()));
}

void ProgressPanel::setProgressMaximum(int maximum) {
    m_bar->setMaximum(maximum);
}

int ProgressPanel::progressMaximum() const {
    return m_bar->maximum();
}

void ProgressPanel::setProgressVisible(bool visible) {
    m_bar->setVisible(visible);
}
