// Which display platform the program asks Qt for, from the environment a
// desktop session gives it. Runs before any application object exists.

#include "platformchoice.h"

#include <QtTest>

namespace {

// An empty value stands for a variable the session does not set.
void SetVariable(const char *name, const QString &value)
{
    // Unset, not set to an empty string: PreferX11WhereBothExist takes a QT_QPA_PLATFORM that is
    // set but empty for a choice and returns, so the row expecting xcb would fail.
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}

} // namespace

class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QString>("userChoice"); // empty: QT_QPA_PLATFORM unset
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("expected"); // empty: left to Qt

        QTest::newRow("both: X") << ""
                                 << ":0"
                                 << "wayland-0"
                                 << "xcb";
        QTest::newRow("X only: left to Qt") << ""
                                            << ":0"
                                            << ""
                                            << "";
        QTest::newRow("Wayland only: left to Qt") << ""
                                                  << ""
                                                  << "wayland-0"
                                                  << "";
        QTest::newRow("neither: left to Qt") << ""
                                             << ""
                                             << ""
                                             << "";
        // Both displays are set in the user's rows, so only the check of QT_QPA_PLATFORM keeps xcb
        // from being written over the value.
        QTest::newRow("user's wayland wins") << "wayland"
                                             << ":0"
                                             << "wayland-0"
                                             << "wayland";
        QTest::newRow("user's offscreen wins") << "offscreen"
                                               << ":0"
                                               << "wayland-0"
                                               << "offscreen";
    }

    void choice()
    {
        QFETCH(QString, userChoice);
        QFETCH(QString, display);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, expected);
        // The environment outlives a row, so all three variables are written anew each time.
        // Otherwise the xcb left by the first row would pass for the user's choice in the second,
        // which expects the variable unset.
        SetVariable("QT_QPA_PLATFORM", userChoice);
        SetVariable("DISPLAY", display);
        SetVariable("WAYLAND_DISPLAY", waylandDisplay);

        PreferX11WhereBothExist();

        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), expected);
        // The comparison above reads an unset variable and an empty one alike as an empty string.
        // This one tells them apart: in the "X only" row the variable must not exist at all.
        QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), !expected.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
