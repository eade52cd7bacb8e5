#pragma once

#include <QMargins>
#include <QSize>

#include <functional>

class QFont;
class QPaintDevice;

// What a window's size on the screen is held against, in the screen's own
// pixels but for the menu bar.
struct TScreenRoom {
    // The screen's available area (the screen less its panels); empty for
    // no limit.
    QSize available;
    // The window manager's frame, asked for only where it matters.
    std::function<QMargins()> frame;
    // The menu bar above the client area, in Qt's pixels.
    int menuBarHeight = 0;
    // Screen pixels per Qt pixel.
    qreal devicePixelRatio = 1.0;
};

// How a window without scroll bars is rescaled for its screen: its fonts'
// sizes times fontFactor, its places and sizes in Qt's pixels times
// layoutScale.
struct TScreenScale {
    qreal fontFactor = 1.0;
    qreal layoutScale = 1.0;
};

// The general rule scales a window whose text renders larger than designed
// by its text's height (LayoutScale). Where its frame would then be larger
// than the available area, the text is made smaller, in whole screen
// pixels, to the largest size with which the frame fits, and the places and
// sizes follow its new height; never smaller than the design at 96 pixels
// per inch, which is kept where even it does not fit. designedClient is the
// client area's size in the layout, without the menu bar.
TScreenScale ScaleForScreen(const QFont &shown, const QPaintDevice *device, QSize designedClient,
                            const TScreenRoom &room);
