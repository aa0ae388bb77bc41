/*
 * Shows every message and question through run(), which opens one modal box and returns the button
 * that closed it. The question methods turn that button into a bool, true only for OK or Yes.
 * dismiss() closes the box on screen and sets a flag that makes each later call answer Cancel
 * unseen.
 */
#include "app/MessageBoxPrompts.h"

#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(Prompts::Icon icon) {
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Critical:
        return QMessageBox::Critical;
    case Prompts::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int MessageBoxPrompts::run(const QString& title, const QString& text, Icon icon, QMessageBox::StandardButtons buttons,
                           QMessageBox::StandardButton defaultButton) {
    // Cancel is neither OK nor Yes, so after a dismissal both questions answer false, even the
    // Yes/No one that has no Cancel button.
    if (m_dismissed)
        return QMessageBox::Cancel;
    QMessageBox box(boxIcon(icon), title, text, buttons, m_parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // Lets dismiss(), called from an event served inside exec(), reach this box on the stack.
    m_open = &box;
    return box.exec();
}

void MessageBoxPrompts::dismiss() {
    m_dismissed = true;
    if (m_open)
        m_open->done(QMessageBox::Cancel);
}

void MessageBoxPrompts::message(const QString& title, const QString& text, Icon icon) {
    run(title, text, icon, QMessageBox::Ok);
}

bool MessageBoxPrompts::askOkCancel(const QString& title, const QString& text, Icon icon, DefaultButton button) {
    return run(title, text, icon, QMessageBox::Ok | QMessageBox::Cancel,
               button == DefaultButton::Second ? QMessageBox::Cancel : QMessageBox::Ok) == QMessageBox::Ok;
}

bool MessageBoxPrompts::askYesNo(const QString& title, const QString& text, Icon icon, DefaultButton button) {
    return run(title, text, icon, QMessageBox::Yes | QMessageBox::No,
               button == DefaultButton::Second ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}
