#pragma once

#include <QRadioButton>

// A radio button of the exclusive group formed by its parent. OnClick runs
// only when the button becomes checked; it reacts over its whole rectangle and
// is a tab stop exactly while it is checked.
class TRadioButton : public QRadioButton
{
    Q_OBJECT
    // Off: the button fills its rectangle with its own button-face colour
    // instead of showing its parent's.
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)

public:
    explicit TRadioButton(QWidget *parent = nullptr);

    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool parentColor);

signals:
    void OnClick(QObject *sender);

protected:
    bool event(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void UpdateTabStop();
    void UpdateSiblingTabStops();

    bool m_parentColor = true;
};
