#pragma once

#include <QColor>
#include <QRectF>
#include <functional>
#include <string>

class QPainter;

namespace forms {

class Form;

// One logical pixel is 15 twips (96 dpi). Qt scales logical pixels to device pixels.
constexpr double kTwipsPerPixel = 15.0;
inline double toPixels(double twips) {
    return twips / kTwipsPerPixel;
}
inline double toTwips(double pixels) {
    return pixels * kTwipsPerPixel;
}

// Pointer-move handler: Button, Shift, X, Y (X and Y in twips from the control's corner).
using MouseMoveHandler = std::function<void(int Button, int Shift, float X, float Y)>;

// A control lives on its form's surface: it has no window of its own. The form paints its
// controls in stacking order and routes the pointer to them. Every setter repaints what changed.
class Control {
  public:
    Control(Form& owner, std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    Form& form() const { return form_; }

    bool Visible() const { return visible_; }
    void setVisible(bool visible);

    // The rectangle that the control covers, in twips of the form's client area.
    virtual QRectF bounds() const = 0;
    // What the control's painting covers, in twips: its rectangle, or more where its text
    // runs beyond it.
    virtual QRectF paintBounds() const { return bounds(); }
    // Labels and images take pointer events; lines and shapes do not.
    virtual bool takesPointer() const { return false; }
    // Paints the control; the painter works in logical pixels of the client area.
    virtual void paint(QPainter& painter) const = 0;

    // Left and Top by the property's name ("Left", "Top", "Width", "Height"); 0 for others.
    virtual float property(const std::string& name) const;

  protected:
    // Runs a change of the control and repaints the area it covered before and after.
    void change(const std::function<void()>& mutate);

  private:
    Form& form_;
    std::string name_;
    bool visible_ = true;
};

// A control with a box of its own (shape, label, image): Left, Top, Width, Height in twips.
class BoxControl : public Control {
  public:
    using Control::Control;

    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void Move(float left, float top);
    void setBox(float left, float top, float width, float height);

    QRectF bounds() const override { return {left_, top_, width_, height_}; }
    float property(const std::string& name) const override;

  protected:
    // For auto-sized labels, which take the size of their text.
    void setSizeQuietly(float width, float height) {
        width_ = width;
        height_ = height;
    }

  private:
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// A control that takes the pointer: Click and MouseMove.
class PointerControl : public BoxControl {
  public:
    using BoxControl::BoxControl;
    bool takesPointer() const override { return true; }

    std::function<void()> Click;
    MouseMoveHandler MouseMove;
};

// QPainter rectangle in logical pixels for a rectangle in twips.
QRectF pixelRect(const QRectF& twips);

}  // namespace forms
