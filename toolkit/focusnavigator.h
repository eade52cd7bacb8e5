#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Keyboard navigation of one window. The controls are kept in tab order:
// Tab and Shift+Tab visit only tab stops, the arrow keys visit every control
// and check a radio button they land on. Both wrap around.
class TFocusNavigator : public QObject
{
    Q_OBJECT

public:
    explicit TFocusNavigator(QObject *parent = nullptr);

    // Replaces the navigation list; the filter is installed on each control.
    void SetControls(const QList<QWidget *> &controls);
    QList<QWidget *> Controls() const;

    static bool IsTabStop(const QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *Step(QWidget *from, bool forward, bool tabStopsOnly) const;
    void MoveTo(QWidget *target, Qt::FocusReason reason);

    QList<QPointer<QWidget>> m_controls;
};
