#pragma once

#include <QColor>

class QWidget;

// WCAG 2 contrast ratio of two colours, from 1 (the same) to 21 (black on
// white).
double ContrastRatio(const QColor &first, const QColor &second);

// The colour a text is drawn in on surface: the desktop's text colour, except
// where it would all but vanish there (below 3:1, the floor for large text)
// and black reads better; there black. Light text on yellow under a dark
// theme is the case: light themes, and every other surface, keep the
// desktop's colour.
QColor ReadableTextColor(const QColor &desktopText, const QColor &surface);

// Paints control's surface in its own colour, with texts on it in the
// desktop's text colour as ReadableTextColor allows, in every colour group;
// the controls on it that show their parent's colour take both. Called again
// when the desktop's palette changes.
void PaintOwnSurface(QWidget *control, const QColor &surface);

// Fusion paints button, edit and menu-bar frames from the Window role, so a
// control that keeps its own colours must not inherit that role, nor the
// text colour of a window painted in another colour, from its form. Follows
// the desktop's palette when it changes.
void KeepOwnWindowColor(QWidget *control);
