#pragma once

#include <QFont>

// Layouts name their fonts in points at 96 pixels per inch. On screen they
// become the same character height in layout pixels, in the designed face
// where it exists or else in a plain sans-serif face with Cyrillic that
// keeps close to the designed text widths.
QFont DesignFont(const QFont &designed);

inline constexpr auto FallbackFontFamily = "PT Sans";

// Makes the layouts' face resolve straight to the fallback where it is
// missing, instead of through fontconfig's slow search for a look-alike,
// and gives Qt's own texts the same face.
void RegisterDesignFontSubstitutes();
