/*
 * Filters native X events so that an activation message naming a hidden window of the program
 * stops before Qt handles it. The installer looks up the atom once and hands it to a filter that
 * lives in a static. Messages for visible or unknown windows pass through.
 */
#include "hiddenwindowfocus.h"

#include "x11server.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

class TActivationOfHiddenWindows : public QAbstractNativeEventFilter
{
public:
    explicit TActivationOfHiddenWindows(std::uint32_t activeWindowAtom)
        : m_activeWindowAtom(activeWindowAtom)
    { }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != QByteArrayLiteral("xcb_generic_event_t"))
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks an event sent by another client: 161 & 0x7f is 33, a client message.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *request = reinterpret_cast<const xcb_client_message_event_t *>(event);
        if (request->type != m_activeWindowAtom)
            return false;
        for (const QWindow *window : QGuiApplication::topLevelWindows()) {
            // The handle is checked first because winId() would create a native window for one
            // that has none.
            if (window->handle() != nullptr && window->winId() == request->window)
                return !window->isVisible();
        }
        return false;
    }

private:
    std::uint32_t m_activeWindowAtom;
};

} // namespace

void KeepFocusOffHiddenWindows()
{
    static bool installed = false;
    if (installed || !X11Server::IsActive())
        return;
    const std::uint32_t activeWindow = X11Server::AtomNamed("_NET_ACTIVE_WINDOW");
    if (activeWindow == 0)
        return;
    // Set only once the atom is known, so an earlier call that returned can be repeated.
    installed = true;
    // Lives as long as the program: Qt keeps the pointer until the
    // application object is gone.
    static TActivationOfHiddenWindows filter(activeWindow);
    qGuiApp->installNativeEventFilter(&filter);
}
