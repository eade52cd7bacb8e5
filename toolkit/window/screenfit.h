#pragma once

#include <QPoint>
#include <QRect>

// Where a window whose outer frame is `outer` goes so that it lies inside
// `area`: its own place where it fits, else moved just enough, as window
// managers that keep windows on the screen move it. A window larger than the
// area keeps its left and top edges (the caption and its window menu) inside.
QPoint PlaceInside(const QRect &outer, const QRect &area);
