#pragma once

#include <QImage>

#include "forms/control.h"

namespace forms {

// A picture in a box. With Stretch the picture is drawn scaled to the box, which keeps its size
// whatever picture it takes. DragMode 1 lets the user drag an outline of the image (see Form).
class Image : public PointerControl {
  public:
    using PointerControl::PointerControl;

    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& picture);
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

    QImage picture_;
    mutable QImage scaled_;
    bool stretch_ = false;
    int dragMode_ = 0;
    int borderStyle_ = 0;
};

}  // namespace forms
