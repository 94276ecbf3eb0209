#include "forms/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "forms/window_manager.h"

namespace forms {

namespace {
// How often a window taken away by the manager's own move looks whether the move has ended.
constexpr int kWhileHeldMs = 50;

// A manager that keeps the frame's centre where the client's was asked to be rounds halves
// its own way: within a pixel is centred.
bool withinAPixel(QPoint a, QPoint b) {
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}
}  // namespace

WindowPlacement::WindowPlacement(QWidget& window) : window_(window) {
    window_.installEventFilter(this);
    window_manager::whenPlaced(window_, [this](QPoint at) { placed(at); });
}

void WindowPlacement::setFrame(bool resizable, bool moveable) {
    resizable_ = resizable;
    moveable_ = moveable;
}

void WindowPlacement::offerFunctions() {
    // Qt offers moving and resizing on every frame; a fixed window offers resizing never and
    // moving only where its user may move it.
    if (!resizable_) {
        window_manager::offerFunctions(window_, moveable_);
    }
}

void WindowPlacement::show() {
    placed_ = false;
    if (!opened_) {
        opened_ = true;
        open();
    } else {
        window_.show();  // the toolkit asks for the place where the client last stood
    }
    if (!window_manager::onX11()) {
        placed(window_.geometry().topLeft());  // elsewhere it stands where it was put
    }
}

void WindowPlacement::open() {
    window_.winId();  // the manager is asked about the window before it is mapped
    // Asked only of a manager that runs; without an answer, whether one runs at all.
    const std::optional<QMargins> frame = window_manager::frameBeforeMapping(window_);
    const bool managed = frame || window_manager::running(window_);
    // The client area goes exactly there, inside its frame (the window exists already, so Qt
    // places the client area, not the frame).
    window_.setGeometry(QRect(centredClient(frame.value_or(QMargins())), window_.size()));
    if (managed && !frame) {
        // The manager cannot say what frame it gives: it is asked to keep the centre.
        window_manager::showKeepingCentre(window_, [this] { window_.show(); });
    } else {
        window_.show();
    }
}

void WindowPlacement::placed(QPoint at) {
    if (placed_ || !window_.isVisible()) {
        return;
    }
    placed_ = true;
    if (!home_) {
        const QPoint centred = centredClient(window_manager::frame(window_).value_or(QMargins()));
        settling_ = !withinAPixel(at, centred);
        home_ = settling_ ? centred : at;
    } else if (moveable_) {
        return;  // shown again: where its user left it
    }
    correcting_ = at != *home_;
    sentBackFrom_.reset();
    if (correcting_ && window_.geometry().topLeft() == at) {
        moved();
    }
    // Otherwise the toolkit has yet to take in where the manager put the window: its move
    // event, when it has, sends the window home.
}

void WindowPlacement::moved() {
    const QPoint at = window_.geometry().topLeft();
    if (settling_ && home_ && withinAPixel(at, *home_)) {
        // The manager's word came before its last move: where it put the window in the end
        // is centred, its own rounding of the halves is kept.
        home_ = at;
    }
    settling_ = false;
    if (!home_ || at == *home_) {
        correcting_ = false;
        sentBackFrom_.reset();
        return;
    }
    if (window_manager::managerMayBeMoving(window_)) {
        if (moveable_) {
            correcting_ = false;  // its user has taken it over as it came: it is theirs
            return;
        }
        // The manager is moving the window and hears nothing else until it lets go.
        QTimer::singleShot(kWhileHeldMs, this, [this] {
            if (placed_) {
                moved();
            }
        });
        return;
    }
    if (sentBackFrom_ == at) {
        return;  // the manager answered the last request by keeping it here: no tug of war
    }
    sentBackFrom_ = at;
    if (moveable_) {
        correcting_ = false;  // sent to the centre once; any later move is its user's
    }
    // The client area itself, not the frame, goes back to the pixel where it stood.
    window_.setGeometry(QRect(*home_, window_.size()));
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::Show:
            offerFunctions();  // before the window is mapped, over what Qt wrote
            break;
        case QEvent::Hide:
            placed_ = false;
            break;
        case QEvent::Move:
            if (placed_ && (correcting_ || !moveable_)) {
                // Handled once the toolkit has taken in every move that came with this one.
                QTimer::singleShot(0, this, [this] {
                    if (placed_) {
                        moved();
                    }
                });
            }
            break;
        default:
            break;
    }
    return false;
}

QPoint WindowPlacement::centredClient(const QMargins& frame) const {
    const QScreen* s =
        window_.screen() != nullptr ? window_.screen() : QGuiApplication::primaryScreen();
    if (s == nullptr) {
        return window_.geometry().topLeft();
    }
    const QRect area = s->availableGeometry();
    const QSize whole = window_.size().grownBy(frame);
    // On a screen smaller than the window its title bar and top-left corner stay in reach.
    return QPoint(std::max(area.x(), area.x() + (area.width() - whole.width()) / 2),
                  std::max(area.y(), area.y() + (area.height() - whole.height()) / 2)) +
           QPoint(frame.left(), frame.top());
}

}  // namespace forms
