#include "designfont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

#include <cmath>

namespace {

// Installed under this very name. QFontDatabase::hasFamily would first ask
// fontconfig for an alias, a substitution through its whole configuration,
// and it lists every installed family on each call; the answer cannot
// change while the program runs.
bool IsInstalled(const QString &family)
{
    static QHash<QString, bool> known;
    auto found = known.constFind(family);
    if (found == known.cend())
        found
            = known.insert(family, QFontDatabase::families().contains(family, Qt::CaseInsensitive));
    return found.value();
}

} // namespace

QFont DesignFont(const QFont &designed)
{
    QFont font = designed;
    if (designed.pointSizeF() > 0) {
        // The character height in whole layout pixels, as the layout stores
        // it, given back in points: Qt renders points by the screen's pixels
        // per inch, which are 96 wherever it scales the window itself.
        const long pixels = std::lround(designed.pointSizeF() * 96.0 / 72.0);
        font.setPointSizeF(static_cast<qreal>(pixels) * 72.0 / 96.0);
    }
    // One face, resolved here once, never left to fontconfig's slow search
    // for a look-alike: every further family Qt is given costs a fontconfig
    // search for script fallbacks at the first text drawn.
    const QString family = designed.families().value(0, designed.family());
    font.setFamilies({IsInstalled(family) ? family : QString::fromLatin1(FallbackFontFamily)});
    font.setStyleHint(QFont::SansSerif);
    return font;
}

qreal LayoutScale(const QFont &shown, const QPaintDevice *device)
{
    if (shown.pointSizeF() <= 0)
        return 1.0;
    QFont atLayoutDensity = shown;
    atLayoutDensity.setPixelSize(static_cast<int>(std::lround(shown.pointSizeF() * 96.0 / 72.0)));
    const qreal designedHeight = QFontMetricsF(atLayoutDensity).height();
    if (designedHeight <= 0)
        return 1.0;
    return QFontMetricsF(shown, device).height() / designedHeight;
}
