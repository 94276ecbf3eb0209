// close_window DISPLAY WINDOW-ID [TIME]: asks a top-level window to close as its close box would.
// With no window manager on the display there is no close box to click, so this sends the
// WM_DELETE_WINDOW message that a window manager sends when the close box is clicked, with the
// X server time of that click (CurrentTime unless given).
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s DISPLAY WINDOW-ID [TIME]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(argv[1]);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open display %s\n", argv[1]);
        return 1;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = argc == 4 ? static_cast<long>(std::strtoul(argv[3], nullptr, 0))
                                        : static_cast<long>(CurrentTime);
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 1;
}
