#include "tlabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
    // Captions are shown as typed, never interpreted as markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    WatchParent(parent);
}

// A new text or font changes the label's size hint, and Qt then asks the
// parent, once it is visible, to lay out its children again: that request,
// however the text was set, is when the label fits its text. While the
// window is still hidden, being built from its layout, fonts and captions
// change several times; the label measures only the last of them, when it
// is shown.
void TLabel::WatchParent(QWidget *parent)
{
    if (m_watchedParent != nullptr)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = parent;
    if (parent != nullptr)
        parent->installEventFilter(this);
}

bool TLabel::event(QEvent *event)
{
    const bool handled = QLabel::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        WatchParent(parentWidget());
        break;
    case QEvent::Show:
    case QEvent::FontChange:
        FitText();
        break;
    default:
        break;
    }
    return handled;
}

bool TLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedParent && event->type() == QEvent::LayoutRequest)
        FitText();
    return QLabel::eventFilter(watched, event);
}

void TLabel::FitText()
{
    if (isVisible() && size() != sizeHint())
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
        QPainter painter(this);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.backgroundColor = palette().color(backgroundRole());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    TLabel::paintEvent(event);
}
