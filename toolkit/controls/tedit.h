#pragma once

#include <QLineEdit>

// A single-line input box. Each typed character passes OnKeyPress before the
// box takes it. Text set from code (an answer's clear included) starts a new
// undo history, and the keys behave as in the desktop's classic input box:
// Up and Down move the caret, Ctrl+Enter types character 10 and nothing else,
// Alt with a letter types nothing.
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

private:
    void ForgetUndoUnlessEdited();

    bool m_editedByUser = false;
};
