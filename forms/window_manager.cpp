#include "forms/window_manager.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Xlib last: its macros (None, Status, Bool) clash with Qt's names.
#include <X11/Xlib.h>

namespace forms::window_manager {

namespace {

// The Motif window manager hints: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHintFunctions = 1;
constexpr std::uint32_t kFunctionMove = 4, kFunctionClose = 32;
// How long a manager may take to say what frame it will give a window.
constexpr int kFrameAnswerMs = 250;

// The toolkit's X11 display, or nothing on another window system.
QNativeInterface::QX11Application* x11() {
    return qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                              : nullptr;
}

xcb_connection_t* sharedConnection() {
    return x11() != nullptr ? x11()->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

PropertyReply property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type,
                       std::uint32_t longs) {
    return PropertyReply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, longs), nullptr),
        &std::free);
}

// The 32-bit values of a property, as many as it holds up to `longs`.
std::vector<std::uint32_t> values(const PropertyReply& reply) {
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t rootOf(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// A manager that says it can tell a window's frame before mapping it.
bool managerTellsFrames(xcb_connection_t* c) {
    const xcb_window_t root = rootOf(c);
    if (values(property(c, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1))
            .empty()) {
        return false;
    }
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    for (const std::uint32_t supported :
         values(property(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096))) {
        if (supported == request) {
            return true;
        }
    }
    return false;
}

std::optional<QMargins> extentsOn(xcb_connection_t* c, xcb_window_t w, xcb_atom_t extents) {
    const std::vector<std::uint32_t> v = values(property(c, w, extents, XCB_ATOM_CARDINAL, 4));
    if (v.size() != 4) {
        return std::nullopt;
    }
    // left, right, top, bottom
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3]));
}

}  // namespace

void offerFunctions(QWidget& window, bool move) {
    xcb_connection_t* c = sharedConnection();
    if (c == nullptr || !window.testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const auto w = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t hints = atom(c, "_MOTIF_WM_HINTS");
    std::array<std::uint32_t, 5> motif{};
    const std::vector<std::uint32_t> written = values(property(c, w, hints, hints, 5));
    std::copy_n(written.begin(), std::min<std::size_t>(written.size(), 5), motif.begin());
    // The decorations stay as Qt chose them; only what the user may do with the frame changes.
    motif[0] |= kHintFunctions;
    motif[1] = kFunctionClose | (move ? kFunctionMove : 0);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, hints, hints, 32, 5, motif.data());
    xcb_flush(c);
}

std::optional<QMargins> frameExtents(QWidget& window) {
    xcb_connection_t* shared = sharedConnection();
    if (shared == nullptr || !managerTellsFrames(shared)) {
        return std::nullopt;
    }
    Display* display = x11()->display();
    // A connection of our own, so that the manager's answer can be waited for here without
    // taking events from the toolkit's.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> own(
        xcb_connect(display != nullptr ? DisplayString(display) : nullptr, nullptr),
        &xcb_disconnect);
    xcb_connection_t* c = own.get();
    if (xcb_connection_has_error(c) != 0) {
        return std::nullopt;
    }
    const auto w = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);

    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = w;
    ask.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);

    std::optional<QMargins> margins;
    QElapsedTimer clock;
    clock.start();
    while (!margins && clock.elapsed() < kFrameAnswerMs) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const bool answer =
                (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == extents;
            std::free(event);
            if (answer) {
                margins = extentsOn(c, w, extents);
            }
        }
        if (!margins) {
            pollfd wait{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&wait, 1, static_cast<int>(kFrameAnswerMs - clock.elapsed()) + 1);
        }
    }
    if (!margins) {
        margins = extentsOn(c, w, extents);  // told before the question was asked
    }
    if (margins) {
        const double ratio = window.devicePixelRatioF();
        *margins = QMargins(qRound(margins->left() / ratio), qRound(margins->top() / ratio),
                            qRound(margins->right() / ratio), qRound(margins->bottom() / ratio));
    }
    return margins;
}

}  // namespace forms::window_manager
