#pragma once

#include <QPushButton>

// A push button pressed by a click, or by Enter or Space while it has the
// focus, even outside a dialog where Qt ignores Enter; it never takes the
// default-button look, and an error escaping its handler is shown, not
// unwound through Qt.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

signals:
    void OnClick(QObject *sender);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
