#include "x11server.h"

#include "xcbreply.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QWindow>

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Every atom the program names. They are interned together the first time
// one is asked for: the replies of one batch arrive in one round trip to
// the X server, where each alone would cost its own while the window manager
// frames the first window. The first window asks for one as it is built,
// before it is shown: asked while a window manager was framing it, the
// batch waited 2 ms behind the window manager's requests.
constexpr std::array KnownAtoms{
    "_NET_ACTIVE_WINDOW",         "_NET_FRAME_EXTENTS",
    "_NET_REQUEST_FRAME_EXTENTS", "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",   "_NET_WM_STATE",
    "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WORKAREA",
};

} // namespace

namespace X11Server {

xcb_connection_t *Connection()
{
    const auto *x11 = qGuiApp != nullptr
        ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
        : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

std::uint32_t RootWindow(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    return xcb_setup_roots_iterator(setup).data->root;
}

bool IsActive()
{
    return Connection() != nullptr;
}

bool PointerButtonHeld()
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr)
        return false;
    const auto reply = Owned(xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, RootWindow(connection)), nullptr));
    const uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return reply != nullptr && (reply->mask & buttons) != 0;
}

QSize ServerSize(QWindow *window)
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr)
        return {};
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto reply
        = Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    return reply != nullptr ? QSize(reply->width, reply->height) : QSize();
}

std::uint32_t AtomNamed(const char *name)
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr)
        return XCB_ATOM_NONE;
    // An atom's number never changes while the connection lasts.
    static xcb_connection_t *internedFor = nullptr;
    static QHash<QByteArray, xcb_atom_t> atoms;
    const auto intern = [&](const auto &names) {
        std::vector<xcb_intern_atom_cookie_t> cookies;
        for (const char *atomName : names)
            cookies.push_back(xcb_intern_atom(
                connection, 0, static_cast<uint16_t>(std::strlen(atomName)), atomName));
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            if (const auto reply = Owned(xcb_intern_atom_reply(connection, cookies[i], nullptr)))
                atoms.insert(names[i], reply->atom);
        }
    };
    if (connection != internedFor) {
        internedFor = connection;
        atoms.clear();
        intern(KnownAtoms);
    }
    if (!atoms.contains(name))
        intern(std::array{name});
    return atoms.value(name, XCB_ATOM_NONE);
}

} // namespace X11Server
