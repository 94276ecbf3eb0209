#pragma once

#include <QColor>

#include "forms/label.h"

namespace forms {

// A label as a window's layout table gives it, one row per label.
enum LabelStyle : unsigned {
    kOpaque = 1,    // fills its box with its back colour
    kBorder = 2,    // thin single border
    kAutoSize = 4,  // as large as its text
    kCentred = 8,   // text centred
    kHidden = 16,
};

struct LabelLayout {
    const char* text;
    float left, top, width, height;
    double points;  // "宋体" at this size; 0: the window's default font
    bool bold;
    QColor fore, back;
    unsigned style;  // LabelStyle flags
};

void layOut(Label& label, const LabelLayout& row);

}  // namespace forms
