#pragma once

// The test's own connection to the X display of a run: the program's windows as the server and
// a window manager see them, the pixels on the screen, and what a window manager says on the
// root and on the windows. Every look is a few requests on one connection held for the whole
// run, with no tool started for it, so that it takes a millisecond even on a busy machine and
// a state that lasts a second is never missed between two looks.
#include <xcb/xcb.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

namespace real_window {

// A top-level window of the program as the X server sees it: its id, the place of its client
// area on the screen, the frame a window manager put around it (the client area itself
// without one), and its title as _NET_WM_NAME and as the legacy WM_NAME give it.
struct Window {
    QString id;  // "0x…", as xdotool, xprop and wmctrl take it
    QRect geometry;
    QRect frame;
    QString title;
    QString legacyTitle;
    bool viewable = false;

    std::uint32_t xid() const { return id.toUInt(nullptr, 16); }
};

class XDisplay {
  public:
    // Connects to the display (":3"); see connected().
    explicit XDisplay(const QString& name);
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    ~XDisplay();

    bool connected() const;
    QSize screenSize() const;

    // Every window that carries the process id in _NET_WM_PID, shown or not, as one consistent
    // picture (the server is grabbed while it is read).
    std::vector<Window> windowsOf(qint64 pid);
    // The pixels of a box of the screen; parts off the screen are black.
    QImage image(const QRect& box);

    // The name a live window manager gives itself: the window that the root's
    // _NET_SUPPORTING_WM_CHECK names exists, points to itself and carries _NET_WM_NAME, and a
    // client redirects the mapping of the root's windows to itself. Nothing when no manager
    // runs, when a gone manager left its property behind, or while a starting manager has
    // put up its check window but does not manage windows yet (mutter, for some
    // milliseconds). The manager selection WM_S0 tells no more: fluxbox never takes it.
    std::optional<QString> managerName();
    // Whether a window manager has taken the window: it is in the manager's list of the
    // windows it manages (_NET_CLIENT_LIST) and framed.
    bool managed(const Window& window);
    // The frame a window manager says it put around the window (_NET_FRAME_EXTENTS).
    std::optional<QMargins> frameExtents(const Window& window);
    // The part of the screen that a window manager leaves to windows on the current desktop
    // (_NET_WORKAREA).
    std::optional<QRect> workArea();
    // Whether a client (a window manager in a keyboard move) holds the keyboard.
    bool keyboardGrabbed();

    // Waits until the window manager has handled everything sent to it before (a move asked
    // of it, a keyboard move begun), at most the time; true once it has. Without a manager,
    // at once.
    bool catchUpWithManager(int timeoutMs);

    // What a window manager leaves on the display, made up by this connection (on a display
    // without a manager): a live manager's marks, or those of one that has gone, or has not
    // quite come, in one of the ways it can leave them.
    enum class Marks {
        live,
        goneCheckWindow,
        checkWindowNotItsOwn,
        namelessCheckWindow,
        noRedirect
    };
    void pretendManager(Marks marks, const QString& name);
    // What a manager that has ended leaves on a display that no manager runs on now: the root
    // still names its check window, which is gone (goneCheckWindow) or does not name itself
    // (checkWindowNotItsOwn), and still offers to tell frames before mapping.
    void leaveGoneManagersMarks(Marks marks);
    // How many times a client has asked what frame its window will get
    // (_NET_REQUEST_FRAME_EXTENTS), since the display came up.
    int frameQuestions();
    // With a pretended manager's marks: it offers to say what frame a window will get.
    void offerToTellFrames();
    // Answers each question of frames asked at least `afterMs` ago and not yet answered, as a
    // manager does: `frame` written on the window as its _NET_FRAME_EXTENTS. How many are
    // left unanswered.
    int answerFrameQuestions(const QMargins& frame, int afterMs);

    // What a window manager sends when the close box is clicked: WM_DELETE_WINDOW, saying
    // when the click was on the server's clock (CurrentTime: it does not say).
    bool askToClose(const Window& window, std::uint32_t time = XCB_CURRENT_TIME);
    // What a window's menu entry "Move" sends to the window manager: a keyboard move of the
    // window (_NET_WM_MOVERESIZE).
    bool askForKeyboardMove(const Window& window);

    // Each place that the top-level window holding the client (a window manager's frame, or
    // the client itself without one) stood on while shown, since the display came up, oldest
    // first: the frame as a person saw it move. A manager may map its frame before it has
    // framed the client (kwin at 1 x 1, mutter and fluxbox at the client's own size): only a
    // frame taller than its client, its title bar above it, counts.
    std::vector<QRect> placesShown(const Window& window);

  private:
    // What the display said of the root's children since the last look: each one's place,
    // and whether it is shown.
    void hear();
    xcb_window_t topLevelOf(xcb_window_t w);

    xcb_atom_t atom(const char* name);
    std::optional<std::vector<std::uint32_t>> cardinals(xcb_window_t w, const char* name,
                                                        xcb_atom_t type);
    QString fromCompoundText(const QByteArray& bytes);
    bool sendToRoot(xcb_window_t about, const char* message, const std::uint32_t (&data)[5]);

    xcb_connection_t* connection_ = nullptr;
    // A second connection that hears the root's children come, go and move, from the start.
    xcb_connection_t* events_ = nullptr;
    struct TopLevel {
        QRect at;
        bool shown = false;
        std::vector<QRect> placesShown;
    };
    std::map<xcb_window_t, TopLevel> topLevels_;
    int frameQuestions_ = 0;
    std::vector<std::pair<xcb_window_t, QElapsedTimer>> unanswered_;
    xcb_window_t ping_ = XCB_WINDOW_NONE;  // an unmapped window whose size goes via the manager
    xcb_screen_t* screen_ = nullptr;
    int screenNumber_ = 0;
    std::string name_;
    std::map<std::string, xcb_atom_t> atoms_;
    _XDisplay* xlib_ = nullptr;  // only to decode COMPOUND_TEXT titles, as Xlib's users read them
};

}  // namespace real_window
