#pragma once

#include <QLabel>

// A caption that sizes itself to its text, keeping its left and top edges,
// and shows its parent's colour behind it.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    // Hides QLabel::setText so that every caption change resizes the label.
    void setText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
};

// A label that takes part in arrow-key navigation; never a tab stop.
class TStaticText : public TLabel
{
    Q_OBJECT

public:
    explicit TStaticText(QWidget *parent = nullptr);
};
