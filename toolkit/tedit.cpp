#include "tedit.h"

#include "controlpalette.h"
#include "eventguard.h"
#include "tapplication.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <limits>

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // The box itself limits nothing; QLineEdit would stop at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
    setProperty("TabStop", true);
    KeepOwnWindowColor(this);
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.isEmpty() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    QString passed;
    passed.reserve(typed.size());
    const bool handled = RunEventHandler([&] {
        for (QChar key : typed) {
            emit OnKeyPress(this, key);
            if (!key.isNull())
                passed.append(key);
        }
    });
    if (!handled) {
        event->accept(); // a failed handler swallows the key
        return;
    }

    if (passed == typed) {
        QLineEdit::keyPressEvent(event);
    } else if (!passed.isEmpty()) {
        QKeyEvent changed(event->type(), Qt::Key_unknown, event->modifiers(), passed,
                          event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QLineEdit::keyPressEvent(&changed);
        event->setAccepted(changed.isAccepted());
    } else {
        event->accept();
    }
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Focus that arrives from another control, by key or from code, selects the
    // whole text so typing replaces it; a click places the caret instead.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        selectAll();
        break;
    }
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (Application != nullptr)
        Application->UseQtTranslations();
    QLineEdit::contextMenuEvent(event);
}
