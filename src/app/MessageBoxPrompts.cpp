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

int run(QWidget* parent, const QString& title, const QString& text, Prompts::Icon icon,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    QMessageBox box(boxIcon(icon), title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

void MessageBoxPrompts::message(const QString& title, const QString& text, Icon icon) {
    run(m_parent, title, text, icon, QMessageBox::Ok);
}

bool MessageBoxPrompts::askOkCancel(const QString& title, const QString& text, Icon icon, DefaultButton button) {
    return run(m_parent, title, text, icon, QMessageBox::Ok | QMessageBox::Cancel,
               button == DefaultButton::Second ? QMessageBox::Cancel : QMessageBox::Ok) == QMessageBox::Ok;
}

bool MessageBoxPrompts::askYesNo(const QString& title, const QString& text, Icon icon, DefaultButton button) {
    return run(m_parent, title, text, icon, QMessageBox::Yes | QMessageBox::No,
               button == DefaultButton::Second ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}
