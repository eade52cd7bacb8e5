#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QWidget;

// Minimises a main window's owned windows with it: those shown are hidden
// when it is minimised and shown again, where they stood and without taking
// the activation, when it is restored; the main window is then the active
// one. Watches the main window it is given, and is its child.
class TOwnedWindowsFollower : public QObject
{
    Q_OBJECT

public:
    // owned lists the windows that follow, asked at each minimise.
    TOwnedWindowsFollower(QWidget *mainWindow, std::function<QList<QWidget *>()> owned);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MinimizeOwnedWindows();
    void RestoreOwnedWindows();

    QWidget *m_mainWindow;
    std::function<QList<QWidget *>()> m_owned;
    struct HiddenWindow {
        QPointer<QWidget> window;
        QPoint position;
    };
    QList<HiddenWindow> m_hiddenWithMinimize;
};
