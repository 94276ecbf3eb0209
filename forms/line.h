#pragma once

#include "forms/control.h"

namespace forms {

// A straight stroke from (X1, Y1) to (X2, Y2), BorderWidth logical pixels wide.
class Line : public Control {
  public:
    using Control::Control;

    void set(float x1, float y1, float x2, float y2, QColor color, int width);
    float X1() const { return x1_; }
    float Y1() const { return y1_; }
    float X2() const { return x2_; }
    float Y2() const { return y2_; }
    QColor BorderColor() const { return color_; }
    int BorderWidth() const { return width_; }

    QRectF bounds() const override;
    void paint(QPainter& painter) const override;

  private:
    float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    QColor color_ = Qt::black;
    int width_ = 1;
};

}  // namespace forms
