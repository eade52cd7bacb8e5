#pragma once

#include <QLineEdit>

// A single-line input box. Each typed character passes OnKeyPress before the
// box takes it; the handler may replace it or swallow it by setting it to 0.
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

signals:
    void OnKeyPress(QObject *Sender, QChar &Key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
