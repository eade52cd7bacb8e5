/*
 * A mouse click, Space and Enter all end in Qt's clicked() signal, which the constructor forwards
 * to OnClick inside RunEventHandler, so handlers run by one path whichever way the button is
 * pressed.
 */
#include "tbutton.h"

#include "controlpalette.h"
#include "eventguard.h"

#include <QKeyEvent>

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("TabStop", true);
    KeepOwnWindowColor(this);
    connect(this, &QPushButton::clicked, this,
            [this] { RunEventHandler([this] { emit OnClick(this); }); });
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    // Outside a dialog Qt ignores Enter on a focused button; press it here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    // Auto-repeats of a held Enter come here too, so holding the key does not call click() again
    // and again.
    QPushButton::keyPressEvent(event);
}
