/*
 * Hands out the two toolbar extension icons as placeholders and passes every other icon request
 * straight to the base style. A placeholder is an icon engine that remembers the style, the icon's
 * number and the layout direction. The first call that needs the real icon asks the style for it
 * and keeps the answer for later calls.
 */
#include "tstyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

namespace {

// An icon made on its first use, from the style that was asked for it.
class DeferredStyleIcon : public QIconEngine
{
public:
    DeferredStyleIcon(QStyle *style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : m_style(style)
        , m_which(which)
        , m_direction(direction)
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // Only the real icon can answer this, so asking it ends the delay just as painting does.
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredStyleIcon"); }
    // A copy taken before the first use makes its own icon later; one taken afterwards carries the
    // finished icon along.
    QIconEngine *clone() const override { return new DeferredStyleIcon(*this); }

private:
    const QIcon &Icon()
    {
        // A separate flag, because the style may answer with a null icon: that answer is kept too,
        // and the style is not asked again.
        if (!m_made) {
            m_made = true;
            // The style may have been replaced since: the current one draws.
            QStyle *style = m_style ? m_style.data() : QApplication::style();
            QStyleOption option;
            option.direction = m_direction;
            m_icon = style->standardIcon(m_which, &option);
        }
        return m_icon;
    }

    // Becomes null when the style is destroyed, which an icon may outlive.
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    Qt::LayoutDirection m_direction;
    bool m_made = false;
    QIcon m_icon;
};

} // namespace

TStyle::TStyle(QStyle *base)
    : QProxyStyle(base)
{ }

QIcon TStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                           const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The option's direction goes before the widget's, and the widget's before the application's:
    // a right-to-left option with a left-to-right widget gives a right-to-left icon.
    Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    if (option != nullptr)
        direction = option->direction;
    else if (widget != nullptr)
        direction = widget->layoutDirection();
    // The base style is passed, not this one: asked again, this one would return another
    // placeholder, and the first use would recurse without end. QIcon owns the engine.
    return QIcon(new DeferredStyleIcon(baseStyle(), icon, direction));
}
