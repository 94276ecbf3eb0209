#pragma once

#include <QtGlobal>
#include <optional>

class QWidget;

// When a window manager asked a window to close. On an X11 display the manager's request
// (WM_DELETE_WINDOW) carries the time of what made it ask, a click on the close box say, on the
// X server's clock: the clock of the pointer's own events. Elsewhere nothing says when.
namespace forms::close_request {

// Starts listening for the requests; later calls do nothing. Call it once the application
// exists, before a window can be asked to close.
void listen();

// The time in the manager's latest request to close the window, taken: a second call says
// nothing. Nothing when there was none, or it gave no time (CurrentTime).
std::optional<quint64> takeTime(const QWidget& window);

}  // namespace forms::close_request
