#include "forms/image.h"

#include <QPainter>

namespace forms {

void Image::setPicture(const QImage& picture) {
    if (picture.cacheKey() == picture_.cacheKey()) {
        return;  // the very same picture
    }
    change([&] {
        picture_ = picture;
        scaled_ = QImage();
    });
}

const QImage& Image::scaledFor(QSize deviceSize) const {
    if (scaled_.size() != deviceSize) {
        scaled_ = picture_.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return scaled_;
}

void Image::setStretch(bool stretch) {
    change([&] { stretch_ = stretch; });
}

void Image::setDragMode(int mode) {
    dragMode_ = mode;
}

void Image::setBorderStyle(int style) {
    change([&] { borderStyle_ = style; });
}

void Image::paint(QPainter& painter) const {
    const QRectF box = pixelRect(bounds());
    if (!picture_.isNull()) {
        if (stretch_) {
            const double ratio = painter.device()->devicePixelRatioF();
            const QSize device(qRound(box.width() * ratio), qRound(box.height() * ratio));
            painter.drawImage(box, scaledFor(device));
        } else {
            painter.drawImage(box.topLeft(), picture_);
        }
    }
    if (borderStyle_ != 0) {
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

}  // namespace forms
