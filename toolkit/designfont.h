#pragma once

#include <QFont>

// Layouts name their fonts in points at 96 pixels per inch. On screen they
// become the same character height in layout pixels, in the designed face
// where it exists or else in a plain sans-serif face with Cyrillic that
// keeps close to the designed text widths.
QFont DesignFont(const QFont &designed);

inline constexpr auto FallbackFontFamily = "PT Sans";

// Gives Qt's own texts (the menu bar, message boxes) the fallback face, at
// the size Qt would give them, so that one face serves the whole program.
void UseFallbackFontForQtTexts();
