/*
 * Drops each _NET_ACTIVE_WINDOW client message before Qt sees it, whichever window it names. The
 * filter compares message types with an atom looked up at installation, and the installer adds it
 * at most once. Other events pass on unchanged.
 */
#include "serverfocus.h"

#include "x11server.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace {

class TActivationRequestFilter : public QAbstractNativeEventFilter
{
public:
    explicit TActivationRequestFilter(std::uint32_t activeWindowAtom)
        : m_activeWindowAtom(activeWindowAtom)
    { }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != QByteArrayLiteral("xcb_generic_event_t"))
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // Window managers and programs deliver these through SendEvent, which sets the top bit;
        // without the mask they would not match.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *request = reinterpret_cast<const xcb_client_message_event_t *>(event);
        // Returning true ends Qt's handling of the event.
        return request->type == m_activeWindowAtom;
    }

private:
    std::uint32_t m_activeWindowAtom;
};

} // namespace

void FollowServerFocusOnly()
{
    static bool installed = false;
    if (installed || !X11Server::IsActive())
        return;
    const std::uint32_t activeWindow = X11Server::AtomNamed("_NET_ACTIVE_WINDOW");
    // Nothing is marked installed yet, so a later call tries again.
    if (activeWindow == 0)
        return;
    installed = true;
    // Qt keeps the pointer for as long as the application object lives.
    static TActivationRequestFilter filter(activeWindow);
    qGuiApp->installNativeEventFilter(&filter);
}
