#pragma once

#include "forms/control.h"

namespace forms {

// A rectangle (Shape 0) filling its box, or a circle (Shape 3) whose diameter is the smaller
// side of the box, centred in it. FillStyle 0 fills solid with FillColor, 1 leaves it clear.
class Shape : public BoxControl {
  public:
    enum Kind { Rectangle = 0, Circle = 3 };
    enum Fill { Solid = 0, Transparent = 1 };

    using BoxControl::BoxControl;

    void setKind(Kind kind);
    void setBorder(QColor color, int width);
    void setFillColor(QColor color);
    void setFillStyle(int style);

    Kind ShapeKind() const { return kind_; }
    QColor BorderColor() const { return borderColor_; }
    int BorderWidth() const { return borderWidth_; }
    QColor FillColor() const { return fillColor_; }
    int FillStyle() const { return fillStyle_; }

    // The figure in twips: the box, or the centred circle's square.
    QRectF figure() const;
    void paint(QPainter& painter) const override;

  private:
    Kind kind_ = Rectangle;
    QColor borderColor_ = Qt::black;
    int borderWidth_ = 1;
    QColor fillColor_ = Qt::black;
    int fillStyle_ = Transparent;
};

}  // namespace forms
