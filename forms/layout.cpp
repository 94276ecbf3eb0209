/*
 * Turns one table row into setter calls on a label, where the row's width and height give way to
 * the text's size under kAutoSize.
 */
#include "forms/layout.h"

namespace forms {

void layOut(Label& label, const LabelLayout& row) {
    label.setBox(row.left, row.top, row.width, row.height);
    FontSpec font = defaultFont();
    // Bold counts only together with a size: at 0 points the default font stays regular.
    if (row.points > 0) {
        font.points = row.points;
        font.bold = row.bold;
    }
    label.setFont(font);
    label.setForeColor(row.fore);
    label.setBackColor(row.back);
    label.setBackStyle((row.style & kOpaque) ? 1 : 0);
    label.setBorderStyle((row.style & kBorder) ? 1 : 0);
    label.setAlignment((row.style & kCentred) ? Label::Centred : Label::LeftAligned);
    label.setAutoSize((row.style & kAutoSize) != 0);
    label.setCaption(QString::fromUtf8(row.text));
    label.setVisible((row.style & kHidden) == 0);
}

}  // namespace forms
