#include "tradiogroup.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// Where the caption starts, and the room kept free around it on the line.
constexpr int CaptionIndent = 8;
constexpr int CaptionGap = 2;

} // namespace

TRadioGroup::TRadioGroup(QWidget *parent)
    : QGroupBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setProperty("TabStop", false);
}

void TRadioGroup::paintEvent(QPaintEvent * /*event*/)
{
    // The style's own group box fills its inside with a shade of its own and
    // puts the caption above the frame; the frame is drawn here instead, as a
    // line only, in the colour the style outlines its frames with.
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QString caption = title();
    const QRect captionRect(CaptionIndent, 0, metrics.horizontalAdvance(caption) + 2 * CaptionGap,
                            metrics.height());
    const int lineTop = captionRect.center().y();

    painter.save();
    painter.setClipRegion(QRegion(rect()) - captionRect);
    painter.setPen(palette().color(QPalette::Window).darker(140));
    painter.drawRect(rect().adjusted(0, lineTop, -1, -1));
    painter.restore();

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = captionRect;
        focus.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    style()->drawItemText(&painter, captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), caption, QPalette::WindowText);
}

// A group box that cannot take the focus by itself repaints nothing when it
// gets it anyway; the caption's mark needs the repaint.
void TRadioGroup::focusInEvent(QFocusEvent *event)
{
    QGroupBox::focusInEvent(event);
    update();
}

void TRadioGroup::focusOutEvent(QFocusEvent *event)
{
    QGroupBox::focusOutEvent(event);
    update();
}
