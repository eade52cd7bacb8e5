#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Keyboard navigation of one window. The controls are kept in tab order:
// Tab and Shift+Tab visit only tab stops, the arrow keys visit every control
// and check a radio button they land on. Both wrap around. (F10 and the
// menu bar: see menubarkey.h.)
class TFocusNavigator : public QObject
{
    Q_OBJECT

public:
    // Watches the keys of each control, given in tab order.
    TFocusNavigator(QObject *parent, const QList<QWidget *> &controls);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QWidget *> Controls() const;
    QWidget *Step(QWidget *from, bool forward, bool tabStopsOnly) const;

    QList<QPointer<QWidget>> m_controls;
};
