#pragma once

#include <QLabel>

// A caption that sizes itself to its text, keeping its left and top edges,
// and shows its parent's colour behind it.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void WatchParent(QWidget *parent);
    void FitText();

    QWidget *m_watchedParent = nullptr;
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
