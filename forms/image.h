#pragma once

#include <QImage>
#include <functional>

#include "forms/control.h"

namespace forms {

// A picture in a box. With Stretch the picture is drawn scaled to the box, which keeps its size
// whatever picture it takes. DragMode 1 lets the user drag an outline of the image (see Form).
class Image : public PointerControl {
  public:
    using PointerControl::PointerControl;

    const QImage& Picture() const;
    void setPicture(const QImage& picture);
    // A picture decoded when it is first read or drawn, not before: a window can come up
    // before the pictures that it keeps out of sight.
    void setPicture(std::function<QImage()> decode);
    void setStretch(bool stretch);
    void setDragMode(int mode);
    void setBorderStyle(int style);  // 0 none, 1 fixed single

    bool Stretch() const { return stretch_; }
    int DragMode() const { return dragMode_; }
    int BorderStyle() const { return borderStyle_; }

    void paint(QPainter& painter) const override;

  private:
    // The picture scaled down to the box with an area-averaging filter, kept per device size:
    // a large picture shown small keeps its detail.
    const QImage& scaledFor(QSize deviceSize) const;

    mutable QImage picture_;
    mutable std::function<QImage()> decode_;
    mutable QImage scaled_;
    bool stretch_ = false;
    int dragMode_ = 0;
    int borderStyle_ = 0;
};

}  // namespace forms
