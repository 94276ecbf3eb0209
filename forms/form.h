#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/window_placement.h"

class QEventLoop;

namespace forms {

class Image;
class Timer;

// A top-level window that holds its controls in stacking order and paints them itself.
//
// Life of a form: load() raises Load once; show() or showModal() load it if needed, centre
// it on the screen and show it; hide() keeps it loaded; unload() raises Unload (its Cancel
// may keep the form), then hides it and takes it out of the run for good. showModal()
// returns only once the form has been unloaded, and other windows take no input meanwhile.
// When the last loaded form unloads, the handler set with onLastFormUnloaded() runs (the
// program quits there).
class Form : public QWidget {
  public:
    enum Border { FixedSingle = 1, Sizable = 2 };

    explicit Form(std::string name);
    ~Form() override;

    const std::string& name() const { return name_; }

    // Window properties; the client area is given in twips.
    void setCaption(const QString& caption);
    void setBackColor(QColor color);
    void setBackgroundPicture(const QImage& picture);  // at the top-left, its own pixel size
    void setBorder(Border border);
    void setMoveable(bool moveable);
    void setClientSize(int widthTwips, int heightTwips);
    void setIcon(const QImage& big, const QImage& small);

    QColor BackColor() const { return backColor_; }
    Border BorderStyle() const { return border_; }
    bool Moveable() const { return moveable_; }

    // Events of the form's own surface. Unload's argument is Cancel: set it to non-zero to
    // keep the form loaded.
    std::function<void()> Load;
    std::function<void(short& Cancel)> Unload;
    std::function<void()> Click;
    MouseMoveHandler MouseMove;
    std::function<void(Control& Source, float X, float Y)> DragDrop;

    void load();
    void show();
    void showModal();
    void hide();
    void unload();
    bool isLoaded() const { return loaded_; }
    bool wasUnloaded() const { return unloaded_; }

    // The controls, front to back. A control earlier in the order covers a later one.
    void setStackingOrder(std::initializer_list<const char*> frontToBack);
    void setStackingOrder(const std::vector<std::string>& frontToBack);
    const std::vector<Control*>& stackingOrder() const { return order_; }
    Control* control(const std::string& name) const;

    // The topmost visible label or image at a point in twips, or nullptr for the surface.
    Control* pointerTarget(QPointF twips) const;

    // The drag in progress, if any: the dragged image and its outline in twips.
    const Image* dragSource() const { return drag_.source; }
    QRectF dragOutline() const;

    // Pointer input as a person gives it, in twips of the client area; tests drive the form
    // through these as the real mouse events do.
    void pointerPress(QPointF twips, Qt::MouseButton button = Qt::LeftButton);
    void pointerMove(QPointF twips, Qt::MouseButtons buttons = Qt::NoButton);
    void pointerRelease(QPointF twips, Qt::MouseButton button = Qt::LeftButton);

    // Marks a rectangle in twips for repainting.
    void invalidate(const QRectF& twips);
    // What has been marked since the last paint, in logical pixels.
    const QRegion& pendingRepaint() const { return pending_; }

    // Called by controls and timers of this form.
    void registerControl(Control* control);
    void unregisterControl(Control* control);
    void registerTimer(Timer* timer);
    void unregisterTimer(Timer* timer);

    static void onLastFormUnloaded(std::function<void()> handler);
    static int loadedForms();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void applyWindowFlags();
    // The click in hand, if any, closes or hides this window: the next press may be the second
    // of its double click.
    void rememberClosingClick() const;
    static int buttonCode(Qt::MouseButtons buttons);

    struct Drag {
        Image* source = nullptr;
        QPointF grab;     // pointer position inside the image when pressed, in twips
        QPointF pointer;  // current pointer position, in twips
    };

    std::string name_;
    QColor backColor_ = QColor(240, 240, 240);
    QImage backgroundPicture_;
    Border border_ = Sizable;
    bool moveable_ = true;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool shownOnce_ = false;
    bool unloading_ = false;
    bool swallowing_ = false;  // a press that reaches nothing is down
    QSize clientPixels_;
    QRegion pending_;

    std::map<std::string, Control*> byName_;
    std::vector<Control*> order_;
    std::vector<Timer*> timers_;

    Control* pressed_ = nullptr;  // what the pointer went down on; nullptr: the surface
    bool pressedOnSurface_ = false;
    Drag drag_;
    QEventLoop* modalLoop_ = nullptr;
    WindowPlacement placement_;
};

}  // namespace forms
