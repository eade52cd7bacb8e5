#pragma once

#include <QPoint>
#include <QSize>

class QObject;

// The settings a layout gives a top-level window, as the window rules take
// them. Place and sizes are in the layout's pixels.
struct TDesignedWindow {
    // Left, Top: the outer frame's top-left corner; -1 to leave the place to
    // the window manager.
    QPoint place{-1, -1};
    // Width, Height: the outer size, frame included; empty where the
    // client size is given instead.
    QSize outerSize;
    // KeepDesignedPlace: open at the designed place, and in the designed
    // outer size, even where the window reaches past the screen's edge.
    bool keepDesignedPlace = false;
    // ClientWidth, ClientHeight: the size without frame and menu bar.
    QSize clientSize;
    // BorderStyle "bsSingle" (a border the user cannot drag) against the
    // default "bsSizeable".
    bool fixedBorder = false;
    // AutoScroll: the controls lie in a scroll area.
    bool autoScroll = false;
};

// Reads the settings from the dynamic properties the layout set on window.
TDesignedWindow ReadDesignedWindow(const QObject *window);
