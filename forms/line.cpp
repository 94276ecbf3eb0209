/*
 * Keeps a stroke's end points in twips and its width in pixels, converting to pixels for painting
 * and to twips for the bounds.
 */
#include "forms/line.h"

#include <QPainter>
#include <algorithm>

namespace forms {

void Line::set(float x1, float y1, float x2, float y2, QColor color, int width) {
    change([&] {
        x1_ = x1;
        y1_ = y1;
        x2_ = x2;
        y2_ = y2;
        color_ = color;
        width_ = width;
    });
}

QRectF Line::bounds() const {
    // The stroke reaches half its width (and its cap) beyond the end points.
    const double reach = toTwips(width_ + 1);
    return QRectF(QPointF(std::min(x1_, x2_), std::min(y1_, y2_)),
                  QPointF(std::max(x1_, x2_), std::max(y1_, y2_)))
        .adjusted(-reach, -reach, reach, reach);
}

void Line::paint(QPainter& painter) const {
    painter.setPen(QPen(color_, width_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawLine(QPointF(toPixels(x1_), toPixels(y1_)), QPointF(toPixels(x2_), toPixels(y2_)));
}

}  // namespace forms
