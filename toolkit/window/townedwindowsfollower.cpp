#include "townedwindowsfollower.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <utility>

TOwnedWindowsFollower::TOwnedWindowsFollower(QWidget *mainWindow,
                                             std::function<QList<QWidget *>()> owned)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
    , m_owned(std::move(owned))
{
    mainWindow->installEventFilter(this);
}

bool TOwnedWindowsFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched != m_mainWindow)
        TakeActivationOnceMapped(watched);
    if (watched == m_mainWindow && event->type() == QEvent::WindowStateChange) {
        if (m_mainWindow->isMinimized())
            MinimizeOwnedWindows();
        else
            RestoreOwnedWindows();
    }
    return QObject::eventFilter(watched, event);
}

void TOwnedWindowsFollower::MinimizeOwnedWindows()
{
    for (const QPointer<QWindow> &handle : std::exchange(m_awaitingMapping, {})) {
        if (handle)
            handle->removeEventFilter(this);
    }
    for (QWidget *owned : m_owned()) {
        if (owned->isVisible() && !owned->isMinimized()) {
            // The outer position is kept here: some window managers report
            // a withdrawn window at its frame's origin.
            m_hiddenWithMinimize.append({owned, owned->pos()});
            owned->hide();
        }
    }
}

void TOwnedWindowsFollower::RestoreOwnedWindows()
{
    if (m_hiddenWithMinimize.isEmpty())
        return;
    const auto owned = std::exchange(m_hiddenWithMinimize, {});
    // Shown again without taking the activation away from the main window.
    for (const auto &[window, position] : owned) {
        if (!window)
            continue;
        window->move(position);
        // Qt reads the attribute into the window only when it creates it;
        // the window's own property is what it reads on each mapping (a
        // user time of 0, so that the window manager gives no focus).
        QWindow *handle = window->windowHandle();
        const QVariant quiet = handle->property("_q_showWithoutActivating");
        handle->setProperty("_q_showWithoutActivating", true);
        window->show();
        handle->setProperty("_q_showWithoutActivating", quiet);
        if (!m_awaitingMapping.contains(handle)) {
            m_awaitingMapping.append(handle);
            handle->installEventFilter(this);
        }
    }
    TakeActivationOnceMapped(nullptr);
}

void TOwnedWindowsFollower::TakeActivationOnceMapped(QObject *mapped)
{
    // Once the window manager has mapped every owned window shown again
    // (some answer a mapping with a focus change of their own), the main
    // window that the user restored is the active one. Asked right then, not
    // after a while: a window the user activates later keeps the activation.
    if (auto *window = qobject_cast<QWindow *>(mapped)) {
        if (!window->isExposed() || !m_awaitingMapping.removeOne(window))
            return;
        window->removeEventFilter(this);
    }
    m_awaitingMapping.removeIf([](const QPointer<QWindow> &handle) { return handle.isNull(); });
    if (!m_awaitingMapping.isEmpty())
        return;
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}
