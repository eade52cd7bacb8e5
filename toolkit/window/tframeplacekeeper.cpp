#include "tframeplacekeeper.h"

#include "x11desktop.h"
#include "x11server.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

TFramePlaceKeeper::TFramePlaceKeeper(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    if (!X11Server::IsActive())
        return;
    m_frameExtentsAtom = X11Server::AtomNamed("_NET_FRAME_EXTENTS");
    qGuiApp->installNativeEventFilter(this);
}

TFramePlaceKeeper::~TFramePlaceKeeper()
{
    if (qGuiApp != nullptr)
        qGuiApp->removeNativeEventFilter(this);
}

bool TFramePlaceKeeper::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != QByteArrayLiteral("xcb_generic_event_t"))
        return false;
    QWindow *handle = m_window->windowHandle();
    if (handle == nullptr || handle->handle() == nullptr)
        return false;
    const auto id = static_cast<xcb_window_t>(handle->winId());
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY:
        // A window manager tells of every move of the frame with one of these.
        if (reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == id)
            FollowFrame();
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (change->window == id && change->atom == m_frameExtentsAtom)
            FollowFrame();
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto *moved = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
        if (moved->window != id)
            break;
        // Out of its frame while shown: the window manager is gone (one
        // hides the frame with the window it withdraws). One that exits in
        // order has put the window back already; one that was killed has
        // not.
        if (moved->parent == X11Server::RootWindow(X11Server::Connection())) {
            if (m_window->isVisible() && m_framePlace.has_value()) {
                m_unframed = true;
                X11Desktop::ReturnToFramePlace(handle, *m_framePlace);
            }
        } else if (m_unframed) {
            // Framed anew, perhaps before the window was put back: once
            // more where it stood, which the window manager reads after
            // it has taken the window in.
            m_unframed = false;
            X11Desktop::PlaceFrameAt(handle, *m_framePlace);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void TFramePlaceKeeper::FollowFrame()
{
    // Only while framed: on its own the window stands where its frame's
    // corner will be once framed again, or where the X server left it.
    if (m_unframed)
        return;
    if (const std::optional<QPoint> place = X11Desktop::FramePlace(m_window->windowHandle()))
        m_framePlace = place;
}
