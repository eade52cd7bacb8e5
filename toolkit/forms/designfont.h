#pragma once

#include <QFont>

class QPaintDevice;

// Layouts name their fonts in points at 96 pixels per inch. On screen they
// become that character height times the screen's pixels per inch over 96
// (the same height in layout pixels where Qt itself scales, its pixels per
// inch being 96 then), in the designed face where it exists or else in a
// plain sans-serif face with Cyrillic that keeps close to the designed text
// widths.
QFont DesignFont(const QFont &designed);

// How much larger than at 96 pixels per inch a window's text renders on
// `device`: its text height there over its text height at the layout's
// density. The window's positions and sizes grow by as much; 1 wherever
// Qt scales the whole window itself.
qreal LayoutScale(const QFont &shown, const QPaintDevice *device);

inline constexpr auto FallbackFontFamily = "PT Sans";
