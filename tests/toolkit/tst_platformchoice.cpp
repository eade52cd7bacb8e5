// Which display platform the program asks Qt for, from the environment a
// desktop session gives it. Runs before any application object exists.

#include "platformchoice.h"

#include <QtTest>

namespace {

// An empty value stands for a variable the session does not set.
void SetVariable(const char *name, const QString &value)
{
    // Removing the variable differs from storing an empty string, because a variable set to
    // nothing still counts as set and choice() checks for that. It also clears whatever an earlier
    // row left in the process's environment.
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}

} // namespace

// Each row writes its session into this process's real environment, calls the function under test
// and reads the environment back. Nothing is restored between rows, so a test function has to
// write or clear the variables of its row again before the call, and a new column needs its own
// SetVariable line.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls choice() once for each row added here. QFETCH finds a column by its name and
    // type, so the names below must match the variables there.
    void choice_data()
    {
        QTest::addColumn<QString>("userChoice"); // empty: QT_QPA_PLATFORM unset
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("expected"); // empty: left to Qt

        // The one row where the function has to write the variable itself: nothing chosen by the
        // user, and both an X and a Wayland display on offer.
        QTest::newRow("both: X") << ""
                                 << ":0"
                                 << "wayland-0"
                                 << "xcb";
        // With a single display there is nothing to prefer, so the variable has to be still unset
        // after the call.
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
        // The displays are those of the first row and only the user's value differs, so this row
        // shows that a value already set is kept and not replaced by xcb.
        QTest::newRow("user's wayland wins") << "wayland"
                                             << ":0"
                                             << "wayland-0"
                                             << "wayland";
        // The user's value need not belong to either display to be kept.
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
        // All three variables are written before the call, since the function takes no arguments
        // and can only learn of the row through the environment.
        SetVariable("QT_QPA_PLATFORM", userChoice);
        SetVariable("DISPLAY", display);
        SetVariable("WAYLAND_DISPLAY", waylandDisplay);

        PreferX11WhereBothExist();

        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), expected);
        // The comparison above reads an empty string both for an unset variable and for one set to
        // nothing. This one tells them apart: in the row "X only" expected is empty, so a function
        // that wrote an empty value would pass the first check and fail here.
        QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), !expected.isEmpty());
    }

    // On a GTK-based desktop on X the program takes Qt's GNOME theme rather
    // than the GTK one; everywhere else Qt's own choice stands.
    void theme_data()
    {
        // DISPLAY has no column because theme() gives every row the same one. Rows leave X through
        // the platform or the Wayland display instead.
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty: unset
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("desktop"); // XDG_CURRENT_DESKTOP
        QTest::addColumn<QString>("session"); // DESKTOP_SESSION
        QTest::addColumn<QString>("userTheme");
        QTest::addColumn<QString>("expected"); // empty: left to Qt

        QTest::newRow("GNOME on X") << ""
                                    << ""
                                    << "GNOME"
                                    << ""
                                    << ""
                                    << "gnome";
        // XDG_CURRENT_DESKTOP is a list separated by colons. GNOME stands second here, so looking
        // at the first entry alone, or comparing the whole value, would miss it.
        QTest::newRow("Ubuntu's GNOME") << ""
                                        << ""
                                        << "ubuntu:GNOME"
                                        << ""
                                        << ""
                                        << "gnome";
        QTest::newRow("MATE") << ""
                              << ""
                              << "MATE"
                              << ""
                              << ""
                              << "gnome";
        QTest::newRow("Xfce") << ""
                              << ""
                              << "XFCE"
                              << ""
                              << ""
                              << "gnome";
        QTest::newRow("Cinnamon") << ""
                                  << ""
                                  << "X-Cinnamon"
                                  << ""
                                  << ""
                                  << "gnome";
        // A Wayland display is present, yet the theme is still expected, because the platform
        // named for the program is xcb. That is also the value choice() expects when both displays
        // exist.
        QTest::newRow("GNOME on Wayland, program on X") << "xcb"
                                                        << "wayland-0"
                                                        << "GNOME"
                                                        << ""
                                                        << ""
                                                        << "gnome";
        // XDG_CURRENT_DESKTOP is empty here, so the desktop can only come from DESKTOP_SESSION,
        // which holds a whole path whose last part is the name.
        QTest::newRow("older session naming only itself") << ""
                                                          << ""
                                                          << ""
                                                          << "/usr/share/xsessions/gnome"
                                                          << ""
                                                          << "gnome";
        QTest::newRow("KDE") << ""
                             << ""
                             << "KDE"
                             << ""
                             << ""
                             << "";
        // The order of the list counts: KDE comes first and settles it, although GNOME follows. In
        // "ubuntu:GNOME" the first entry settles nothing and the second one is used.
        QTest::newRow("KDE named before GNOME") << ""
                                                << ""
                                                << "KDE:GNOME"
                                                << ""
                                                << ""
                                                << "";
        QTest::newRow("no desktop named") << ""
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "";
        // DISPLAY is set in this row too, so the platform named for the program has to outweigh
        // the presence of an X display.
        QTest::newRow("GNOME, program on Wayland") << "wayland"
                                                   << "wayland-0"
                                                   << "GNOME"
                                                   << ""
                                                   << ""
                                                   << "";
        QTest::newRow("GNOME, Wayland only") << ""
                                             << "wayland-0"
                                             << "GNOME"
                                             << ""
                                             << ""
                                             << "";
        // The session itself looks like plain X with GNOME, and only the explicit platform keeps
        // the theme from being chosen.
        QTest::newRow("GNOME, offscreen") << "offscreen"
                                          << ""
                                          << "GNOME"
                                          << ""
                                          << ""
                                          << "";
        // The desktop alone would give gnome, as in the first row. The user's value has to
        // survive, and the desktop settings flag has to stay on.
        QTest::newRow("user's theme wins") << ""
                                           << ""
                                           << "GNOME"
                                           << ""
                                           << "gtk3"
                                           << "gtk3";
    }

    void theme()
    {
        QFETCH(QString, platform);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, desktop);
        QFETCH(QString, session);
        QFETCH(QString, userTheme);
        QFETCH(QString, expected);
        SetVariable("QT_QPA_PLATFORM", platform);
        SetVariable("DISPLAY", QStringLiteral(":0"));
        SetVariable("WAYLAND_DISPLAY", waylandDisplay);
        // The session type is derived from the Wayland display so that the two never contradict
        // each other: "wayland-0" gives "wayland", an empty value gives "x11".
        SetVariable("XDG_SESSION_TYPE",
                    waylandDisplay.isEmpty() ? QStringLiteral("x11") : "wayland");
        SetVariable("XDG_CURRENT_DESKTOP", desktop);
        SetVariable("DESKTOP_SESSION", session);
        // These two could carry the desktop of whoever runs the tests into a row, and no column
        // covers them, so they are removed for every row.
        qunsetenv("KDE_FULL_SESSION");
        qunsetenv("GNOME_DESKTOP_SESSION_ID");
        SetVariable("QT_QPA_PLATFORMTHEME", userTheme);

        // The flag is static and outlives a row. The row before "KDE" expects gnome and so ends
        // with the flag off; without this reset "KDE" would start that way and fail the last
        // check.
        QGuiApplication::setDesktopSettingsAware(true);

        PreferBuiltInGnomeThemeOnX11();

        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORMTHEME"), expected);
        // Off where the theme is chosen, so that Qt looks for no GTK plugin.
        QCOMPARE(QGuiApplication::desktopSettingsAware(), expected != "gnome");
    }
};

// The main function made here creates no application object. Qt reads the platform and theme
// variables while a QGuiApplication is constructed, and the desktop settings flag must be set
// before that, so the functions are tested in the state they are meant for.
QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
