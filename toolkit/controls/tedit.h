#pragma once

#include <QClipboard>
#include <QLineEdit>

// A single-line input box. Each typed character passes OnKeyPress before the
// box takes it. Text set from code (an answer's clear included) starts a new
// undo history, and the keys behave as in the desktop's classic input box:
// Up and Down move the caret, Ctrl+Enter types character 10 and nothing else,
// Alt with a letter types nothing. A paste (keys, context menu, middle
// button) keeps the pasted text up to its first line break, which a single
// line would hide: "12" and a line break pastes as "12".
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

signals:
    // The key is passed by reference so that a handler could change it; the box
    // takes the character the key typed.
    void OnKeyPress(QObject *sender, QChar &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Paste(QClipboard::Mode mode);
    void EndUndoStep();
    void PassKey(QKeyEvent *event);
    void ForgetUndoUnlessEdited();

    bool m_editedByUser = false;
};

// The text up to its first line break (LF, CR or CR LF), or all of it.
QString FirstLine(const QString &text);
