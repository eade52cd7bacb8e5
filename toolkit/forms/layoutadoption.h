#pragma once

#include <QtGlobal>

class QMainWindow;
class QScrollArea;
class QWidget;

// What a window built from its layout takes on before it is shown.

// The layout's fonts become their design fonts (see designfont.h); the menu
// bar keeps the desktop's font, as Qt's own menus do.
void AdoptDesignFonts(QMainWindow *form);

// The window's fonts, but the menu bar's, at factor times their sizes.
void ScaleFonts(QMainWindow *form, qreal factor);

// The client area's controls (its direct children) at scale times their
// designed places and sizes.
void ScaleControls(QWidget *client, qreal scale);

// Keyboard navigation in the layout's tab order: the controls that take the
// focus and those that say whether they are tab stops (captions, groups).
void AdoptNavigation(QWidget *form);

// Puts the client area into a scroll area that shows scroll bars once the
// window is smaller than the controls' extent; returns it, or null where the
// form has no client area.
QScrollArea *AdoptScrolling(QMainWindow *form);
