#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QScreen;
class QWindow;

// What the program asks of an X window manager directly, where Qt has no
// call for it. On any other platform each of these does nothing (or answers
// as if nothing stood in the way).
namespace X11Desktop {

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

// The outer frame's top-left corner in screen pixels while a window
// manager frames the window; none while the window stands on the root
// window itself (no window manager, or not framed yet).
std::optional<QPoint> FramePlace(QWindow *window);

// For a window that no window manager frames any more because the one that
// did has stopped without putting it back (it was killed): stands the
// window where its size hints' gravity tells the next window manager to put
// the frame's corner at screenPixels, as a window manager that exits in
// order leaves it. With north-west gravity the window itself goes to that
// corner; with static gravity it stays where it is.
void ReturnToFramePlace(QWindow *window, QPoint screenPixels);

// The part of the window's screen that windows may cover, in screen pixels:
// Qt's available geometry (the screen less the panels the window manager
// reports in its work area), read without Qt's rounding to its own pixels.
// An empty rectangle off X.
QRect AvailableArea(QWindow *window);
QRect AvailableArea(const QScreen *screen);

// The frame the window manager will put around a normal window, in screen
// pixels, asked of it before any window is shown (as window managers that
// offer it answer for a window not yet mapped); empty where none runs or
// none answers.
QMargins EstimatedFrameExtents();

// Asks for a new client size in screen pixels, without Qt assuming it
// granted before the window manager has answered.
void RequestServerSize(QWindow *window, QSize size);

// Where a window manager has reported a wrong place for the window (a
// synthetic ConfigureNotify, which Qt trusts, at its frame's origin, or
// none at all), tells Qt the place the X server knows, so that menus and
// other pop-ups open beside the window and not off it.
void CorrectReportedPosition(QWindow *window);

} // namespace X11Desktop
