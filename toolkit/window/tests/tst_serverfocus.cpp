// The keyboard focus the program believes in is the X server's: an
// activation request for one of its windows that the window manager never
// granted does not move it. Needs a real X server with a window manager
// (run by tests/x11/run_qt_test.py).

#include "serverfocus.h"

#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_connection_t *Connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t Atom(const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        Connection(),
        xcb_intern_atom(Connection(), 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Sees a property change that the test makes after its request: the X
// server delivers events in order, so the request has been handled by then.
class TMarkerWatch : public QAbstractNativeEventFilter
{
public:
    explicit TMarkerWatch(xcb_atom_t marker)
        : m_marker(marker)
    { }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<const xcb_property_notify_event_t *>(event)->atom == m_marker)
            Seen = true;
        return false;
    }

    bool Seen = false;

private:
    xcb_atom_t m_marker;
};

// What a program sends the window manager to ask for a window's activation,
// sent here to the program itself only, so that the window manager never
// sees it: as Qt's own request comes back to it when the window manager
// refuses it.
void SendUngrantedActivation(QWindow *window)
{
    xcb_client_message_event_t request;
    std::memset(&request, 0, sizeof request);
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window->winId());
    request.type = Atom("_NET_ACTIVE_WINDOW");
    request.data.data32[0] = 1; // from an application
    request.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(Connection(), 0, request.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&request));
}

QString FocusedTitle()
{
    const QWindow *focused = QGuiApplication::focusWindow();
    return focused != nullptr ? focused->title() : QStringLiteral("no window");
}

} // namespace

class TestServerFocus : public QObject
{
    Q_OBJECT

private slots:
    void ungrantedActivationMovesNoFocus_data()
    {
        QTest::addColumn<bool>("otherHidden");
        QTest::newRow("to a window shown behind") << false;
        QTest::newRow("to a window hidden again") << true;
    }

    void ungrantedActivationMovesNoFocus()
    {
        QFETCH(bool, otherHidden);
        FollowServerFocusOnly();
        QWidget other;
        other.setWindowTitle(QStringLiteral("other"));
        other.resize(200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QWidget front;
        front.setWindowTitle(QStringLiteral("front"));
        front.resize(200, 100);
        front.move(300, 300);
        front.show();
        front.activateWindow();
        QTRY_COMPARE(FocusedTitle(), QStringLiteral("front"));
        if (otherHidden)
            other.hide();

        const xcb_atom_t marker = Atom("DRILL_TEST_MARKER");
        TMarkerWatch watch(marker);
        qApp->installNativeEventFilter(&watch);
        SendUngrantedActivation(other.windowHandle());
        const std::uint32_t value = 1;
        xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE,
                            static_cast<xcb_window_t>(front.winId()), marker, XCB_ATOM_CARDINAL, 32,
                            1, &value);
        xcb_flush(Connection());
        QTRY_VERIFY(watch.Seen);
        QCoreApplication::processEvents();
        qApp->removeNativeEventFilter(&watch);

        QCOMPARE(FocusedTitle(), QStringLiteral("front"));
    }
};

QTEST_MAIN(TestServerFocus)
#include "tst_serverfocus.moc"
