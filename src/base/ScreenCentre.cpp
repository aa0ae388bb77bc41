/*
 * Centres the window's frame, title bar included, in the part of the screen that panels leave
 * free.
 */
#include "base/ScreenCentre.h"

#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget& window) {
    const QWidget* owner = window.parentWidget();
    const QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}
