#pragma once

#include <QSize>

#include <cstdint>

class QWindow;
struct xcb_connection_t;

// What the program reads of the X server itself, over Qt's own connection to
// it. Off X each of these answers as if nothing were there.
namespace X11Server {

// True when the program runs on X.
bool IsActive();

// True while a mouse button is held: a window manager is then usually in
// the middle of an interactive move or resize and ignores size requests.
bool PointerButtonHeld();

// The client window's size on the X server, in screen pixels, whatever Qt
// last assumed; an invalid size where it cannot be read.
QSize ServerSize(QWindow *window);

// The X server's number for an atom's name; 0 off X or where it cannot be
// read.
std::uint32_t AtomNamed(const char *name);

// Qt's connection to the X server; null off X.
xcb_connection_t *Connection();

// The root window of the connection's first screen.
std::uint32_t RootWindow(xcb_connection_t *connection);

} // namespace X11Server
