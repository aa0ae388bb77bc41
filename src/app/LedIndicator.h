/*
 * Declares a widget whose own state is one colour, red until setColor is called, drawn by
 * paintEvent.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A round indicator lamp.
class LedIndicator : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setColor(const QColor& color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::red;
};
