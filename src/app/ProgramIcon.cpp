/*
 * Paints the picture in code on a 64 by 64 grid, back to front, and scales it to the size asked
 * for.
 */
#include "app/ProgramIcon.h"

#include <QPainter>

QPixmap ProgramIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 0.5, so the slip's 28 units become 14 pixels.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(Qt::white); // the slip
    p.drawRect(18, 6, 28, 26);
    p.setPen(QPen(QColor(120, 120, 120), 1.5));
    for (int y = 12; y <= 26; y += 5)
        p.drawLine(22, y, 42, y);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(70, 90, 140)); // the body
    // Drawn after the slip, hiding its lowest part.
    p.drawRoundedRect(6, 28, 52, 28, 5, 5);
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(14, 30, 36, 4);
    p.setBrush(QColor(0, 220, 0)); // the lamp
    p.drawEllipse(QPointF(48, 46), 3.5, 3.5);
    return pixmap;
}
