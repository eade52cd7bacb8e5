/*
 * Converts a layout font's point size to pixels and puts a fallback family behind the designed
 * ones.
 */
#include "designfont.h"

#include <QStringList>

#include <cmath>

QFont DesignFont(const QFont &designed)
{
    QFont font = designed;
    // A font sized in pixels reports -1 here and keeps its size. 8 points give 10.67, rounded to
    // 11 pixels.
    if (designed.pointSizeF() > 0) {
        // 96 layout pixels per inch; Qt's own scaling handles denser screens.
        font.setPixelSize(static_cast<int>(std::lround(designed.pointSizeF() * 96.0 / 72.0)));
    }
    QStringList families = designed.families();
    if (families.isEmpty())
        families.append(designed.family());
    if (!families.contains(QLatin1String(FallbackFontFamily)))
        families.append(QLatin1String(FallbackFontFamily));
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
