// Waits until a window of the given name is on the screen and painted, then exits: the
// start-up benchmark's stopwatch. "Painted" means that the pixel at the window's centre is no
// longer the black that Xvfb shows in a window nothing has drawn into yet.
//   varnelo_first_paint NAME [TIMEOUT_MS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

Window findViewable(Display* display, Window parent, const char* name) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &title) != 0 && title != nullptr) {
            if (std::strcmp(title, name) == 0 &&
                XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
            XFree(title);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

bool painted(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return false;
    }
    XImage* pixel = XGetImage(display, window, attributes.width / 2, attributes.height / 2, 1, 1,
                              AllPlanes, ZPixmap);
    if (pixel == nullptr) {
        return false;
    }
    const unsigned long value = XGetPixel(pixel, 0, 0);
    XDestroyImage(pixel);
    return (value & 0xffffff) != 0;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}  // a window may go while we look

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s NAME [TIMEOUT_MS]\n", argv[0]);
        return 2;
    }
    const long timeoutMs = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 10000;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
        const Window window = findViewable(display, DefaultRootWindow(display), argv[1]);
        if (window != 0 && painted(display, window)) {
            XCloseDisplay(display);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    XCloseDisplay(display);
    std::fprintf(stderr, "no painted window named %s\n", argv[1]);
    return 1;
}
