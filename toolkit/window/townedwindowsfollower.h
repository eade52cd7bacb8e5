#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

// Minimises a main window's owned windows with it: those shown are hidden
// when it is minimised and shown again, where they stood and without taking
// the activation, when it is restored; once the window manager has mapped
// them all, the main window is the active one. Watches the main window it is
// given and the owned windows it shows again, and is the main window's child.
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
    void TakeActivationOnceMapped(QObject *mapped);

    QWidget *m_mainWindow;
    std::function<QList<QWidget *>()> m_owned;
    struct HiddenWindow {
        QPointer<QWidget> window;
        QPoint position;
    };
    QList<HiddenWindow> m_hiddenWithMinimize;
    // The owned windows shown again with a restore, until the window manager
    // has mapped each of them.
    QList<QPointer<QWindow>> m_awaitingMapping;
};
