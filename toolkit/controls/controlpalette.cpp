#include "controlpalette.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr QPalette::ColorGroup ColorGroups[]
    = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Below this a text counts as lost on its surface.
constexpr double LeastContrast = 3.0;

double RelativeLuminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
        + 0.0722 * linear(rgb.blueF());
}

void PinDesktopColors(QWidget *control)
{
    const QPalette desktop = QApplication::palette(control);
    QPalette palette = control->palette();
    // Setting a role explicitly marks it as the control's own.
    palette.setColor(QPalette::Window, desktop.color(QPalette::Window));
    for (QPalette::ColorGroup group : ColorGroups)
        palette.setColor(group, QPalette::WindowText, desktop.color(group, QPalette::WindowText));
    control->setPalette(palette);
}

// Pins a control's colours again once the desktop's palette has changed:
// the window hears of that change, its controls of their new palettes.
class DesktopColorKeeper : public QObject
{
public:
    explicit DesktopColorKeeper(QWidget *control)
        : QObject(control)
    {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange)
            && watched == parent())
            PinDesktopColors(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

double ContrastRatio(const QColor &first, const QColor &second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableTextColor(const QColor &desktopText, const QColor &surface)
{
    const double kept = ContrastRatio(desktopText, surface);
    if (kept >= LeastContrast)
        return desktopText;
    const QColor black(Qt::black);
    return ContrastRatio(black, surface) > kept ? black : desktopText;
}

void PaintOwnSurface(QWidget *control, const QColor &surface)
{
    const QPalette desktop = QApplication::palette(control);
    // Only the roles set here are the control's own; the rest it inherits.
    QPalette own = control->palette();
    own.setResolveMask(0);
    // A window's text is left to the desktop where it reads; a control in a
    // window takes its own, lest it show the window's.
    const bool window = control->isWindow();
    for (QPalette::ColorGroup group : ColorGroups) {
        own.setColor(group, QPalette::Window, surface);
        const QColor shown = desktop.color(group, QPalette::WindowText);
        const QColor text = ReadableTextColor(shown, surface);
        if (!window || text != shown)
            own.setColor(group, QPalette::WindowText, text);
    }
    control->setPalette(own);
}

void KeepOwnWindowColor(QWidget *control)
{
    PinDesktopColors(control);
    new DesktopColorKeeper(control);
}
