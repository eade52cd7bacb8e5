#include "townedwindowsfollower.h"

#include <QEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

// How long after showing the owned windows again the main window asks for
// the activation back: after their mapping, which some window managers
// answer with a focus change of their own.
constexpr int RestoreActivationDelayMs = 100;

} // namespace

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
    }
    // Once the window manager has mapped them again, the main window that
    // the user restored is the active one.
    QTimer::singleShot(RestoreActivationDelayMs, this, [this] {
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    });
}
