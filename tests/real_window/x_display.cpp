/*
 * Watches and steers an X display from outside the program under test. One XCB connection sends
 * requests and reads state; a second listens for what happens to the root's children, and hear()
 * turns its events into a history of places for each top-level window and a list of frame
 * questions. The methods that report on those drain that connection first, so their answers reach
 * up to the moment of the call. Others act as a window manager would, or leave the marks of one on
 * the root. Xlib is opened only when a COMPOUND_TEXT title has to be decoded.
 */
#include "real_window/x_display.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>

// Xlib last: its macros (None, Status, Bool) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace real_window {

namespace {

// XCB allocates replies with malloc and leaves them to the caller, so the deleter is std::free and
// not delete.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A request that failed gives an empty pointer, which callers test before reading. Where the
// result is dropped on the spot, the call serves only as a round trip: the server has then handled
// what this connection sent before.
template <typename T>
Reply<T> owned(T* reply) {
    return Reply<T>(reply, &std::free);
}

// The length counts bytes whatever the property's format, and the bytes are copied, so the result
// outlives the reply.
QByteArray bytesOf(const xcb_get_property_reply_t* reply) {
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
}

// _NET_WM_MOVERESIZE's direction for a move with the keyboard, and the source of a request
// from a normal application.
constexpr std::uint32_t kMoveWithKeyboard = 10;
constexpr std::uint32_t kFromAnApplication = 1;

}  // namespace

// A display that cannot be opened still leaves an object behind; connected() is how a caller finds
// out.
XDisplay::XDisplay(const QString& name) : name_(name.toStdString()) {
    connection_ = xcb_connect(name_.c_str(), &screenNumber_);
    if (xcb_connection_has_error(connection_) != 0) {
        return;
    }
    // XCB fills screenNumber_ from the display's name, 1 for ":0.1", and the roots can only be
    // stepped through one by one. A list that ends too early leaves no screen.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber_ && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    screen_ = it.rem > 0 ? it.data : nullptr;
    // An event mask belongs to one client's view of a window, so listening on a connection of its
    // own survives pretendManager(), which sets the root's mask on the other one.
    events_ = xcb_connect(name_.c_str(), nullptr);
    if (screen_ != nullptr && xcb_connection_has_error(events_) == 0) {
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(events_, screen_->root, XCB_CW_EVENT_MASK, &mask);
        // Waits until the server has taken the mask; a window created after the constructor
        // returns is then sure to be reported.
        owned(xcb_get_input_focus_reply(events_, xcb_get_input_focus(events_), nullptr));
    }
}

XDisplay::~XDisplay() {
    if (ping_ != XCB_WINDOW_NONE && connected()) {
        xcb_destroy_window(connection_, ping_);
        xcb_flush(connection_);
    }
    if (xlib_ != nullptr) {
        XCloseDisplay(xlib_);
    }
    // xcb_connect returns an object even when it fails, so a connection in error is released here
    // as well.
    xcb_disconnect(events_);
    xcb_disconnect(connection_);
}

// Drains the listening connection into topLevels_, frameQuestions_ and unanswered_. The mask on
// the root reports its direct children only, so the keys of topLevels_ are a manager's frames, or
// the program's windows themselves where nobody has reparented them.
void XDisplay::hear() {
    // Everything the display did up to now has been said on this connection once its round
    // trip is back.
    owned(xcb_get_input_focus_reply(events_, xcb_get_input_focus(events_), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(events_)) {
        // The top bit marks an event that a client sent with SendEvent. Client messages arrive
        // with it set and would match no kind if it stayed.
        const auto kind = event->response_type & 0x7f;
        if (kind == XCB_CONFIGURE_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            // The entry is made here if the window is new to the map, as for one created before
            // this connection began to listen.
            TopLevel& t = topLevels_[e->window];
            // X gives the outer corner but the size without the border: a width of 100 with a
            // border of 2 takes up 104 pixels.
            t.at =
                QRect(e->x, e->y, e->width + 2 * e->border_width, e->height + 2 * e->border_width);
            // A move while the window is hidden changes only where it stands. It enters the
            // history when the window is mapped there, so the history holds no place that was
            // never shown.
            if (t.shown) {
                t.placesShown.push_back(t.at);
            }
        } else if (kind == XCB_MAP_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            TopLevel& t = topLevels_[e->window];
            t.shown = true;
            t.placesShown.push_back(t.at);
        } else if (kind == XCB_UNMAP_NOTIFY) {
            topLevels_[reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window].shown =
                false;
        } else if (kind == XCB_CLIENT_MESSAGE) {
            // Sent to the root for a manager's ears, heard here alongside.
            const auto* e = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (e->type == atom("_NET_REQUEST_FRAME_EXTENTS")) {
                // The clock starts when the question is read here, not when it was sent, so the
                // delay in answerFrameQuestions() counts from the first hear() that meets it.
                ++frameQuestions_;
                QElapsedTimer since;
                since.start();
                unanswered_.emplace_back(e->window, since);
            }
        } else if (kind == XCB_CREATE_NOTIFY) {
            // Notes the place a window is born with; one that is mapped without ever being
            // configured would otherwise enter its history with no proper rectangle.
            const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            topLevels_[e->window].at =
                QRect(e->x, e->y, e->width + 2 * e->border_width, e->height + 2 * e->border_width);
        }
        std::free(event);
    }
}

// Climbs from parent to parent, a round trip each, until the next step would be the root. A client
// inside a manager's frame gives the frame; a window directly below the root, or one already
// destroyed, gives itself.
xcb_window_t XDisplay::topLevelOf(xcb_window_t w) {
    for (;;) {
        const auto tree =
            owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, w), nullptr));
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
            return w;
        }
        w = tree->parent;
    }
}

// A running total since construction; answering a question does not lower it.
int XDisplay::frameQuestions() {
    hear();
    return frameQuestions_;
}

// Replaces the root's whole _NET_SUPPORTED list and returns once the server has it, so that a
// program started afterwards finds the offer. Needs a display that opened, as it uses screen_
// unchecked.
void XDisplay::offerToTellFrames() {
    const xcb_atom_t supported[] = {atom("_NET_REQUEST_FRAME_EXTENTS"), atom("_NET_FRAME_EXTENTS")};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, screen_->root, atom("_NET_SUPPORTED"),
                        XCB_ATOM_ATOM, 32, 2, supported);
    owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

// Answers each question at least `afterMs` old by writing the extents on the window that asked,
// and returns how many still wait. With 400, a question heard 150 ms ago is kept and counted, one
// heard 410 ms ago is answered and forgotten. Margins of left 1, top 20, right 1 and bottom 1 go
// out as 1, 1, 20, 1.
int XDisplay::answerFrameQuestions(const QMargins& frame, int afterMs) {
    hear();
    // left, right, top, bottom
    const std::uint32_t extents[] = {std::uint32_t(frame.left()), std::uint32_t(frame.right()),
                                     std::uint32_t(frame.top()), std::uint32_t(frame.bottom())};
    // Erasing hands back the next entry, so the iterator is stepped only past a question that is
    // kept.
    for (auto it = unanswered_.begin(); it != unanswered_.end();) {
        if (it->second.elapsed() < afterMs) {
            ++it;
            continue;
        }
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, it->first,
                            atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4, extents);
        it = unanswered_.erase(it);
    }
    // Property changes have no reply to wait for; unflushed, they could stay in this process's
    // buffer and the program would go on waiting.
    xcb_flush(connection_);
    return int(unanswered_.size());
}

// The places are those of the window's present ancestor below the root: once a manager has framed
// the window, the frame's history counts and not what the client did before.
std::vector<QRect> XDisplay::placesShown(const Window& window) {
    const xcb_window_t top = topLevelOf(window.xid());
    hear();
    std::vector<QRect> places;
    for (const QRect& place : topLevels_[top].placesShown) {
        // A manager's frame is taller than its client, its title bar above it; before the
        // manager has given the frame that size, the frame is not yet what a person sees.
        const bool framed = top == window.xid() || (place.width() >= window.geometry.width() &&
                                                    place.height() > window.geometry.height());
        // For a client of 640x480, a frame still at 640x480 is passed over and one of 642x501 is
        // kept. Only repeats in a row are dropped: A, A, B, A becomes A, B, A, so a jump away and
        // back still shows.
        if (framed && (places.empty() || places.back() != place)) {
            places.push_back(place);
        }
    }
    return places;
}

// Also turns false when the connection is lost later, since XCB keeps the error. It says nothing
// of the listening connection.
bool XDisplay::connected() const {
    return screen_ != nullptr && xcb_connection_has_error(connection_) == 0;
}

// The size comes from the connection's setup data, read once on connecting, so a later change of
// resolution does not show here. Without a screen the size is invalid, which image() sees as
// nothing to read.
QSize XDisplay::screenSize() const {
    return screen_ != nullptr ? QSize(screen_->width_in_pixels, screen_->height_in_pixels)
                              : QSize();
}

// An atom keeps its number as long as the server runs, so each name costs one round trip. The name
// is created if the server does not know it yet.
xcb_atom_t XDisplay::atom(const char* name) {
    const auto known = atoms_.find(name);
    if (known != atoms_.end()) {
        return known->second;
    }
    const auto reply = owned(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    // A failed request is not remembered, so the next call asks again.
    if (reply) {
        atoms_.emplace(name, found);
    }
    return found;
}

// Reads at most 1024 values of 32 bits. A property that is missing or of another type gives
// nothing, while one that is there but empty gives an empty list. The length is in bytes, so 16
// bytes make 4 values.
std::optional<std::vector<std::uint32_t>> XDisplay::cardinals(xcb_window_t w, const char* name,
                                                              xcb_atom_t type) {
    const auto reply = owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, w, atom(name), type, 0, 1024), nullptr));
    if (!reply || reply->type != type || reply->format != 32) {
        return std::nullopt;
    }
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

// Finds the windows whose _NET_WM_PID is `pid`, mapped or not, in three steps: walk the tree, read
// each window found, then decode the old-style names once the server is free again.
std::vector<Window> XDisplay::windowsOf(qint64 pid) {
    std::vector<Window> found;
    if (!connected()) {
        return found;
    }
    xcb_connection_t* c = connection_;
    const xcb_window_t root = screen_->root;
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    const xcb_atom_t netWmName = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_atom_t compoundText = atom("COMPOUND_TEXT");

    // A grabbed server handles no other client's requests, so the tree, the places and the names
    // belong to one moment. Until the ungrab nothing here may wait for another client, not even
    // for a second connection of this process: it would wait for ever.
    xcb_grab_server(c);
    // The tree level by level, the requests of a level sent together; the owner of each window
    // read on the way.
    std::map<xcb_window_t, xcb_window_t> parentOf;
    std::vector<xcb_window_t> level{root}, program;
    while (!level.empty()) {
        std::vector<xcb_query_tree_cookie_t> trees;
        std::vector<xcb_get_property_cookie_t> owners;
        // All requests of a level leave before the first reply is read, so a level costs about one
        // wait instead of two for each window. The replies are matched to the windows by index.
        for (const xcb_window_t w : level) {
            trees.push_back(xcb_query_tree(c, w));
            owners.push_back(xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1));
        }
        std::vector<xcb_window_t> next;
        for (std::size_t i = 0; i < level.size(); ++i) {
            const auto tree = owned(xcb_query_tree_reply(c, trees[i], nullptr));
            const auto owner = owned(xcb_get_property_reply(c, owners[i], nullptr));
            if (owner && owner->format == 32 && xcb_get_property_value_length(owner.get()) == 4 &&
                *static_cast<const std::uint32_t*>(xcb_get_property_value(owner.get())) == pid) {
                program.push_back(level[i]);
            }
            if (tree) {
                const xcb_window_t* children = xcb_query_tree_children(tree.get());
                for (int k = 0; k < xcb_query_tree_children_length(tree.get()); ++k) {
                    // Kept for every window below the root, so that the frames can be found later
                    // without asking the server again.
                    parentOf[children[k]] = level[i];
                    next.push_back(children[k]);
                }
            }
        }
        level = std::move(next);
    }

    // Holds the old-style name undecoded, because decoding may need the Xlib connection, which
    // cannot be served during the grab.
    struct Raw {
        Window window;
        QByteArray legacyName;
        xcb_atom_t legacyType = XCB_ATOM_NONE;
    };
    std::vector<Raw> raws;
    for (const xcb_window_t w : program) {
        // The window's ancestor just below the root: the frame a window manager made, or itself.
        xcb_window_t frame = w;
        // For a client in a container in a frame this stops at the frame, whose parent is the
        // root. A window directly below the root does not enter the loop and is its own frame.
        while (parentOf.count(frame) != 0 && parentOf[frame] != root) {
            frame = parentOf[frame];
        }
        const auto attributes = xcb_get_window_attributes(c, w);
        const auto size = xcb_get_geometry(c, w);
        // A window's own geometry is relative to its parent, here perhaps a frame; translating its
        // corner 0, 0 gives the place on the screen.
        const auto place = xcb_translate_coordinates(c, w, root, 0, 0);
        const auto frameSize = xcb_get_geometry(c, frame);
        const auto name = xcb_get_property(c, 0, w, netWmName, utf8, 0, 1024);
        const auto legacy = xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 1024);
        const auto a = owned(xcb_get_window_attributes_reply(c, attributes, nullptr));
        const auto g = owned(xcb_get_geometry_reply(c, size, nullptr));
        const auto p = owned(xcb_translate_coordinates_reply(c, place, nullptr));
        const auto f = owned(xcb_get_geometry_reply(c, frameSize, nullptr));
        const auto n = owned(xcb_get_property_reply(c, name, nullptr));
        const auto l = owned(xcb_get_property_reply(c, legacy, nullptr));
        if (!a || !g || !p || !f) {
            continue;  // destroyed while being looked at
        }
        Raw raw;
        // Written in hexadecimal, so window 4194311 becomes 0x400007.
        raw.window.id = QStringLiteral("0x%1").arg(w, 0, 16);
        // Viewable means that the window and all its ancestors are mapped; a mapped client in a
        // hidden frame does not count.
        raw.window.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
        raw.window.geometry = QRect(p->dst_x, p->dst_y, g->width, g->height);
        // A child of the root stands at its outer corner, its border around its size.
        raw.window.frame =
            QRect(f->x, f->y, f->width + 2 * f->border_width, f->height + 2 * f->border_width);
        // A missing property comes back with another type, and the title then stays empty. Unlike
        // a missing geometry, that does not drop the window.
        if (n && n->type == utf8) {
            raw.window.title = QString::fromUtf8(bytesOf(n.get()));
        }
        if (l && l->format == 8) {
            raw.legacyName = bytesOf(l.get());
            raw.legacyType = l->type;
        }
        raws.push_back(raw);
    }
    // The flush sends the ungrab off at once; left in the buffer, it would keep the whole display
    // frozen, and the Xlib connection used below would hang.
    xcb_ungrab_server(c);
    xcb_flush(c);

    // WM_NAME decoded from its own encoding (Latin-1 STRING, UTF8_STRING or COMPOUND_TEXT), as
    // an older window manager or a task bar reads it.
    for (Raw& raw : raws) {
        if (raw.legacyType == XCB_ATOM_STRING) {
            raw.window.legacyTitle = QString::fromLatin1(raw.legacyName);
        } else if (raw.legacyType == utf8) {
            raw.window.legacyTitle = QString::fromUtf8(raw.legacyName);
        } else if (raw.legacyType == compoundText) {
            raw.window.legacyTitle = fromCompoundText(raw.legacyName);
        }
        found.push_back(raw.window);
    }
    return found;
}

// Opens the Xlib connection at the first call and keeps it for later ones. If it cannot be opened
// the text is empty, and the next call tries again.
QString XDisplay::fromCompoundText(const QByteArray& bytes) {
    if (xlib_ == nullptr) {
        // Xlib decodes COMPOUND_TEXT into UTF-8 only in a locale that it supports, whatever
        // locale the test was given; the test process reads no other text by the C library's
        // locale.
        std::setlocale(LC_CTYPE, "C.UTF-8");
        xlib_ = XOpenDisplay(name_.c_str());
        if (xlib_ == nullptr) {
            return {};
        }
    }
    // The bytes as read with the rest of the window: asking Xlib for the window's name would
    // end this process when the window has gone in the meantime.
    QByteArray copy = bytes;
    XTextProperty property{};
    property.value = reinterpret_cast<unsigned char*>(copy.data());
    property.encoding = XInternAtom(xlib_, "COMPOUND_TEXT", False);
    property.format = 8;
    property.nitems = static_cast<unsigned long>(copy.size());
    char** list = nullptr;
    int count = 0;
    QString text;
    // A positive result counts characters that could not be converted, so such a text is still
    // taken; failures are negative. Of several strings in the property, the first is used.
    if (Xutf8TextPropertyToTextList(xlib_, &property, &list, &count) >= Success && count > 0) {
        text = QString::fromUtf8(list[0]);
    }
    if (list != nullptr) {
        XFreeStringList(list);
    }
    return text;
}

// Takes the pixels from the root, so whatever covers a window is in its picture. The result has
// the size of `box`, black where it reaches beyond the screen or when there is no connection; a
// failed read gives a null image.
QImage XDisplay::image(const QRect& box) {
    QImage out(box.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    const QRect on = box.intersected(QRect(QPoint(0, 0), screenSize()));
    if (!connected() || on.isEmpty()) {
        return out;
    }
    const auto reply = owned(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root,
                      static_cast<std::int16_t>(on.x()), static_cast<std::int16_t>(on.y()),
                      static_cast<std::uint16_t>(on.width()),
                      static_cast<std::uint16_t>(on.height()), ~0u),
        nullptr));
    // Xvfb's 24-bit screens hold 32 bits a pixel, 0x00RRGGBB, least significant byte first,
    // as a QImage of Format_RGB32 holds them on this machine.
    const int length = reply ? xcb_get_image_data_length(reply.get()) : 0;
    // The length check also guards the loop below, which reads width times height pixels: 90x50
    // must bring 18000 bytes.
    if (!reply || reply->depth != 24 ||
        xcb_get_setup(connection_)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        length != on.width() * on.height() * 4) {
        qWarning() << "no 32-bit pixels of the screen" << on;
        return QImage();
    }
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get()));
    for (int y = 0; y < on.height(); ++y) {
        // Shifts the part on the screen to its place in the box: for a box starting at x = -10,
        // the screen's column 0 lands in column 10.
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(on.y() - box.y() + y)) + on.x() - box.x();
        for (int x = 0; x < on.width(); ++x) {
            // Qt keeps the top byte of Format_RGB32 at 0xff; with the server's spare byte left in,
            // equal colours would compare as different.
            line[x] = 0xff000000u | pixels[y * on.width() + x];
        }
    }
    return out;
}

// Names the running manager, or nothing unless each sign of a live one holds, since the property
// on the root can outlast the manager that wrote it.
std::optional<QString> XDisplay::managerName() {
    if (!connected()) {
        return std::nullopt;
    }
    const auto check = cardinals(screen_->root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    if (!check || check->size() != 1) {
        return std::nullopt;
    }
    const xcb_window_t w = check->front();
    // The check window must point to itself. If it is gone the read fails, and if its number now
    // belongs to some other window, that one lacks the property.
    const auto self = cardinals(w, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    const auto name = owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256),
        nullptr));
    const auto root = owned(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, screen_->root), nullptr));
    // all_event_masks joins the masks of all clients. The server grants the redirect on the root
    // to one client at a time, the manager, so without it nobody is managing.
    if (!self || self->size() != 1 || self->front() != w || !name ||
        xcb_get_property_value_length(name.get()) == 0 || !root ||
        (root->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) == 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(bytesOf(name.get()));
}

// Being on the manager's client list is not enough: the frame in this snapshot must also reach
// beyond the client area. A window that a manager lists but gives no frame counts as not managed.
bool XDisplay::managed(const Window& window) {
    const auto clients = cardinals(screen_->root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
    return clients && std::find(clients->begin(), clients->end(), window.xid()) != clients->end() &&
           window.frame.contains(window.geometry) && window.frame != window.geometry;
}

// The property's order differs from that of QMargins: 1, 1, 20, 1 becomes left 1, top 20, right 1,
// bottom 1.
std::optional<QMargins> XDisplay::frameExtents(const Window& window) {
    const auto extents = cardinals(window.xid(), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (!extents || extents->size() != 4) {
        return std::nullopt;
    }
    const auto& e = *extents;  // left, right, top, bottom
    return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
}

std::optional<QRect> XDisplay::workArea() {
    if (!connected()) {
        return std::nullopt;
    }
    const auto areas = cardinals(screen_->root, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
    const auto desktop = cardinals(screen_->root, "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL);
    // The list holds four numbers for each desktop, so desktop 2 starts at index 8 and needs at
    // least 12 numbers. With no current desktop named, the first one is read.
    const std::size_t at = desktop && desktop->size() == 1 ? 4 * desktop->front() : 0;
    if (!areas || areas->size() < at + 4) {
        return std::nullopt;
    }
    const auto& a = *areas;
    return QRect(int(a[at]), int(a[at + 1]), int(a[at + 2]), int(a[at + 3]));
}

// X has no request that asks who holds the keyboard, so this tries to grab it. Success means that
// it was free, and it is given back at once; a failure for a reason other than an existing grab
// counts as not grabbed.
bool XDisplay::keyboardGrabbed() {
    if (!connected()) {
        return false;
    }
    const auto reply = owned(
        xcb_grab_keyboard_reply(connection_,
                                xcb_grab_keyboard(connection_, 0, screen_->root, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr));
    if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        return false;
    }
    return reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

// Waits until the manager has worked through the requests queued before this call, using the
// resize of a probe window as the marker. With no manager the server resizes the probe itself, and
// the first look succeeds.
bool XDisplay::catchUpWithManager(int timeoutMs) {
    if (!connected()) {
        return false;
    }
    xcb_connection_t* c = connection_;
    // The probe is made once and reused, stands off the screen and is never mapped. It does not
    // set override-redirect, which would let its resizes bypass the manager.
    if (ping_ == XCB_WINDOW_NONE) {
        ping_ = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, ping_, screen_->root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
    }
    // A manager redirects the size changes of the root's children and passes on those of
    // windows it does not manage: the new size shows once it has got through its queue to it.
    const auto width = [&] {
        const auto g = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, ping_), nullptr));
        return g ? int(g->width) : 0;
    };
    // Switches between 1 and 2, because asking for the width it already has would look finished
    // before the manager had done anything.
    const std::uint32_t wanted = width() == 1 ? 2 : 1;
    xcb_configure_window(c, ping_, XCB_CONFIG_WINDOW_WIDTH, &wanted);
    xcb_flush(c);
    QElapsedTimer clock;
    clock.start();
    while (width() != int(wanted)) {
        if (clock.elapsed() > timeoutMs || !connected()) {
            return false;
        }
        QThread::msleep(2);
    }
    return true;
}

// Puts up the signs that managerName() checks, leaving out the one that `marks` names. Meant for a
// display with no manager running, as a second client is refused the redirect.
void XDisplay::pretendManager(Marks marks, const QString& name) {
    xcb_connection_t* c = connection_;
    const std::uint32_t redirect =
        marks == Marks::noRedirect ? 0u : std::uint32_t(XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
    // With the redirect held, a program's request to map a window only becomes an event for this
    // connection. With noRedirect the mask is 0 and windows come up by themselves.
    xcb_change_window_attributes(c, screen_->root, XCB_CW_EVENT_MASK, &redirect);
    const xcb_window_t check = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, check, screen_->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto pointTo = [&](xcb_window_t on) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, on, atom("_NET_SUPPORTING_WM_CHECK"),
                            XCB_ATOM_WINDOW, 32, 1, &check);
    };
    pointTo(screen_->root);
    if (marks != Marks::checkWindowNotItsOwn) {
        pointTo(check);
    }
    if (marks != Marks::namelessCheckWindow) {
        const QByteArray utf8 = name.toUtf8();
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, check, atom("_NET_WM_NAME"),
                            atom("UTF8_STRING"), 8, std::uint32_t(utf8.size()), utf8.constData());
    }
    // Destroyed last, because the properties above can only be written on a window that exists.
    // The root goes on naming the dead number.
    if (marks == Marks::goneCheckWindow) {
        xcb_destroy_window(c, check);
    }
    owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // all of it done
}

// Unlike pretendManager(), takes no redirect and puts neither a name nor a pointer to itself on
// the check window. The root alone claims a manager, and still offers to answer frame questions.
void XDisplay::leaveGoneManagersMarks(Marks marks) {
    xcb_connection_t* c = connection_;
    // A window of this connection's, with nothing on it, or gone again at once.
    const xcb_window_t check = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, check, screen_->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (marks == Marks::goneCheckWindow) {
        xcb_destroy_window(c, check);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen_->root, atom("_NET_SUPPORTING_WM_CHECK"),
                        XCB_ATOM_WINDOW, 32, 1, &check);
    const xcb_atom_t supported[] = {atom("_NET_REQUEST_FRAME_EXTENTS"), atom("_NET_FRAME_EXTENTS")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen_->root, atom("_NET_SUPPORTED"),
                        XCB_ATOM_ATOM, 32, 2, supported);
    owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // all of it done
}

// Asks the way a manager does when its close box is pressed: the window's own client gets the
// message and decides. True means that the server accepted the message, not that the window has
// closed.
bool XDisplay::askToClose(const Window& window, std::uint32_t time) {
    if (!connected()) {
        return false;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.window = window.xid();
    event.type = atom("WM_PROTOCOLS");
    event.format = 32;
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = time;
    const auto sent = xcb_send_event_checked(connection_, 0, window.xid(), XCB_EVENT_MASK_NO_EVENT,
                                             reinterpret_cast<const char*>(&event));
    // The check waits for the server and returns null when there was no error; an error, such as
    // for a window already gone, is freed here.
    return owned(xcb_request_check(connection_, sent)) == nullptr;
}

// The zeros are the pointer's position and button, which a move by keyboard does not use. True
// does not say that the manager began the move.
bool XDisplay::askForKeyboardMove(const Window& window) {
    return sendToRoot(window.xid(), "_NET_WM_MOVERESIZE",
                      {0, 0, kMoveWithKeyboard, 0, kFromAnApplication});
}

// Takes a reference to an array of exactly five values, so that sizeof gives the 20 bytes the
// message holds; for a pointer it would give the pointer's size.
bool XDisplay::sendToRoot(xcb_window_t about, const char* message, const std::uint32_t (&data)[5]) {
    if (!connected()) {
        return false;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.window = about;
    event.type = atom(message);
    event.format = 32;
    std::memcpy(event.data.data32, data, sizeof data);
    // These two masks bring the message to the manager, which holds the redirect, and to whoever
    // listens for substructure changes, the second connection here included.
    const auto sent = xcb_send_event_checked(
        connection_, 0, screen_->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
    return owned(xcb_request_check(connection_, sent)) == nullptr;
}

}  // namespace real_window
