/*
 * Chooses font and layout scales with which a designed window fits the screen's available area.
 * The general scale is kept if it fits; otherwise the text shrinks one pixel at a time, and the
 * layout follows its measured height.
 */
#include "screenscale.h"

#include "designfont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>

#include <cmath>

namespace {

qreal TextHeight(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return QFontMetricsF(font).height();
}

} // namespace

TScreenScale ScaleForScreen(const QFont &shown, const QPaintDevice *device, QSize designedClient,
                            const TScreenRoom &room)
{
    const TScreenScale general{1.0, LayoutScale(shown, device)};
    const qreal ratio = room.devicePixelRatio;
    if (room.available.isEmpty() || designedClient.isEmpty() || shown.pointSizeF() <= 0
        || general.layoutScale * ratio <= 1.0)
        return general;

    // Asked for once, and only after the early return above, as the fit test below may run many
    // times.
    const QMargins frame = room.frame ? room.frame() : QMargins();
    const auto fits = [&](qreal layoutScale) {
        const auto onScreen = [&](int designed, int extra) {
            // The menu bar's height is added unscaled: 600 designed at scale 1 with a 24 pixel bar
            // and ratio 1.5 gives 936. The frame is added afterwards, already in screen pixels.
            return qRound((qRound(designed * layoutScale) + extra) * ratio);
        };
        return onScreen(designedClient.width(), 0) + frame.left() + frame.right()
            <= room.available.width()
            && onScreen(designedClient.height(), room.menuBarHeight) + frame.top() + frame.bottom()
            <= room.available.height();
    };
    if (fits(general.layoutScale))
        return general;

    // The text's size in screen pixels as shown, and as designed.
    const qreal shownPixels = shown.pointSizeF() * device->logicalDpiY() / 72.0 * ratio;
    const int designedPixels = static_cast<int>(std::lround(shown.pointSizeF() * 96.0 / 72.0));
    const qreal designedHeight = TextHeight(shown, designedPixels);
    if (designedHeight <= 0 || shownPixels <= designedPixels)
        return general;
    // Starts at the largest whole size below the shown one: both 24 and 23.4 give 23. If nothing
    // fits, the loop stops at the designed size, which is used regardless.
    int pixels = static_cast<int>(std::ceil(shownPixels)) - 1;
    for (; pixels > designedPixels; --pixels) {
        if (fits(TextHeight(shown, pixels) / designedHeight / ratio))
            break;
    }
    return {pixels / shownPixels, TextHeight(shown, pixels) / designedHeight / ratio};
}
