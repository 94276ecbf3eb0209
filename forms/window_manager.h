#pragma once

#include <QMargins>
#include <QPoint>
#include <functional>
#include <optional>

class QWidget;

// What a window manager on an X11 display is told of a window, asked of it and heard from it.
// Elsewhere (another window system) these do nothing and know nothing. Positions and frames
// are logical pixels, as the toolkit's.
namespace forms::window_manager {

// Whether the window is on an X11 display at all.
bool onX11();

// Whether a window manager runs on the window's own screen: the root names a check window
// that exists and names itself as the check window. A property left behind by a manager that
// has gone names a window that is no longer there, or one that says nothing of it.
bool running(QWidget& window);

// The functions that the manager offers on a fixed window's frame: closing, and moving where
// `move` says so, never resizing. Qt itself always offers moving and resizing, and writes the
// hint anew when it creates the native window or changes its flags, so call this after each.
void offerFunctions(QWidget& window, bool move);

// The frame that the manager will put around the window, asked before the window is mapped;
// nothing when no manager runs, it does not offer to tell, or it does not answer. A manager
// that once left the question unanswered is not asked again.
std::optional<QMargins> frameBeforeMapping(QWidget& window);

// The frame that the manager has put around the window, once it has said (_NET_FRAME_EXTENTS).
std::optional<QMargins> frame(QWidget& window);

// Where the window's client area stands on the screen now, as the display has it.
std::optional<QPoint> clientPosition(QWidget& window);

// Whether a window manager may be moving or resizing a window now, and taking no other word
// on it meanwhile: a mouse button is held on something that is not the program's, or another
// client holds the keyboard (a move by the keyboard).
bool managerMayBeMoving(QWidget& window);

// Shows the window through `show` so that the manager puts the centre of the frame where the
// centre of the client area was asked to be: for a manager that cannot say beforehand what
// frame it gives. The toolkit writes a gravity of its own as it maps the window, so the display
// is held for that moment and the hint rewritten before the manager reads it.
void showKeepingCentre(QWidget& window, const std::function<void()>& show);

// Calls `placed` with the place of the client area on the display once the window manager
// has placed the mapped window, and again at each later word of the manager: the window is
// mapped and, under a manager, framed (at the MapNotify, or the manager's own ConfigureNotify,
// that completes this). Until the window is destroyed.
void whenPlaced(QWidget& window, std::function<void(QPoint)> placed);

}  // namespace forms::window_manager
