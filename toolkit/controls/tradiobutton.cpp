#include "tradiobutton.h"

#include "controlpalette.h"
#include "eventguard.h"
#include "tcolor.h"

#include <QFocusEvent>

TRadioButton::TRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
    setAutoExclusive(true);
    setAutoFillBackground(false);
    UpdateTabStop();
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        UpdateTabStop();
        if (checked)
            RunEventHandler([this] { emit OnClick(this); });
    });
}

void TRadioButton::SetParentColor(bool parentColor)
{
    m_parentColor = parentColor;
    setAutoFillBackground(!parentColor);
    if (parentColor)
        setPalette(QPalette());
    else
        PaintOwnSurface(this, ColorToQColor(clBtnFace));
}

bool TRadioButton::event(QEvent *event)
{
    const bool handled = QRadioButton::event(event);
    // Its own grey is the desktop's, and so is its text, whatever colour
    // the window around it takes.
    const QEvent::Type type = event->type();
    if ((type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange)
        && !m_parentColor)
        PaintOwnSurface(this, ColorToQColor(clBtnFace));
    return handled;
}

bool TRadioButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void TRadioButton::focusInEvent(QFocusEvent *event)
{
    // Qt hands the tab stop to whichever radio last had the focus; keep it on
    // the checked one.
    QRadioButton::focusInEvent(event);
    UpdateSiblingTabStops();
}

void TRadioButton::UpdateTabStop()
{
    setFocusPolicy(isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioButton::UpdateSiblingTabStops()
{
    if (parentWidget() == nullptr) {
        UpdateTabStop();
        return;
    }
    for (auto *sibling : parentWidget()->findChildren<TRadioButton *>(Qt::FindDirectChildrenOnly))
        sibling->UpdateTabStop();
}
