/*
 * Keeps the picture being edited in m_image and paints it pixel for pixel, so mouse positions are
 * image positions. Loading, drawing and resizing change m_image and then call changed(), which
 * drops the converted copy and asks for a repaint. The colours stay in m_image whatever conversion
 * is set; bitImage makes the dots on request.
 */
#include "nvimage/EditArea.h"

#include <QMouseEvent>
#include <QPainter>

EditArea::EditArea(QWidget* parent) : QWidget(parent), m_image(160, 80, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("PicNVBI"));
    setAccessibleName(QStringLiteral("Bit image"));
    m_image.fill(Qt::white);
    setFixedSize(m_image.size());
}

void EditArea::setDotSize(int width, int height) {
    if (m_image.size() == QSize(width, height))
        return;
    QImage sized(width, height, QImage::Format_RGB32);
    sized.fill(Qt::white);
    QPainter painter(&sized);
    // Drawn at the top left onto white: a smaller size crops, a larger one shows white at the
    // right and bottom.
    painter.drawImage(0, 0, m_image);
    painter.end();
    m_image = sized;
    setFixedSize(width, height);
    changed();
}

void EditArea::clearImage() {
    m_image.fill(Qt::white);
    changed();
}

void EditArea::loadPicture(const QImage& picture) {
    m_image = picture.convertToFormat(QImage::Format_RGB32);
    setFixedSize(m_image.size());
    changed();
}

void EditArea::showBitImage(const NvbImage& image) {
    m_image = ToPicture(image);
    setFixedSize(m_image.size());
    changed();
}

NvbImage EditArea::bitImage() const {
    // Integer division: a width of 100 gives 12, leaving out the last four columns, so sizes
    // should be multiples of 8.
    return ToNvbImage(m_image, m_image.width() / 8, m_image.height() / 8, m_conversion);
}

void EditArea::outline(int from, int right, int bottom) {
    const QRgb black = qRgb(0, 0, 0);
    for (int x = from; x <= right; ++x) {
        m_image.setPixel(x, from, black);
        m_image.setPixel(x, bottom, black);
    }
    for (int y = from; y <= bottom; ++y) {
        m_image.setPixel(from, y, black);
        m_image.setPixel(right, y, black);
    }
}

void EditArea::drawFrame(bool twice) {
    const int w = m_image.width();
    const int h = m_image.height();
    outline(0, w - 1, h - 1);
    // On 160 × 80 dots the inner frame runs from 3 to 156 and from 3 to 76. At 8 × 8 it still
    // fits, from 3 to 4.
    if (twice)
        outline(3, w - 4, h - 4);
    changed();
}

void EditArea::setShowAsPrinted(bool on) {
    m_asPrinted = on;
    changed();
}

void EditArea::setConversion(const ConversionChoice& choice) {
    m_conversion = choice;
    changed();
}

void EditArea::changed() {
    // A null image marks the copy as outdated for paintEvent.
    m_printed = {};
    update();
}

void EditArea::paintEvent(QPaintEvent*) {
    // The printed dots are converted once after each change, not at every paint (a scroll paints often).
    if (m_asPrinted && m_printed.isNull())
        m_printed = ToPicture(bitImage());
    QPainter painter(this);
    painter.drawImage(0, 0, m_asPrinted ? m_printed : m_image);
}

void EditArea::disc(QPoint centre, bool erase) {
    QPainter painter(&m_image);
    const QColor colour = erase ? Qt::white : Qt::black;
    // The pen needs the colour too, or erasing would leave a black rim. Parts beyond the image are
    // clipped.
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawEllipse(centre, 3, 3);
    painter.end();
    changed();
}

void EditArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        disc(event->position().toPoint(), event->button() == Qt::RightButton);
}

void EditArea::mouseMoveEvent(QMouseEvent* event) {
    // Moving with several buttons held paints nothing.
    if (event->buttons() == Qt::LeftButton || event->buttons() == Qt::RightButton)
        disc(event->position().toPoint(), event->buttons() == Qt::RightButton);
}
