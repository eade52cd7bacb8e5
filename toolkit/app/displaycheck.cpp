#include "displaycheck.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

QtMessageHandler g_previousHandler = nullptr;
std::vector<HeldMessage> g_held;

bool XServerReachable()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

// As the Wayland client library finds its compositor: WAYLAND_DISPLAY (by
// default "wayland-0"), a socket in XDG_RUNTIME_DIR unless an absolute path.
bool WaylandCompositorReachable()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = QByteArrayLiteral("wayland-0");
    const QByteArray path = name.startsWith('/') ? name : qgetenv("XDG_RUNTIME_DIR") + '/' + name;
    sockaddr_un address{};
    if (!path.startsWith('/') || size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return false;
    const bool reached
        = connect(socketFd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    close(socketFd);
    return reached;
}

// True when Qt failed for want of a display: every platform it was asked
// for draws on a display server, and none of those servers can be reached.
// A platform it does not know, or one without a display server, fails for a
// reason of its own, which Qt names.
bool NoDisplayToOpen()
{
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    if (named.isEmpty()) {
        // Qt's own choice: X, or Wayland in a session that names it.
        const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        return !XServerReachable() && !(wayland && WaylandCompositorReachable());
    }
    for (const QByteArray &entry : named.split(';')) {
        const QByteArray platform = entry.split(':').constFirst(); // options follow a colon
        if (platform == "xcb") {
            if (XServerReachable())
                return false;
        } else if (platform.startsWith("wayland")) {
            if (WaylandCompositorReachable())
                return false;
        } else {
            return false;
        }
    }
    return true;
}

void ReleaseHeldMessages();

// From inside a message handler Qt prints a further message bare, without
// its category; so the held ones go to the handler that was there before,
// or are formatted as Qt's own handler would.
void PrintAsQtWould(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (g_previousHandler != nullptr && type != QtFatalMsg) {
        g_previousHandler(type, context, text);
        return;
    }
    const QString line = qFormatLogMessage(type, context, text) + QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

// While the application object opens the display, Qt's messages are held
// back: if it fails for want of a display, only the one line below is
// printed.
void HoldDuringStartUp(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        g_held.push_back({type, context.category != nullptr ? context.category : "default", text});
        return;
    }
    if (NoDisplayToOpen()) {
        std::fputs("multiplication-drill: no graphical display could be opened; start it from a "
                   "desktop session.\n",
                   stderr);
    } else {
        // Qt's reasons as Qt would print them, but an exit rather than the
        // abort that follows a fatal message.
        for (const HeldMessage &message : g_held) {
            const QMessageLogContext heldContext(nullptr, 0, nullptr, message.category.c_str());
            PrintAsQtWould(message.type, heldContext, message.text);
        }
        PrintAsQtWould(type, context, text);
    }
    std::fflush(stderr);
    std::_Exit(1);
}

// Runs from the application object's constructor once the display is open.
void ReleaseHeldMessages()
{
    qInstallMessageHandler(g_previousHandler);
    for (const HeldMessage &message : g_held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    g_held.clear();
}

} // namespace

void ExitQuietlyWithoutDisplay()
{
    g_previousHandler = qInstallMessageHandler(HoldDuringStartUp);
    qAddPreRoutine(ReleaseHeldMessages);
}
