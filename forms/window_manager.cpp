#include "forms/window_manager.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// Xlib last: its macros (None, Status, Bool) clash with Qt's names.
#include <X11/Xlib.h>

namespace forms::window_manager {

namespace {

// The Motif window manager hints: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHintFunctions = 1;
constexpr std::uint32_t kFunctionMove = 4, kFunctionClose = 32;
// WM_NORMAL_HINTS: 18 values, the flags first and the gravity last.
constexpr std::size_t kSizeHintsLength = 18, kGravityIndex = 17;
constexpr std::uint32_t kGravityGiven = 1u << 9, kCenterGravity = 5;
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

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The reply to a request, or nothing where it failed (a window that is gone): the error is
// taken here, so that it never reaches the toolkit's error log.
template <typename Ask>
auto answer(Ask&& ask) {
    xcb_generic_error_t* error = nullptr;
    auto* reply = ask(&error);
    std::free(error);
    return Reply<std::remove_pointer_t<decltype(reply)>>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // Atoms live as long as the display: each is asked once.
    static std::map<std::string, xcb_atom_t> known;
    if (const auto it = known.find(name); it != known.end()) {
        return it->second;
    }
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const auto reply = answer([&](auto* e) { return xcb_intern_atom_reply(c, cookie, e); });
    const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    known.emplace(name, found);
    return found;
}

// The 32-bit values of a property, as many as it holds up to `longs`; none where the window
// is gone or the property is missing or of another type.
std::vector<std::uint32_t> values(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name,
                                  xcb_atom_t type, std::uint32_t longs) {
    const auto cookie = xcb_get_property(c, 0, w, name, type, 0, longs);
    const auto reply = answer([&](auto* e) { return xcb_get_property_reply(c, cookie, e); });
    if (!reply || reply->format != 32 || reply->type != type) {
        return {};
    }
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t windowOf(QWidget& window) {
    return static_cast<xcb_window_t>(window.winId());
}

// The root of the screen that the window is on.
xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t w) {
    const auto cookie = xcb_get_geometry(c, w);
    const auto reply = answer([&](auto* e) { return xcb_get_geometry_reply(c, cookie, e); });
    return reply ? reply->root : xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The manager's check window on that root, when the manager is alive: the window exists and
// its own _NET_SUPPORTING_WM_CHECK names itself.
std::optional<xcb_window_t> checkWindow(xcb_connection_t* c, xcb_window_t root) {
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> named = values(c, root, check, XCB_ATOM_WINDOW, 1);
    if (named.size() != 1) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t> itself = values(c, named[0], check, XCB_ATOM_WINDOW, 1);
    if (itself.size() != 1 || itself[0] != named[0]) {
        return std::nullopt;
    }
    return named[0];
}

bool supports(xcb_connection_t* c, xcb_window_t root, const char* name) {
    const xcb_atom_t wanted = atom(c, name);
    const std::vector<std::uint32_t> all =
        values(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    return std::find(all.begin(), all.end(), wanted) != all.end();
}

// _NET_FRAME_EXTENTS in the display's pixels: left, right, top, bottom.
std::optional<QMargins> extentsOn(xcb_connection_t* c, xcb_window_t w) {
    const std::vector<std::uint32_t> v =
        values(c, w, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    if (v.size() != 4) {
        return std::nullopt;
    }
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3]));
}

QMargins toLogical(const QMargins& m, const QWidget& window) {
    const double ratio = window.devicePixelRatioF();
    return {qRound(m.left() / ratio), qRound(m.top() / ratio), qRound(m.right() / ratio),
            qRound(m.bottom() / ratio)};
}

// A point of the display in the toolkit's logical pixels: the screen's corner stands where it
// stands on the display, and distances from it are scaled.
QPoint toLogical(QPoint p, const QWidget& window) {
    const QScreen* screen = window.screen();
    const QPoint corner = screen != nullptr ? screen->geometry().topLeft() : QPoint();
    const double ratio = window.devicePixelRatioF();
    return corner +
           QPoint(qRound((p.x() - corner.x()) / ratio), qRound((p.y() - corner.y()) / ratio));
}

// The manager whose check window this was did not answer a question of frames in time; the
// window asked about, until the manager takes it in without a word (ReparentNotify).
std::optional<xcb_window_t> silentManager;
std::optional<xcb_window_t> unanswered;

// Waits on a connection of its own for the manager to write the window's frame extents.
std::optional<QMargins> askFrame(xcb_window_t w, xcb_window_t root) {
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
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);

    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = w;
    ask.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, root,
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
                margins = extentsOn(c, w);
            }
        }
        if (!margins) {
            pollfd wait{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&wait, 1, static_cast<int>(kFrameAnswerMs - clock.elapsed()) + 1);
        }
    }
    return margins ? margins : extentsOn(c, w);  // told before the question was asked
}

// Hears the display's events for the windows that wait to be placed.
class PlacementWatch : public QAbstractNativeEventFilter {
  public:
    static PlacementWatch& instance() {
        static PlacementWatch* watch = [] {
            auto* w = new PlacementWatch;  // lives as long as the application's filters
            QCoreApplication::instance()->installNativeEventFilter(w);
            return w;
        }();
        return *watch;
    }

    void add(QWidget& window, std::function<void(QPoint)> placed) {
        entries_.push_back({&window, std::move(placed), false});
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const bool sentByManager = (event->response_type & 0x80) != 0;
        switch (event->response_type & 0x7f) {
            case XCB_MAP_NOTIFY:
                heard(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window, true);
                break;
            case XCB_UNMAP_NOTIFY:
                heard(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window, false);
                break;
            case XCB_REPARENT_NOTIFY:
                if (reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window ==
                    unanswered) {
                    unanswered.reset();  // taken in without an answer: silent indeed
                }
                break;
            case XCB_PROPERTY_NOTIFY: {
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (change->window == unanswered &&
                    change->atom == atom(sharedConnection(), "_NET_FRAME_EXTENTS")) {
                    // The answer came after all, only late (a busy machine): asked again next
                    // time rather than taken for a manager that never answers.
                    silentManager.reset();
                    unanswered.reset();
                }
                break;
            }
            case XCB_CONFIGURE_NOTIFY:
                // The manager's own word that it has placed or moved the window (ICCCM 4.1.5).
                if (sentByManager) {
                    heard(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window,
                          std::nullopt);
                }
                break;
            default:
                break;
        }
        return false;
    }

  private:
    struct Entry {
        QPointer<QWidget> window;
        std::function<void(QPoint)> placed;
        bool mapped;
    };

    void heard(xcb_window_t w, std::optional<bool> mapped) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return e.window.isNull(); }),
                       entries_.end());
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.window->internalWinId() == w;
        });
        if (it == entries_.end()) {
            return;
        }
        if (mapped) {
            it->mapped = *mapped;
        }
        if (!it->mapped || (!frame(*it->window) && running(*it->window))) {
            return;
        }
        // Where the display has the window now: the place in the manager's own word may be
        // one it had not settled yet (openbox on a busy machine was seen to send its frame's
        // offset for it).
        const std::optional<QPoint> at = clientPosition(*it->window);
        if (at) {
            const std::function<void(QPoint)> placed = it->placed;  // it may add a window
            placed(*at);
        }
    }

    std::vector<Entry> entries_;
};

}  // namespace

bool onX11() {
    return sharedConnection() != nullptr;
}

bool running(QWidget& window) {
    xcb_connection_t* c = sharedConnection();
    return c != nullptr && checkWindow(c, rootOf(c, windowOf(window))).has_value();
}

void offerFunctions(QWidget& window, bool move) {
    xcb_connection_t* c = sharedConnection();
    if (c == nullptr || !window.testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const xcb_window_t w = windowOf(window);
    const xcb_atom_t hints = atom(c, "_MOTIF_WM_HINTS");
    std::array<std::uint32_t, 5> motif{};
    const std::vector<std::uint32_t> written = values(c, w, hints, hints, 5);
    std::copy_n(written.begin(), std::min<std::size_t>(written.size(), 5), motif.begin());
    // The decorations stay as Qt chose them; only what the user may do with the frame changes.
    motif[0] |= kHintFunctions;
    motif[1] = kFunctionClose | (move ? kFunctionMove : 0);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, hints, hints, 32, 5, motif.data());
    xcb_flush(c);
}

std::optional<QMargins> frameBeforeMapping(QWidget& window) {
    xcb_connection_t* c = sharedConnection();
    if (c == nullptr) {
        return std::nullopt;
    }
    const xcb_window_t w = windowOf(window);
    const xcb_window_t root = rootOf(c, w);
    const std::optional<xcb_window_t> manager = checkWindow(c, root);
    if (!manager || manager == silentManager || !supports(c, root, "_NET_REQUEST_FRAME_EXTENTS")) {
        return std::nullopt;
    }
    const std::optional<QMargins> margins = askFrame(w, root);
    if (!margins) {
        silentManager = manager;
        unanswered = w;
        return std::nullopt;
    }
    return toLogical(*margins, window);
}

std::optional<QMargins> frame(QWidget& window) {
    xcb_connection_t* c = sharedConnection();
    if (c == nullptr) {
        return std::nullopt;
    }
    const std::optional<QMargins> margins = extentsOn(c, windowOf(window));
    return margins ? std::optional(toLogical(*margins, window)) : std::nullopt;
}

std::optional<QPoint> clientPosition(QWidget& window) {
    xcb_connection_t* c = sharedConnection();
    if (c == nullptr) {
        return std::nullopt;
    }
    const xcb_window_t w = windowOf(window);
    const auto cookie = xcb_translate_coordinates(c, w, rootOf(c, w), 0, 0);
    const auto reply =
        answer([&](auto* e) { return xcb_translate_coordinates_reply(c, cookie, e); });
    if (!reply) {
        return std::nullopt;
    }
    return toLogical(QPoint(reply->dst_x, reply->dst_y), window);
}

bool managerMayBeMoving(QWidget& window) {
    xcb_connection_t* c = sharedConnection();
    // A button held down on one of the program's own windows: the press is the learner's own.
    if (c == nullptr || QGuiApplication::mouseButtons() != Qt::NoButton) {
        return false;
    }
    const xcb_window_t root = rootOf(c, windowOf(window));
    const auto pointer = xcb_query_pointer(c, root);
    const auto held = answer([&](auto* e) { return xcb_query_pointer_reply(c, pointer, e); });
    constexpr std::uint16_t kButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    if (held && (held->mask & kButtons) != 0) {
        return true;  // a drag, of a title bar or with Alt, goes on elsewhere
    }
    // A move by the keyboard holds the keyboard: a grab of our own fails only then, and goes at
    // once. (Never the pointer's: a grab of the pointer, however brief, could swallow a press.)
    const auto cookie =
        xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const auto grab = answer([&](auto* e) { return xcb_grab_keyboard_reply(c, cookie, e); });
    if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
        return false;
    }
    return grab && grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

void showKeepingCentre(QWidget& window, const std::function<void()>& show) {
    xcb_connection_t* c = sharedConnection();
    if (c == nullptr) {
        show();
        return;
    }
    // No other client, the manager included, is served between the toolkit's map and the
    // hint written after it; the toolkit's own requests on this connection go on.
    xcb_grab_server(c);
    struct Release {
        xcb_connection_t* c;
        ~Release() {
            xcb_ungrab_server(c);
            xcb_flush(c);
        }
    } release{c};
    show();
    const xcb_window_t w = windowOf(window);
    std::vector<std::uint32_t> hints =
        values(c, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, kSizeHintsLength);
    hints.resize(kSizeHintsLength, 0);
    hints[0] |= kGravityGiven;
    hints[kGravityIndex] = kCenterGravity;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kSizeHintsLength, hints.data());
}

void whenPlaced(QWidget& window, std::function<void(QPoint)> placed) {
    if (onX11()) {
        PlacementWatch::instance().add(window, std::move(placed));
    }
}

}  // namespace forms::window_manager
