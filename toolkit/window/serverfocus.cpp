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
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != QByteArrayLiteral("xcb_generic_event_t"))
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *request = reinterpret_cast<const xcb_client_message_event_t *>(event);
        return request->type == X11Server::AtomNamed("_NET_ACTIVE_WINDOW");
    }
};

} // namespace

void FollowServerFocusOnly()
{
    static bool installed = false;
    if (installed || !X11Server::IsActive())
        return;
    installed = true;
    // Qt keeps the pointer for as long as the application object lives.
    static TActivationRequestFilter filter;
    qGuiApp->installNativeEventFilter(&filter);
}
