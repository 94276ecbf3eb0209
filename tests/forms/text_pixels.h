#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <cmath>

#include "forms/form.h"
#include "forms/label.h"

namespace testing_support {

// The pixels inside a label's box in a grab, its border left out: exactly the text's colour,
// exactly the label's background (its back colour, or the window's where it is transparent),
// and the shades between the two that an antialiased outline leaves.
struct TextPixels {
    int solid = 0;
    int background = 0;
    int shades = 0;
};

// `scale` device pixels to the logical pixel of the grab.
inline QRect devicePixels(const forms::Label& label, double scale) {
    const QRectF box = forms::pixelRect(label.bounds());
    QRect inside(static_cast<int>(std::lround(box.left() * scale)),
                 static_cast<int>(std::lround(box.top() * scale)),
                 static_cast<int>(std::lround(box.width() * scale)),
                 static_cast<int>(std::lround(box.height() * scale)));
    const int border = label.BorderStyle() != 0 ? static_cast<int>(scale) : 0;
    return inside.adjusted(border, border, -border, -border);
}

inline TextPixels textPixels(const QImage& shot, const forms::Label& label, double scale = 1) {
    const QColor back = label.BackStyle() != 0 ? label.BackColor() : label.form().BackColor();
    const QRect box = devicePixels(label, scale);
    TextPixels count;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c == label.ForeColor()) {
                ++count.solid;
            } else if (c == back) {
                ++count.background;
            } else {
                ++count.shades;
            }
        }
    }
    return count;
}

}  // namespace testing_support
