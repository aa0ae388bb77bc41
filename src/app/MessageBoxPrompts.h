/*
 * Declares the message-box form of the prompts, whose state is the parent window, the box now open
 * and whether prompting has been dismissed. A new parent applies from the next box on.
 */
#pragma once

#include "base/Prompts.h"

#include <QMessageBox>
#include <QPointer>

// Questions and messages as modal message boxes over the given window.
class MessageBoxPrompts : public Prompts {
public:
    explicit MessageBoxPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& title, const QString& text, Icon icon = Icon::None) override;
    bool askOkCancel(const QString& title, const QString& text, Icon icon = Icon::None,
                     DefaultButton button = DefaultButton::First) override;
    bool askYesNo(const QString& title, const QString& text, Icon icon = Icon::None,
                  DefaultButton button = DefaultButton::First) override;
    void dismiss() override;

private:
    int run(const QString& title, const QString& text, Icon icon, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    QWidget* m_parent;
    // Turns null by itself when the box is destroyed at the end of run().
    QPointer<QMessageBox> m_open;
    // Never reset: a dismissal lasts for the object's life.
    bool m_dismissed = false;
};
