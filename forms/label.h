#pragma once

#include <QFont>
#include <QString>

#include "forms/control.h"

namespace forms {

// A font as a layout stores it: typeface, size in points, bold or regular.
struct FontSpec {
    QString family;
    double points = 9;
    bool bold = false;
};

// The windows' default font: "宋体" at 12 pixels (9 points).
FontSpec defaultFont();
// A point size p is a pixel size of p × 4 / 3.
QFont toQFont(const FontSpec& wanted);

// A text in a box. Opaque labels fill their box with BackColor first; AutoSize makes the box
// exactly as large as the text, its left and top edges staying where they are.
class Label : public PointerControl {
  public:
    enum Align { LeftAligned = 0, Centred = 2 };

    using PointerControl::PointerControl;

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    void setFont(const FontSpec& font);
    void setForeColor(QColor color);
    void setBackColor(QColor color);
    void setBackStyle(int style);  // 0 transparent, 1 opaque
    void setBorderStyle(int style);
    void setAlignment(Align align);
    void setAutoSize(bool autoSize);

    const FontSpec& Font() const { return font_; }
    QColor ForeColor() const { return foreColor_; }
    QColor BackColor() const { return backColor_; }
    int BackStyle() const { return backStyle_; }
    int BorderStyle() const { return borderStyle_; }
    Align Alignment() const { return align_; }
    bool AutoSize() const { return autoSize_; }

    void paint(QPainter& painter) const override;

  private:
    void fitText();

    QString caption_;
    FontSpec font_ = defaultFont();
    QColor foreColor_ = Qt::black;
    QColor backColor_ = Qt::white;
    int backStyle_ = 1;
    int borderStyle_ = 0;
    Align align_ = LeftAligned;
    bool autoSize_ = false;
};

}  // namespace forms
