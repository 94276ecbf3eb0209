#include "forms/form.h"

#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleHints>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "forms/close_request.h"
#include "forms/image.h"
#include "forms/timer.h"

namespace forms {

namespace {
int loadedCount = 0;
std::function<void()> lastFormUnloaded;

// A press of a mouse button: when, on the clock of the pointer's own events (nothing: a window
// manager's close request that did not say), where on the screen, and which button.
struct Press {
    std::optional<quint64> time;
    QPointF global;
    Qt::MouseButton button = Qt::NoButton;
};
// The press of the click that closed or hid a window of the program, while the next press may
// still be the second of its double click; `since` times it for a press or request that has no
// time on the same clock.
struct ClosingClick {
    Press first;
    QElapsedTimer since;
};
std::optional<ClosingClick> closingClick;
// The last press on a form, while the pointer has stayed near it: the press of the click its
// release makes.
std::optional<Press> lastPress;
// The press of the click being handled, while its release (or the close box's request) is
// handled and only then: a window that goes meanwhile goes by that click.
std::optional<Press> clickInHand;

// As the toolkit counts a double click: the pointer no further from the first press than the
// double-click distance on either axis.
bool nearEnough(QPointF global, const Press& first) {
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    return std::abs(global.x() - first.global.x()) <= distance &&
           std::abs(global.y() - first.global.y()) <= distance;
}

// The second press of a double click whose first click closed or hid a window: true when the
// toolkit would count `second` as the second press of that click (the same button, less than
// the double-click interval after the first press by the events' own times, still near it).
// Only the very next press can be the second.
bool isSecondPressOfClosingClick(const Press& second) {
    if (!closingClick) {
        return false;
    }
    const ClosingClick first = *std::exchange(closingClick, std::nullopt);
    const auto interval =
        static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // Unsigned, as the toolkit has it: a press that seems earlier than the first is no second.
    const quint64 apart = second.time && first.first.time
                              ? *second.time - *first.first.time
                              : static_cast<quint64>(first.since.elapsed());
    return second.button == first.first.button && apart < interval &&
           nearEnough(second.global, first.first);
}

QPointF twipsOf(QPointF pixels) {
    return {toTwips(pixels.x()), toTwips(pixels.y())};
}

// Half-open, as pixels are: a box from Left covers Left up to, not including, Left + Width.
bool covers(const QRectF& box, QPointF p) {
    return p.x() >= box.left() && p.x() < box.right() && p.y() >= box.top() && p.y() < box.bottom();
}
}  // namespace

Form::Form(std::string name) : QWidget(nullptr), name_(std::move(name)), placement_(*this) {
    close_request::listen();  // before any window of the program can be asked to close
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    applyWindowFlags();
}

Form::~Form() {
    if (loaded_) {
        // Destroyed without an unload (a test that drops its form): leave the run's count right.
        --loadedCount;
    }
}

void Form::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

void Form::setBackColor(QColor color) {
    backColor_ = color;
    update();
}

void Form::setBackgroundPicture(const QImage& picture) {
    backgroundPicture_ = picture;
    update();
}

void Form::setBorder(Border border) {
    border_ = border;
    placement_.setFrame(border_ == Sizable, moveable_);
    applyWindowFlags();
    if (!clientPixels_.isEmpty()) {
        setClientSize(static_cast<int>(toTwips(clientPixels_.width())),
                      static_cast<int>(toTwips(clientPixels_.height())));
    }
}

void Form::setMoveable(bool moveable) {
    moveable_ = moveable;
    placement_.setFrame(border_ == Sizable, moveable_);
}

void Form::setClientSize(int widthTwips, int heightTwips) {
    clientPixels_ = QSize(qRound(toPixels(widthTwips)), qRound(toPixels(heightTwips)));
    if (border_ == FixedSingle) {
        setFixedSize(clientPixels_);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(clientPixels_);
    }
}

void Form::setIcon(const QImage& big, const QImage& small) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(big));
    icon.addPixmap(QPixmap::fromImage(small));
    setWindowIcon(icon);
}

void Form::applyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window;
    if (border_ == FixedSingle) {
        // Title bar with the close box only: no minimise or maximise button.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    }
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible) {
        QWidget::show();
    }
    placement_.offerFunctions();
}

void Form::load() {
    if (loaded_ || unloaded_) {
        return;
    }
    loaded_ = true;
    ++loadedCount;
    if (Load) {
        Load();
    }
}

void Form::show() {
    load();
    if (!loaded_) {
        return;  // Load itself unloaded the form
    }
    placement_.show();
}

void Form::showModal() {
    load();
    if (!loaded_) {
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
    if (!loaded_) {
        return;
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    // A click that opened this window is not in hand inside its loop: a window closed there
    // goes by something else, unless a click of its own is in hand.
    const std::optional<Press> opener = std::exchange(clickInHand, std::nullopt);
    loop.exec(QEventLoop::DialogExec);
    clickInHand = opener;
    modalLoop_ = nullptr;
}

void Form::hide() {
    rememberClosingClick();
    QWidget::hide();
}

void Form::unload() {
    if (!loaded_ || unloading_) {
        return;
    }
    unloading_ = true;
    short cancel = 0;
    if (Unload) {
        Unload(cancel);
    }
    unloading_ = false;
    if (cancel != 0) {
        return;
    }
    loaded_ = false;
    unloaded_ = true;
    for (Timer* timer : timers_) {
        timer->stop();
    }
    if (drag_.source != nullptr) {
        invalidate(dragOutline());
        drag_ = {};
    }
    rememberClosingClick();
    QWidget::hide();
    if (modalLoop_ != nullptr) {
        modalLoop_->exit();
    }
    if (--loadedCount == 0 && lastFormUnloaded) {
        lastFormUnloaded();
    }
}

void Form::setStackingOrder(std::initializer_list<const char*> frontToBack) {
    std::vector<std::string> names;
    for (const char* name : frontToBack) {
        names.emplace_back(name);
    }
    setStackingOrder(names);
}

void Form::setStackingOrder(const std::vector<std::string>& frontToBack) {
    std::vector<Control*> order;
    for (const std::string& name : frontToBack) {
        Control* c = control(name);
        if (c == nullptr || std::find(order.begin(), order.end(), c) != order.end()) {
            throw std::logic_error("stacking order of " + name_ + ": unknown or repeated " + name);
        }
        order.push_back(c);
    }
    if (order.size() != byName_.size()) {
        throw std::logic_error("stacking order of " + name_ + " leaves out a control");
    }
    order_ = std::move(order);
    update();
}

Control* Form::control(const std::string& name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

Control* Form::pointerTarget(QPointF twips) const {
    for (Control* c : order_) {
        if (c->Visible() && c->takesPointer() && covers(c->bounds(), twips)) {
            return c;
        }
    }
    return nullptr;
}

QRectF Form::dragOutline() const {
    if (drag_.source == nullptr) {
        return {};
    }
    const QRectF box = drag_.source->bounds();
    return QRectF(drag_.pointer - drag_.grab, box.size());
}

void Form::pointerPress(QPointF twips, Qt::MouseButton button) {
    if (button != Qt::LeftButton || drag_.source != nullptr) {
        return;
    }
    Control* target = pointerTarget(twips);
    if (auto* image = dynamic_cast<Image*>(target); image != nullptr && image->DragMode() == 1) {
        // Automatic drag: an outline of the image follows the pointer; the image stays put.
        drag_ = {image, twips - image->bounds().topLeft(), twips};
        invalidate(dragOutline());
        return;
    }
    pressed_ = target;
    pressedOnSurface_ = target == nullptr;
}

void Form::pointerMove(QPointF twips, Qt::MouseButtons buttons) {
    if (drag_.source != nullptr) {
        invalidate(dragOutline());
        drag_.pointer = twips;
        invalidate(dragOutline());
        return;
    }
    const int button = buttonCode(buttons);
    const int shift = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) ? 1 : 0;
    if (auto* target = dynamic_cast<PointerControl*>(pointerTarget(twips)); target != nullptr) {
        if (target->MouseMove) {
            target->MouseMove(button, shift, static_cast<float>(twips.x() - target->Left()),
                              static_cast<float>(twips.y() - target->Top()));
        }
        return;
    }
    if (MouseMove) {
        MouseMove(button, shift, static_cast<float>(twips.x()), static_cast<float>(twips.y()));
    }
}

void Form::pointerRelease(QPointF twips, Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    const bool inside =
        covers(QRectF(QPointF(0, 0), QSizeF(toTwips(width()), toTwips(height()))), twips);
    if (drag_.source != nullptr) {
        Image* source = drag_.source;
        invalidate(dragOutline());
        drag_ = {};
        // Over a label or an image (the dragged one too) the drop goes to that control, which
        // takes none; outside the window it goes nowhere.
        if (inside && pointerTarget(twips) == nullptr && DragDrop) {
            DragDrop(*source, static_cast<float>(twips.x()), static_cast<float>(twips.y()));
        }
        return;
    }
    Control* pressed = pressed_;
    const bool onSurface = pressedOnSurface_;
    pressed_ = nullptr;
    pressedOnSurface_ = false;
    if (!inside) {
        return;
    }
    Control* target = pointerTarget(twips);
    if (pressed != nullptr && target == pressed) {
        if (auto* c = dynamic_cast<PointerControl*>(pressed); c != nullptr && c->Click) {
            c->Click();
        }
    } else if (onSurface && target == nullptr && Click) {
        Click();
    }
}

void Form::invalidate(const QRectF& twips) {
    if (twips.isEmpty()) {
        return;
    }
    const QRect pixels = pixelRect(twips).toAlignedRect().adjusted(-1, -1, 1, 1);
    pending_ += pixels;
    update(pixels);
}

void Form::registerControl(Control* control) {
    if (!byName_.emplace(control->name(), control).second) {
        throw std::logic_error("two controls named " + control->name() + " on " + name_);
    }
}

void Form::unregisterControl(Control* control) {
    byName_.erase(control->name());
    order_.erase(std::remove(order_.begin(), order_.end(), control), order_.end());
    if (drag_.source == control) {
        drag_ = {};
    }
    if (pressed_ == control) {
        pressed_ = nullptr;
    }
}

void Form::registerTimer(Timer* timer) {
    timers_.push_back(timer);
}

void Form::unregisterTimer(Timer* timer) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

void Form::onLastFormUnloaded(std::function<void()> handler) {
    lastFormUnloaded = std::move(handler);
}

int Form::loadedForms() {
    return loadedCount;
}

int Form::buttonCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

void Form::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    pending_ = QRegion();
    const QRect dirty = event->rect();
    painter.fillRect(dirty, backColor_);
    if (!backgroundPicture_.isNull()) {
        painter.drawImage(QPointF(0, 0), backgroundPicture_);
    }
    const QRectF dirtyTwips(toTwips(dirty.x()), toTwips(dirty.y()), toTwips(dirty.width()),
                            toTwips(dirty.height()));
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Control* c = *it;
        if (c->Visible() && c->paintBounds().intersects(dirtyTwips)) {
            c->paint(painter);
        }
    }
    if (drag_.source != nullptr) {
        const QRectF outline = pixelRect(dragOutline()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(outline);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(outline);
    }
}

void Form::rememberClosingClick() const {
    if (clickInHand && isVisible()) {
        closingClick = ClosingClick{*clickInHand, {}};
        closingClick->since.start();
    }
}

void Form::mousePressEvent(QMouseEvent* event) {
    const Press press{event->timestamp(), event->globalPosition(), event->button()};
    if (isSecondPressOfClosingClick(press)) {
        swallowing_ = true;  // the window it was meant for has gone: it reaches nothing
        return;
    }
    lastPress.emplace(press);
    pointerPress(twipsOf(event->position()), event->button());
}

void Form::mouseDoubleClickEvent(QMouseEvent* event) {
    // Otherwise the second press of a double click is a press like any other.
    mousePressEvent(event);
}

void Form::mouseMoveEvent(QMouseEvent* event) {
    // A pointer that strays from a press ends the double click that press may begin.
    if (lastPress && !nearEnough(event->globalPosition(), *lastPress)) {
        lastPress.reset();
    }
    if (closingClick && !nearEnough(event->globalPosition(), closingClick->first)) {
        closingClick.reset();
    }
    pointerMove(twipsOf(event->position()), event->buttons());
}

void Form::mouseReleaseEvent(QMouseEvent* event) {
    if (std::exchange(swallowing_, false)) {
        return;
    }
    clickInHand = lastPress && lastPress->button == event->button() ? lastPress : std::nullopt;
    pointerRelease(twipsOf(event->position()), event->button());
    clickInHand.reset();
}

void Form::closeEvent(QCloseEvent* event) {
    // The close box unloads the form; the form hides itself when the unload goes through.
    event->ignore();
    const std::optional<quint64> requested = close_request::takeTime(*this);
    // A click on the close box leaves the pointer on the frame, outside the client area; a
    // close from the keyboard or a task bar need not, and is never taken for a click.
    const QPoint pointer = QCursor::pos();
    if (!frameGeometry().contains(pointer) || geometry().contains(pointer)) {
        unload();
        return;
    }
    // The close box's click counts as a press of the left button there, at the time the
    // manager gives (the moment it acted on the click).
    const Press press{requested, QPointF(pointer), Qt::LeftButton};
    if (isSecondPressOfClosingClick(press)) {
        return;  // the second click of a double click on the close box of a window now gone
    }
    const std::optional<Press> outer = std::exchange(clickInHand, press);
    unload();
    clickInHand = outer;
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        for (Timer* timer : timers_) {
            timer->start();
        }
    }
}

}  // namespace forms
