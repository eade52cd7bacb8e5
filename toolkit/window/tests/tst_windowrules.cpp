// The window rules each on a plain window of its own, on Qt's offscreen
// platform: what they do where no X server answers.
#include "tfixedsizekeeper.h"
#include "townedwindowsfollower.h"
#include "twindowplacement.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

class TestWindowRules : public QObject
{
    Q_OBJECT

private slots:
    void fixedSizeKeeper_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::addColumn<QSize>("kept");
        QTest::newRow("normal: back to the fixed size") << Qt::WindowNoState << QSize(300, 200);
        QTest::newRow("minimised: the new size stays") << Qt::WindowMinimized << QSize(500, 400);
    }

    // Asked for another size from code, a fixed window takes its own back
    // at once, unless it is not in its normal state.
    void fixedSizeKeeper()
    {
        QFETCH(Qt::WindowState, state);
        QFETCH(QSize, kept);
        QWidget window;
        window.resize(300, 200);
        new TFixedSizeKeeper(&window, window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowState(state);
        window.resize(500, 400);
        QCOMPARE(window.size(), kept);
    }

    void fixedSizeKeeperAnswersWindowManager_data()
    {
        QTest::addColumn<bool>("maximisedAfterTheSize");
        QTest::newRow("a size alone: the fixed size back") << false;
        QTest::newRow("a size, then the maximised state: the size stays") << true;
    }

    // A size that comes from the platform, as a window manager gives it, is
    // answered only after the fixed border's delay, since some window
    // managers announce a maximise after its size. Checked once the delay
    // is over, not after a fixed time.
    void fixedSizeKeeperAnswersWindowManager()
    {
        QFETCH(bool, maximisedAfterTheSize);
        QWidget window;
        window.resize(300, 200);
        auto *keeper = new TFixedSizeKeeper(&window, window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *delay = keeper->findChild<QTimer *>();
        QVERIFY(delay != nullptr);

        window.windowHandle()->resize(500, 400);
        QTRY_COMPARE(window.size(), QSize(500, 400));
        QVERIFY(delay->isActive());
        if (maximisedAfterTheSize) {
            window.windowHandle()->setWindowStates(Qt::WindowMaximized);
            QTRY_COMPARE(window.windowState(), Qt::WindowMaximized);
        }
        QTRY_VERIFY(!delay->isActive());
        QCoreApplication::processEvents();
        if (maximisedAfterTheSize) {
            QCOMPARE(window.windowState(), Qt::WindowMaximized);
            QVERIFY(window.size() != QSize(300, 200));
        } else {
            QCOMPARE(window.size(), QSize(300, 200));
        }
    }

    // Opens at its designed place, and once no frame comes, takes the
    // designed outer size as its own.
    void placementAndOuterSize()
    {
        QWidget window;
        window.resize(200, 100);
        TDesignedWindow design;
        design.place = QPoint(40, 30);
        design.outerSize = QSize(320, 240);
        new TWindowPlacement(&window, design);
        QCOMPARE(window.pos(), QPoint(40, 30));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.frameGeometry().size(), QSize(320, 240));
        QCOMPARE(window.pos(), QPoint(40, 30));
    }

    // Minimised, the main window takes its shown owned windows along, and
    // brings them back without a hidden one; then it is the active window.
    // (Where they stand again is a matter of the window manager: tested on X.)
    void ownedWindowsFollow()
    {
        QWidget main;
        auto *shown = new QWidget(&main, Qt::Window);
        auto *hidden = new QWidget(&main, Qt::Window);
        new TOwnedWindowsFollower(&main, [&] { return QList<QWidget *>{shown, hidden}; });
        main.show();
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));

        main.setWindowState(Qt::WindowMinimized);
        QVERIFY(!shown->isVisible());

        main.setWindowState(Qt::WindowNoState);
        QVERIFY(shown->isVisible());
        QVERIFY(!hidden->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), &main);
    }
};

QTEST_MAIN(TestWindowRules)
#include "tst_windowrules.moc"
