#pragma once

#include <QMargins>
#include <optional>

class QWidget;

// What a window manager on an X11 display is told of a window and asked of it. Elsewhere
// (another window system, or no manager running) these do nothing and know nothing.
namespace forms::window_manager {

// The functions that the manager offers on a fixed window's frame: closing, and moving where
// `move` says so, never resizing. Qt itself always offers moving and resizing, and writes the
// hint anew when it creates the native window or changes its flags, so call this after each.
void offerFunctions(QWidget& window, bool move);

// The frame that the manager will put around the window, asked before the window is mapped
// (in logical pixels); nothing when no manager runs or it does not answer.
std::optional<QMargins> frameExtents(QWidget& window);

}  // namespace forms::window_manager
