/*
 * Holds a picture, possibly still undecoded, and draws it into the control's box. Taking a new
 * picture drops the scaled copy and any pending decoder; paint() then decodes through Picture()
 * and, when stretching, rescales through scaledFor(). These caches are mutable because painting is
 * const.
 */
#include "forms/image.h"

#include <QPainter>

namespace forms {

const QImage& Image::Picture() const {
    // The decoder runs once: it is dropped even if it yields a null image, so a failed decode is
    // not retried.
    if (decode_) {
        picture_ = decode_();
        decode_ = nullptr;
    }
    return picture_;
}

void Image::setPicture(const QImage& picture) {
    // While a decoder is pending, picture_ is only an empty placeholder, so equal keys would prove
    // nothing.
    if (!decode_ && picture.cacheKey() == picture_.cacheKey()) {
        return;  // the very same picture
    }
    change([&] {
        decode_ = nullptr;
        picture_ = picture;
        scaled_ = QImage();
    });
}

void Image::setPicture(std::function<QImage()> decode) {
    change([&] {
        decode_ = std::move(decode);
        picture_ = QImage();
        scaled_ = QImage();
    });
}

const QImage& Image::scaledFor(QSize deviceSize) const {
    if (scaled_.size() != deviceSize) {
        scaled_ = Picture().scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
    if (!Picture().isNull()) {
        if (stretch_) {
            const double ratio = painter.device()->devicePixelRatioF();
            const QSize device(qRound(box.width() * ratio), qRound(box.height() * ratio));
            painter.drawImage(box, scaledFor(device));
        } else {
            // The Picture() call above has already filled picture_.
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
