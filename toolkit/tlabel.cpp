/*
 * Keeps a plain-text label as large as its caption, measuring again after a text or font change.
 * One flag, m_autoSize, gates this: it starts true unless the parent's window is a TForm not yet
 * built, and StartAutoSize turns it on for good. The focusable variant adds only a focus frame.
 */
#include "tlabel.h"

#include "tform.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
    // A label created as part of a window's layout waits for the window.
    if (auto *form = qobject_cast<TForm *>(parent != nullptr ? parent->window() : nullptr))
        m_autoSize = form->IsBuilt();
    // Captions are shown as typed, never interpreted as markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setText(const QString &text)
{
    QLabel::setText(text);
    if (m_autoSize)
        adjustSize();
}

void TLabel::StartAutoSize()
{
    m_autoSize = true;
    adjustSize();
}

void TLabel::changeEvent(QEvent *event)
{
    // The base class handles the new font first, so adjustSize measures with it.
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_autoSize)
        adjustSize();
}

TStaticText::TStaticText(QWidget *parent)
    : TLabel(parent)
{
    setProperty("TabStop", false);
}

void TStaticText::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        // The inner scope ends this painter before the base class paints the same widget; the text
        // lands on top of the frame.
        QPainter painter(this);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.backgroundColor = palette().color(backgroundRole());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    TLabel::paintEvent(event);
}
