// x_windows DISPLAY PID: lists the windows of the program with that process id, as the X
// server and a window manager see them, one line each:
//   ID VIEWABLE X Y WIDTH HEIGHT FX FY FWIDTH FHEIGHT NET_WM_NAME WM_NAME
// X Y WIDTH HEIGHT are the client area on the screen; FX FY FWIDTH FHEIGHT the frame that a
// window manager put around it (the client itself without one). The two names are written
// as hexadecimal UTF-8, "-" when missing: _NET_WM_NAME as stored, WM_NAME decoded from its
// own encoding (Latin-1 STRING, COMPOUND_TEXT or UTF8_STRING), as an older window manager or
// a task bar reads it. The listing itself never depends on the caller's locale.
//
// x_windows DISPLAY --wait-for-manager MS: waits until a window manager has taken the display
// (its check window on the root), at most MS milliseconds; status 0 once it has.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

Display* display = nullptr;

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

// A property of the window as Xlib gives it (32-bit items as longs), when it has that type
// and format: its items, and how many there are.
std::optional<std::pair<std::string, unsigned long>> property(Window w, const char* name, Atom type,
                                                              int format, long most) {
    Atom got = None;
    int gotFormat = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<std::pair<std::string, unsigned long>> found;
    if (XGetWindowProperty(display, w, XInternAtom(display, name, False), 0, most, False, type,
                           &got, &gotFormat, &count, &after, &data) == Success &&
        got == type && gotFormat == format) {
        const std::size_t itemSize = format == 32 ? sizeof(long) : format / 8;
        found.emplace(std::string(reinterpret_cast<char*>(data), count * itemSize), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

bool cardinal(Window w, const char* name, long* value) {
    const auto found = property(w, name, XA_CARDINAL, 32, 1);
    if (!found || found->second != 1) {
        return false;
    }
    std::memcpy(value, found->first.data(), sizeof(long));
    return true;
}

std::string netWmName(Window w) {
    const auto found =
        property(w, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False), 8, 1024);
    return found ? found->first : std::string();
}

std::string wmName(Window w) {
    XTextProperty property{};
    std::string name;
    if (XGetWMName(display, w, &property) == 0 || property.value == nullptr) {
        return name;
    }
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && count > 0) {
        name = list[0];
    }
    if (list != nullptr) {
        XFreeStringList(list);
    }
    XFree(property.value);
    return name;
}

// The window's ancestor just below the root: the frame a window manager made, or itself.
Window frameOf(Window w, Window root) {
    for (;;) {
        Window parentRoot = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, w, &parentRoot, &parent, &children, &count) == 0) {
            return w;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root || parent == None) {
            return w;
        }
        w = parent;
    }
}

void list(Window w, Window root, long pid) {
    long owner = 0;
    if (cardinal(w, "_NET_WM_PID", &owner) && owner == pid) {
        XWindowAttributes a{};
        XWindowAttributes f{};
        const Window frame = frameOf(w, root);
        if (XGetWindowAttributes(display, w, &a) != 0 &&
            XGetWindowAttributes(display, frame, &f) != 0) {
            int x = 0, y = 0, fx = 0, fy = 0;
            Window child = None;
            XTranslateCoordinates(display, w, root, 0, 0, &x, &y, &child);
            XTranslateCoordinates(display, frame, root, -f.border_width, -f.border_width, &fx, &fy,
                                  &child);
            std::printf("0x%lx %d %d %d %d %d %d %d %d %d %s %s\n", w,
                        a.map_state == IsViewable ? 1 : 0, x, y, a.width, a.height, fx, fy,
                        f.width + 2 * f.border_width, f.height + 2 * f.border_width,
                        hex(netWmName(w)).c_str(), hex(wmName(w)).c_str());
        }
    }
    Window parentRoot = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, w, &parentRoot, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count; ++i) {
            list(children[i], root, pid);
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
}

bool managed(Window root) {
    const auto check = property(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 32, 1);
    return check && check->second == 1;
}

int waitForManager(long timeoutMs) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, PropertyChangeMask);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!managed(root)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            return 1;
        }
        // Woken by the next change of a root property, or at the end of the time.
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, static_cast<int>(left));
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool waiting = argc == 4 && std::string(argv[2]) == "--wait-for-manager";
    if (argc != 3 && !waiting) {
        std::fprintf(stderr, "usage: %s DISPLAY PID | DISPLAY --wait-for-manager MS\n", argv[0]);
        return 2;
    }
    // Decoding WM_NAME needs a locale that Xlib supports, whatever the caller's is.
    std::setlocale(LC_ALL, "C.UTF-8");
    display = XOpenDisplay(argv[1]);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open display %s\n", argv[1]);
        return 1;
    }
    if (waiting) {
        const int status = waitForManager(std::strtol(argv[3], nullptr, 10));
        XCloseDisplay(display);
        return status;
    }
    XGrabServer(display);  // one consistent picture of the windows
    const Window root = DefaultRootWindow(display);
    list(root, root, std::strtol(argv[2], nullptr, 10));
    XUngrabServer(display);
    XCloseDisplay(display);
    return 0;
}
