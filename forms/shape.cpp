/*
 * Draws a rectangle or a circle inside the control's box: figure() picks the outline in twips, and
 * paint() converts it to pixels and strokes within it.
 */
#include "forms/shape.h"

#include <QPainter>
#include <algorithm>

namespace forms {

void Shape::setKind(Kind kind) {
    change([&] { kind_ = kind; });
}

void Shape::setBorder(QColor color, int width) {
    change([&] {
        borderColor_ = color;
        borderWidth_ = width;
    });
}

void Shape::setFillColor(QColor color) {
    change([&] { fillColor_ = color; });
}

void Shape::setFillStyle(int style) {
    if (style == fillStyle_) {
        return;
    }
    change([&] { fillStyle_ = style; });
}

QRectF Shape::figure() const {
    const QRectF box = bounds();
    if (kind_ == Rectangle) {
        return box;
    }
    // A box 300 wide and 200 high gives d = 200, so the circle's square starts 50 from the left
    // edge.
    const double d = std::min(box.width(), box.height());
    return QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
}

void Shape::paint(QPainter& painter) const {
    // The border lies inside the figure, as wide as BorderWidth.
    const QRectF outer = pixelRect(figure());
    // A pen straddles its path: for a width of 3 the path moves in by 1.5, and the stroke ends at
    // the outer edge.
    const double inset = borderWidth_ / 2.0;
    const QRectF path = outer.adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(borderColor_, borderWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(fillStyle_ == Solid ? QBrush(fillColor_) : Qt::NoBrush);
    if (kind_ == Rectangle) {
        painter.drawRect(path);
    } else {
        painter.drawEllipse(path);
    }
}

}  // namespace forms
