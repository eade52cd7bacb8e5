/*
 * Asks the X server single questions over Qt's own connection and waits for each reply, so most
 * calls cost a round trip. The queries start from Connection(), and its null off X becomes a
 * neutral answer: false, an invalid size or 0. A failed request ends the same way, as its reply is
 * null.
 */
#include "x11server.h"

#include "xcbreply.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstring>

namespace {

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE here means a
    // failed request, not an unknown name.
    const auto reply = X11Server::Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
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
    const auto reply = Owned(xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, RootWindow(connection)), nullptr));
    // The mask also carries modifier keys such as Shift, and wheel steps as buttons 4 and 5;
    // neither may count as held.
    const uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return reply != nullptr && (reply->mask & buttons) != 0;
}

QSize ServerSize(QWindow *window)
{
    xcb_connection_t *connection = Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr)
        return {};
    // winId() would create a native window where none exists; the handle() check above prevents
    // that.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto reply
        = Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    return reply != nullptr ? QSize(reply->width, reply->height) : QSize();
}

std::uint32_t AtomNamed(const char *name)
{
    xcb_connection_t *connection = Connection();
    return connection != nullptr ? Atom(connection, name) : std::uint32_t{XCB_ATOM_NONE};
}

} // namespace X11Server
