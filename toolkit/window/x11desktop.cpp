#include "x11desktop.h"

#include "x11server.h"
#include "xcbreply.h"

#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <thread>

namespace X11Desktop {

using X11Server::Connection;
using X11Server::Owned;
using X11Server::PropertyValues;
using X11Server::RootWindow;

bool WindowManagerRunning()
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr)
        return true;
    const xcb_atom_t check = X11Server::AtomNamed("_NET_SUPPORTING_WM_CHECK");
    return !PropertyValues(connection, RootWindow(connection), check, XCB_ATOM_WINDOW, 1).empty();
}

void SkipTaskbar(QWindow *window)
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr || window == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = X11Server::AtomNamed("_NET_WM_STATE");
    const xcb_atom_t skip = X11Server::AtomNamed("_NET_WM_STATE_SKIP_TASKBAR");
    // Appended to whatever state the window already asks for; Qt keeps
    // the atoms it does not manage itself when it maps the window.
    const auto atoms = PropertyValues(connection, id, state, XCB_ATOM_ATOM, 32);
    if (std::find(atoms.begin(), atoms.end(), skip) == atoms.end())
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1,
                            &skip);
    xcb_flush(connection);
}

namespace {

// How the window manager reads a requested place: the frame's corner
// (north-west gravity, what Qt asks for a frame's place) or the client's own
// (static gravity, beside the frame's left and top).
bool HasStaticGravity(xcb_connection_t *connection, xcb_window_t id)
{
    constexpr uint32_t GravityFlag = 1U << 9;
    constexpr uint32_t StaticGravity = 10;
    const auto hints
        = PropertyValues(connection, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 18);
    return hints.size() >= 18 && (hints[0] & GravityFlag) != 0 && hints[17] == StaticGravity;
}

// A window's frame extents as the window manager set them; none until it has.
std::optional<QMargins> ExtentsOf(xcb_connection_t *connection, xcb_window_t id)
{
    const auto values = PropertyValues(connection, id, X11Server::AtomNamed("_NET_FRAME_EXTENTS"),
                                       XCB_ATOM_CARDINAL, 4);
    if (values.size() < 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
}

void MoveClient(xcb_connection_t *connection, xcb_window_t id, QPoint place)
{
    const uint32_t values[] = {static_cast<uint32_t>(place.x()), static_cast<uint32_t>(place.y())};
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
}

} // namespace

void PlaceFrameAt(QWindow *window, QPoint screenPixels)
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    QPoint requested = screenPixels;
    if (HasStaticGravity(connection, id)) {
        const QMargins frame = FrameExtents(window);
        requested += QPoint(frame.left(), frame.top());
    }
    MoveClient(connection, id, requested);
}

QMargins FrameExtents(QWindow *window)
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr)
        return {};
    return ExtentsOf(connection, static_cast<xcb_window_t>(window->winId())).value_or(QMargins());
}

std::optional<QPoint> FramePlace(QWindow *window)
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = RootWindow(connection);
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(connection, id);
    const xcb_translate_coordinates_cookie_t whereCookie
        = xcb_translate_coordinates(connection, id, root, 0, 0);
    const auto tree = Owned(xcb_query_tree_reply(connection, treeCookie, nullptr));
    const auto where = Owned(xcb_translate_coordinates_reply(connection, whereCookie, nullptr));
    std::optional<QPoint> place;
    if (tree != nullptr && where != nullptr && tree->parent != root) {
        const QMargins frame = FrameExtents(window);
        if (!frame.isNull())
            place = QPoint(where->dst_x - frame.left(), where->dst_y - frame.top());
    }
    return place;
}

void ReturnToFramePlace(QWindow *window, QPoint screenPixels)
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!HasStaticGravity(connection, id))
        MoveClient(connection, id, screenPixels);
}

QRect AvailableArea(QWindow *window)
{
    if (window == nullptr)
        return {};
    return AvailableArea(window->screen());
}

QRect AvailableArea(const QScreen *screen)
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr)
        return {};
    const xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    QRect area(0, 0, root->width_in_pixels, root->height_in_pixels);
    if (screen != nullptr) {
        // Qt gives a screen's corner in screen pixels and its size in its
        // own; the size is rounded, the root window's edge is exact.
        const qreal ratio = screen->devicePixelRatio();
        const QRect geometry = screen->geometry();
        area &= QRect(geometry.topLeft(),
                      QSize(qRound(geometry.width() * ratio), qRound(geometry.height() * ratio)));
    }
    // As Qt reads the work area: the first desktop's, which the window
    // manager gives for every desktop alike.
    const auto workArea = PropertyValues(
        connection, root->root, X11Server::AtomNamed("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 4);
    if (workArea.size() >= 4)
        area &= QRect(int(workArea[0]), int(workArea[1]), int(workArea[2]), int(workArea[3]));
    return area;
}

QMargins EstimatedFrameExtents()
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr || !WindowManagerRunning())
        return {};
    const xcb_window_t root = RootWindow(connection);
    const xcb_atom_t request = X11Server::AtomNamed("_NET_REQUEST_FRAME_EXTENTS");
    const auto supported = PropertyValues(connection, root, X11Server::AtomNamed("_NET_SUPPORTED"),
                                          XCB_ATOM_ATOM, 1024);
    if (std::find(supported.begin(), supported.end(), request) == supported.end())
        return {};

    // A window of the program's own, never mapped, that the window manager
    // answers for by setting its frame's extents on it.
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = probe;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    // The answer comes once the window manager has read the request: a
    // round trip through it, far shorter than this limit unless it hangs.
    constexpr auto AnswerLimit = std::chrono::seconds(2);
    const auto deadline = std::chrono::steady_clock::now() + AnswerLimit;
    std::optional<QMargins> frame = ExtentsOf(connection, probe);
    while (!frame && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame = ExtentsOf(connection, probe);
    }
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    return frame.value_or(QMargins());
}

void RequestServerSize(QWindow *window, QSize size)
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr || window == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const uint32_t values[]
        = {static_cast<uint32_t>(size.width()), static_cast<uint32_t>(size.height())};
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(connection);
}

void CorrectReportedPosition(QWindow *window)
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr
        || !window->isVisible())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = RootWindow(connection);
    const auto where = Owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr));
    const auto size
        = Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (where != nullptr && size != nullptr) {
        const qreal ratio = window->devicePixelRatio();
        const QPoint believed(qRound(window->x() * ratio), qRound(window->y() * ratio));
        if (believed != QPoint(where->dst_x, where->dst_y)) {
            // The same event a window manager sends after a move: the
            // place in root coordinates.
            xcb_configure_notify_event_t event{};
            event.response_type = XCB_CONFIGURE_NOTIFY;
            event.event = id;
            event.window = id;
            event.x = where->dst_x;
            event.y = where->dst_y;
            event.width = size->width;
            event.height = size->height;
            event.border_width = size->border_width;
            xcb_send_event(connection, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&event));
            xcb_flush(connection);
        }
    }
}

} // namespace X11Desktop
