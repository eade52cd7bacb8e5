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

    // Sizes the label to its text from now on. While its window is still
    // being built from the layout, fonts and captions change several times;
    // measuring each of them would load fonts that are never shown.
    void StartAutoSize();

protected:
    void changeEvent(QEvent *event) override;

private:
    bool m_autoSize = true;
};

// A label that takes part in arrow-key navigation; never a tab stop. While it
// has the focus it is marked as the platform marks a focused caption.
class TStaticText : public TLabel
{
    Q_OBJECT

public:
    explicit TStaticText(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
