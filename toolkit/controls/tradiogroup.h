#pragma once

#include <QGroupBox>

// A captioned frame; it holds no items, never takes the focus by Tab or mouse,
// but arrow-key navigation passes through it. The caption sits on the frame's
// top line, the inside shows the window's colour, and the caption shows the
// focus as the platform marks a focused caption.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TRadioGroup(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
