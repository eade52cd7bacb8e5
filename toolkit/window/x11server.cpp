#include "x11server.h"

#include "xcbreply.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QWindow>

#include <array>
#include <cstddef>
#include <cstring>

namespace {

// Every atom the program names. They are interned together the first time
// one is asked for: the replies of one batch arrive in one round trip to
// the X server, where each alone would cost its own while the window manager
// frames the first window.
constexpr std::array KnownAtoms{
    "_NET_ACTIVE_WINDOW",     "_NET_FRAME_EXTENTS",         "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_SUPPORTED",         "_NET_SUPPORTING_WM_CHECK",   "_NET_WM_STATE",
    "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WORKAREA",
};

xcb_intern_atom_cookie_t RequestAtom(xcb_connection_t *connection, const char *name)
{
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
}

xcb_atom_t AtomOf(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie)
{
    const auto reply = X11Server::Owned(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// An atom's number never changes while the connection lasts.
class AtomTable
{
public:
    xcb_atom_t Find(xcb_connection_t *connection, const char *name)
    {
        if (connection != m_connection) {
            m_connection = connection;
            m_atoms.clear();
            std::array<xcb_intern_atom_cookie_t, KnownAtoms.size()> cookies{};
            for (std::size_t i = 0; i < KnownAtoms.size(); ++i)
                cookies[i] = RequestAtom(connection, KnownAtoms[i]);
            for (std::size_t i = 0; i < KnownAtoms.size(); ++i)
                Remember(KnownAtoms[i], AtomOf(connection, cookies[i]));
        }
        const auto known = m_atoms.constFind(QByteArray(name));
        if (known != m_atoms.cend())
            return known.value();
        return Remember(name, AtomOf(connection, RequestAtom(connection, name)));
    }

private:
    xcb_atom_t Remember(const char *name, xcb_atom_t atom)
    {
        // An atom the server could not give is asked for again next time.
        if (atom != XCB_ATOM_NONE)
            m_atoms.insert(QByteArray(name), atom);
        return atom;
    }

    xcb_connection_t *m_connection = nullptr;
    QHash<QByteArray, xcb_atom_t> m_atoms;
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
    static AtomTable atoms;
    return connection != nullptr ? atoms.Find(connection, name) : std::uint32_t{XCB_ATOM_NONE};
}

} // namespace X11Server
