#pragma once

#include <QPushButton>

// A push button pressed by a click, or by Enter or Space while it has the
// focus; it never takes the default-button look.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

    // Presses the button from code, exactly as a mouse click does.
    void Click();

signals:
    void OnClick(QObject *sender);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
