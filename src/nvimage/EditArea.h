#pragma once

#include "nvimage/BitImage.h"

#include <QImage>
#include <QWidget>

// PicNVBI: the edit area, one screen pixel per dot, always exactly the image's W × H dots. It keeps
// full colours; only "show as printed" draws the dots as the chosen conversion will print them.
class EditArea : public QWidget {
    Q_OBJECT
public:
    explicit EditArea(QWidget* parent = nullptr);

    const QImage& image() const { return m_image; }
    // Crops or extends at the right and bottom; added dots are background.
    void setDotSize(int width, int height);
    // Every dot becomes background.
    void clearImage();
    // The picture top-left aligned at its natural size; the area takes the picture's size.
    void loadPicture(const QImage& picture);
    void showBitImage(const NvbImage& image);
    void drawFrame(bool twice);
    void setShowAsPrinted(bool on);
    void setConversion(const ConversionChoice& choice);
    NvbImage bitImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void disc(QPoint centre, bool erase);
    void outline(int from, int right, int bottom);
    // The image or the way it is shown changed: repainted, the printed dots converted again.
    void changed();

    QImage m_image;
    bool m_asPrinted = false;
    QImage m_printed; // the dots as printed, made at the first paint after a change
    ConversionChoice m_conversion;
};
