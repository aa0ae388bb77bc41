/*
 * Paints the lamp as an outlined ellipse filled with its current colour.
 */
#include "app/LedIndicator.h"

#include <QPainter>

void LedIndicator::setColor(const QColor& color) {
    m_color = color;
    update();
}

void LedIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(m_color);
    // The inset keeps the outline inside the widget.
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}
