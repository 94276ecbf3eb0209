/*
 * Ties controls to their form and turns changes of their state into repaints. The setters pass
 * their assignments to change(), which invalidates the control's paint area as it was and as it is
 * afterwards.
 */
#include "forms/control.h"

#include "forms/form.h"

namespace forms {

Control::Control(Form& owner, std::string name) : form_(owner), name_(std::move(name)) {
    form_.registerControl(this);
}

Control::~Control() {
    form_.unregisterControl(this);
}

void Control::setVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    change([&] { visible_ = visible; });
}

float Control::property(const std::string& /*name*/) const {
    return 0;
}

void Control::change(const std::function<void()>& mutate) {
    if (!form_.isVisible()) {
        mutate();  // a form out of sight is painted whole when it is shown
        return;
    }
    // Must be taken before mutate() runs: afterwards the old area is unknown, and the control's
    // old image would stay on the screen after a move.
    const QRectF before = paintBounds();
    mutate();
    form_.invalidate(before);
    form_.invalidate(paintBounds());
}

void BoxControl::Move(float left, float top) {
    if (left == left_ && top == top_) {
        return;
    }
    change([&] {
        left_ = left;
        top_ = top;
    });
}

void BoxControl::setBox(float left, float top, float width, float height) {
    change([&] {
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
    });
}

float BoxControl::property(const std::string& name) const {
    if (name == "Left")
        return left_;
    if (name == "Top")
        return top_;
    if (name == "Width")
        return width_;
    if (name == "Height")
        return height_;
    return Control::property(name);
}

// At 15 twips to a pixel, a box at 1830, 930 of 3945 × 435 twips becomes 122, 62 and 263 × 29
// pixels; fractions are kept.
QRectF pixelRect(const QRectF& twips) {
    return {toPixels(twips.x()), toPixels(twips.y()), toPixels(twips.width()),
            toPixels(twips.height())};
}

}  // namespace forms
