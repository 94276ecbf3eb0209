#include "forms/close_request.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace forms::close_request {

namespace {

// Sees every event of the toolkit's X connection before the toolkit handles it, and keeps the
// time of each request to close one of our windows; the toolkit still turns the request into
// its close event, which has no time of its own.
class Listener final : public QAbstractNativeEventFilter {
  public:
    explicit Listener(xcb_connection_t* c) {
        // Both names asked of the server at once, then both answers read.
        const auto ask = [c](const char* name) {
            return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        };
        const xcb_intern_atom_cookie_t protocols = ask("WM_PROTOCOLS");
        const xcb_intern_atom_cookie_t deleteWindow = ask("WM_DELETE_WINDOW");
        const auto answer = [c](xcb_intern_atom_cookie_t cookie) {
            std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
                xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
            return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        };
        protocols_ = answer(protocols);
        deleteWindow_ = answer(deleteWindow);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "xcb_generic_event_t" ||
            (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) !=
                XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        if (request->format == 32 && request->type == protocols_ &&
            request->data.data32[0] == deleteWindow_) {
            times[request->window] = request->data.data32[1];
        }
        return false;
    }

    std::map<xcb_window_t, xcb_timestamp_t> times;

  private:
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow_ = XCB_ATOM_NONE;
};

Listener* listener = nullptr;

}  // namespace

void listen() {
    if (listener != nullptr || qGuiApp == nullptr) {
        return;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    listener = new Listener(x11->connection());
    qGuiApp->installNativeEventFilter(listener);
    QObject::connect(qGuiApp, &QObject::destroyed, [] {
        delete listener;
        listener = nullptr;
    });
}

std::optional<quint64> takeTime(const QWidget& window) {
    if (listener == nullptr || !window.testAttribute(Qt::WA_WState_Created)) {
        return std::nullopt;
    }
    const auto it = listener->times.find(static_cast<xcb_window_t>(window.winId()));
    if (it == listener->times.end()) {
        return std::nullopt;
    }
    const xcb_timestamp_t time = it->second;
    listener->times.erase(it);
    return time != XCB_CURRENT_TIME ? std::optional<quint64>(time) : std::nullopt;
}

}  // namespace forms::close_request
