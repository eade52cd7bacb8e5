#include "tedit.h"

#include "controlpalette.h"
#include "eventguard.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <utility>

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Qt's own length limit (32767 characters) stays: it keeps a long paste
    // from freezing the window while the line is shaped, and any text that
    // long is still far longer than every answer and the hidden code.
    setFocusPolicy(Qt::StrongFocus);
    setProperty("TabStop", true);
    KeepOwnWindowColor(this);
    // The box reports its first caret position now, while it is hidden.
    // Left to the first focus, that report arrives together with the focus,
    // and a screen reader takes it for the focus itself and says nothing of
    // the box.
    setCursorPosition(0);
    // textEdited comes just before textChanged for the user's own edits
    // (typing, paste, undo); a textChanged alone means code set the text.
    connect(this, &QLineEdit::textEdited, this, [this] { m_editedByUser = true; });
    connect(this, &QLineEdit::textChanged, this, &TEdit::ForgetUndoUnlessEdited);
}

void TEdit::ForgetUndoUnlessEdited()
{
    if (std::exchange(m_editedByUser, false))
        return;
    // setText() starts a new undo history; clear() and insert() from code
    // would keep the old one, so that Ctrl+Z brought back the last answer.
    // The same text again changes nothing and emits nothing.
    if (isUndoAvailable() || isRedoAvailable())
        setText(text());
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int key = event->key();

    // Up and Down move the caret like Left and Right (with Shift, select).
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        QKeyEvent sideways(event->type(), key == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                           modifiers, QString(), event->isAutoRepeat(),
                           static_cast<ushort>(event->count()));
        QLineEdit::keyPressEvent(&sideways);
        event->setAccepted(sideways.isAccepted());
        return;
    }

    // Alt with a key belongs to the menu bar: it types nothing here.
    if (modifiers.testFlag(Qt::AltModifier) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }

    // Ctrl+Enter types a line feed, which a single line cannot hold: the
    // handler sees it, and the box takes nothing and submits nothing.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && modifiers.testFlag(Qt::ControlModifier)) {
        RunEventHandler([this] {
            QChar lineFeed(u'\n');
            emit OnKeyPress(this, lineFeed);
        });
        event->accept();
        return;
    }

    const QString typed = event->text();
    if (typed.isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    const bool handled = RunEventHandler([&] {
        for (QChar character : typed)
            emit OnKeyPress(this, character);
    });
    if (handled)
        QLineEdit::keyPressEvent(event);
    else
        event->accept(); // a failed handler swallows the key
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
