#include "tedit.h"

#include "controlpalette.h"
#include "eventguard.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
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

QString FirstLine(const QString &text)
{
    const auto lineBreak = std::find_if(text.cbegin(), text.cend(),
                                        [](QChar c) { return c == u'\n' || c == u'\r'; });
    return text.left(lineBreak - text.cbegin());
}

void TEdit::Paste(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    // As Qt's own paste: an empty clipboard leaves the box alone, and the
    // paste is one undo step of its own.
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (pasted.isEmpty() && !hasSelectedText())
        return;
    const QString line = FirstLine(pasted);
    EndUndoStep();
    if (line.isEmpty())
        del(); // the selection, as a paste of nothing takes it
    else
        insert(line);
    EndUndoStep();
}

void TEdit::EndUndoStep()
{
    // Qt's box gathers neighbouring insertions into one undo step and ends a
    // step where the caret moves: a step to the side and back ends it. A
    // selection ends it anyway once the insertion replaces it.
    if (hasSelectedText() || text().isEmpty())
        return;
    const int caret = cursorPosition();
    setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
    setCursorPosition(caret);
}

void TEdit::PassKey(QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Paste)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Ctrl+Shift+Insert pastes the selection on X, as in Qt's own box.
    const bool selection = event->key() == Qt::Key_Insert
        && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
    event->accept();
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
        PassKey(event);
        return;
    }

    const bool handled = RunEventHandler([&] {
        for (QChar character : typed)
            emit OnKeyPress(this, character);
    });
    if (handled)
        PassKey(event);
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

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (menu == nullptr)
        return;
    // The menu's paste is the action Qt connected to its own paste (by name).
    for (QAction *action : menu->actions()) {
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
            connect(action, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection on X; Qt's box would take the
    // whole of it.
    if (event->button() == Qt::MiddleButton && !isReadOnly()
        && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        Paste(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
