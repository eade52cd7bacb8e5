#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

class QWindow;

// What the program asks of an X window manager directly, where Qt has no
// call for it. On any other platform each of these does nothing (or answers
// as if nothing stood in the way).
namespace X11Desktop {

// True when the program runs on X.
bool IsActive();

// True while a mouse button is held: a window manager is then usually in
// the middle of an interactive move or resize and ignores size requests.
bool PointerButtonHeld();

// True when a window manager announces itself on the screen.
bool WindowManagerRunning();

// Asks the task bar not to list the window; set before the window is mapped.
void SkipTaskbar(QWindow *window);

// Moves a mapped window so that its outer frame's top-left corner is at a
// place in screen pixels. Qt itself places in device-independent pixels
// only, which miss some screen pixels at a fractional density.
void PlaceFrameAt(QWindow *window, QPoint screenPixels);

// The window manager's frame around a window, in screen pixels; empty
// where none is reported (no window manager, or not framed yet).
QMargins FrameExtents(QWindow *window);

// The part of the window's screen that windows may cover, in screen pixels:
// Qt's available geometry (the screen less the panels the window manager
// reports in its work area), read without Qt's rounding to its own pixels.
// An empty rectangle off X.
QRect AvailableArea(QWindow *window);

// The client window's size on the X server, in screen pixels, whatever Qt
// last assumed; an invalid size where it cannot be read.
QSize ServerSize(QWindow *window);

// Asks for a new client size in screen pixels, without Qt assuming it
// granted before the window manager has answered.
void RequestServerSize(QWindow *window, QSize size);

// Where a window manager has reported a wrong place for the window (a
// synthetic ConfigureNotify, which Qt trusts, at its frame's origin, or
// none at all), tells Qt the place the X server knows, so that menus and
// other pop-ups open beside the window and not off it.
void CorrectReportedPosition(QWindow *window);

// The value of the desktop settings manager's _XSETTINGS_SETTINGS property
// on the program's screen, as the manager wrote it; empty where no manager
// runs or what it published cannot be read.
std::vector<std::uint8_t> DesktopSettingsProperty();

// The X server's number for an atom's name; 0 off X or where it cannot be
// read.
std::uint32_t AtomNamed(const char *name);

} // namespace X11Desktop
