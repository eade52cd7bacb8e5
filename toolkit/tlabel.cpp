#include "tlabel.h"

#include <QEvent>

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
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
    adjustSize();
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

TStaticText::TStaticText(QWidget *parent)
    : TLabel(parent)
{
    setProperty("TabStop", false);
}
