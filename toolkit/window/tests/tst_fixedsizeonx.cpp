// The fixed border on a real X server with a window manager: a configure
// notice that names a dragged size the X server no longer holds (a window
// manager's, sent before it gave the fixed size back and arriving after it)
// must not leave the window laid out for that size. Run by
// tests/x11/run_qt_test.py.

#include "tfixedsizekeeper.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstring>

namespace {

xcb_connection_t *Connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// A synthetic configure notice, as window managers send them, naming a size
// that the X server does not hold.
void SendStaleConfigureNotice(QWindow *window, QSize size)
{
    xcb_configure_notify_event_t notice;
    std::memset(&notice, 0, sizeof notice);
    notice.response_type = XCB_CONFIGURE_NOTIFY;
    notice.event = notice.window = static_cast<xcb_window_t>(window->winId());
    notice.x = static_cast<std::int16_t>(window->x());
    notice.y = static_cast<std::int16_t>(window->y());
    notice.width = static_cast<std::uint16_t>(size.width());
    notice.height = static_cast<std::uint16_t>(size.height());
    xcb_send_event(Connection(), 0, notice.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&notice));
    xcb_flush(Connection());
}

} // namespace

class TestFixedSizeOnX : public QObject
{
    Q_OBJECT

private slots:
    void staleDraggedSizeGoesBack()
    {
        QWidget window;
        window.resize(300, 200);
        auto *keeper = new TFixedSizeKeeper(&window, window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.size(), QSize(300, 200));
        auto *delay = keeper->findChild<QTimer *>();
        QVERIFY(delay != nullptr);

        SendStaleConfigureNotice(window.windowHandle(), QSize(400, 300));
        QTRY_COMPARE(window.size(), QSize(400, 300)); // Qt believed the notice
        QTRY_VERIFY(!delay->isActive());
        QTRY_COMPARE(window.size(), QSize(300, 200));
    }
};

QTEST_MAIN(TestFixedSizeOnX)
#include "tst_fixedsizeonx.moc"
