#include "x11server.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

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
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, RootWindow(connection)), nullptr);
    const uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    const bool held = reply != nullptr && (reply->mask & buttons) != 0;
    std::free(reply);
    return held;
}

QSize ServerSize(QWindow *window)
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr)
        return {};
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_geometry_reply_t *reply
        = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    const QSize size = reply != nullptr ? QSize(reply->width, reply->height) : QSize();
    std::free(reply);
    return size;
}

std::uint32_t AtomNamed(const char *name)
{
    xcb_connection_t *connection = Connection();
    return connection != nullptr ? Atom(connection, name) : std::uint32_t{XCB_ATOM_NONE};
}

} // namespace X11Server
