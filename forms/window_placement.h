#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <optional>

class QWidget;

namespace forms {

// Where a top-level window stands on the screen. At its opening its frame is centred on the
// available area of its screen (as far as it fits); a window that may not be moved stays on
// the pixel where it was placed, and comes back there when shown again after hiding, whatever
// moved it: a drag of its title bar, a keyboard move, or a pager or a script asking its window
// manager. What is told to and heard from the window manager itself is in window_manager.
class WindowPlacement : public QObject {
  public:
    explicit WindowPlacement(QWidget& window);

    // Whether the user may resize and move the window.
    void setFrame(bool resizable, bool moveable);
    // Tells the window manager what the user may do with the frame; again whenever the
    // toolkit has written its own word on it (the window made, its flags changed).
    void offerFunctions();
    // Shows the window: centred at its opening, where it stood when shown again.
    void show();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void open();
    // The window manager has placed the window it was asked to show, its client area there.
    void placed(QPoint at);
    void moved();
    // The top-left corner of the client area that centres the window, frame included, on its
    // screen's available area, as far as the area allows and never above or left of it.
    QPoint centredClient(const QMargins& frame) const;

    QWidget& window_;
    bool resizable_ = true;
    bool moveable_ = true;
    bool opened_ = false;
    bool placed_ = false;         // in this showing
    bool correcting_ = false;     // on its way to home_ after the manager placed it
    bool settling_ = false;       // home_ is the centre, where the manager put it not yet known
    std::optional<QPoint> home_;  // the client's place, from its opening on
    std::optional<QPoint> sentBackFrom_;  // where it was when last asked to go home
};

}  // namespace forms
