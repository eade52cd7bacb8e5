/*
 * Applies the desktop's published settings to Qt's application-wide defaults.
 * FollowDesktopSettings fetches the property only under the gnome platform theme and has
 * ParseXSettings decode it. Each setting is then handled by itself, so a missing or unusable one
 * does not hold back the others.
 */
#include "desktopsettings.h"

#include "x11desktop.h"
#include "xsettings.h"

#include <QApplication>
#include <QIcon>

namespace {

// Timings outside these are taken as a broken publisher's, not a choice.
constexpr int LongestInterval = 10000; // ms
constexpr int LongestDistance = 200; // pixels

bool Plausible(std::int32_t value, int largest)
{
    return value > 0 && value <= largest;
}

} // namespace

std::optional<QFont> FontFromGtkName(const QString &name)
{
    const QString trimmed = name.trimmed();
    const qsizetype split = trimmed.lastIndexOf(QLatin1Char(' '));
    // Without a space lastIndexOf gives -1, so a bare family or a bare size is refused.
    if (split <= 0)
        return std::nullopt;
    QString size = trimmed.mid(split + 1);
    const bool pixels = size.endsWith(QLatin1String("px"));
    if (pixels)
        size.chop(2);
    bool number = false;
    const double value = size.toDouble(&number);
    // The negated range also refuses NaN, which fails every comparison.
    if (!number || !(value >= 1.0 && value <= 200.0))
        return std::nullopt;
    // Style words stay in the family: "DejaVu Sans Bold 10.5" asks for the family "DejaVu Sans
    // Bold".
    QFont font(trimmed.left(split).trimmed());
    if (pixels)
        font.setPixelSize(qRound(value));
    else
        font.setPointSizeF(value);
    return font;
}

void FollowDesktopSettings()
{
    if (qgetenv("QT_QPA_PLATFORMTHEME") != "gnome")
        return;
    const std::vector<std::uint8_t> property = X11Desktop::DesktopSettingsProperty();
    if (property.empty())
        return;
    const std::optional<XSettings> settings = ParseXSettings(property);
    if (!settings)
        return;

    if (const auto name = StringSetting(*settings, "Gtk/FontName")) {
        if (const auto font
            = FontFromGtkName(QString::fromUtf8(name->data(), qsizetype(name->size()))))
            QApplication::setFont(*font);
    }
    const auto blink = IntegerSetting(*settings, "Net/CursorBlink");
    const auto blinkTime = IntegerSetting(*settings, "Net/CursorBlinkTime");
    // An empty optional never equals 0, so only a published 0 stops the blinking, and it then
    // overrides any blink time. With Net/CursorBlink absent, a plausible time still applies.
    if (blink == 0)
        QApplication::setCursorFlashTime(0); // a steady cursor
    else if (blinkTime && Plausible(*blinkTime, LongestInterval))
        QApplication::setCursorFlashTime(*blinkTime);
    if (const auto time = IntegerSetting(*settings, "Net/DoubleClickTime");
        time && Plausible(*time, LongestInterval))
        QApplication::setDoubleClickInterval(*time);
    if (const auto distance = IntegerSetting(*settings, "Net/DndDragThreshold");
        distance && Plausible(*distance, LongestDistance))
        QApplication::setStartDragDistance(*distance);
    if (const auto icons = StringSetting(*settings, "Net/IconThemeName"); icons && !icons->empty())
        QIcon::setThemeName(QString::fromUtf8(icons->data(), qsizetype(icons->size())));
}
