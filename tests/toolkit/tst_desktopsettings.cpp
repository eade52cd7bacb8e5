// On a GTK-based desktop on X the program takes Qt's built-in GNOME theme and
// the desktop's font and input timings from what the desktop's settings
// daemon publishes. Here a settings manager of the test's own owns the
// screen's settings selection on a real X server (test_desktop_settings.py
// starts one), and each case builds the program's application object anew.

#include "tapplication.h"
#include "xsettingsbuilder.h"

#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

xcb_atom_t InternAtom(xcb_connection_t *connection, const std::string &name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void RoundTrip(xcb_connection_t *connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// A settings manager as a desktop runs one: a window of its own holding the
// settings property, owner of the screen's _XSETTINGS_S selection.
class SettingsManager
{
public:
    explicit SettingsManager(const QByteArray &property)
    {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection) != 0)
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screens.data->root, 0, 0, 1,
                          1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t settings = InternAtom(m_connection, "_XSETTINGS_SETTINGS");
        m_selection = InternAtom(m_connection, "_XSETTINGS_S" + std::to_string(screenNumber));
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, settings, settings, 8,
                            static_cast<uint32_t>(property.size()), property.constData());
        xcb_set_selection_owner(m_connection, m_window, m_selection, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
        m_owns = owner != nullptr && owner->owner == m_window;
        std::free(owner);
    }

    ~SettingsManager()
    {
        // Gone before the next case looks: the selection is given up and
        // the server has seen it.
        if (m_owns) {
            xcb_set_selection_owner(m_connection, XCB_WINDOW_NONE, m_selection, XCB_CURRENT_TIME);
            xcb_destroy_window(m_connection, m_window);
            RoundTrip(m_connection);
        }
        xcb_disconnect(m_connection);
    }

    SettingsManager(const SettingsManager &) = delete;
    SettingsManager &operator=(const SettingsManager &) = delete;

    bool OwnsSelection() const { return m_owns; }

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    bool m_owns = false;
};

// GTK in the test's own process, loaded by Qt's GTK3 theme plugin; once
// loaded it stays for the rest of the run.
bool GtkLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libgtk-3.so");
}

bool GtkThemePluginInstalled()
{
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                         + QStringLiteral("/platformthemes/libqgtk3.so"));
}

QByteArray AsBytes(const std::vector<std::uint8_t> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// What a GNOME session with large text, a steady cursor and slow double
// clicks publishes.
QByteArray DesktopChoices()
{
    return AsBytes(XSettingsBuilder()
                       .String("Gtk/FontName", "Cantarell 13")
                       .Integer("Net/CursorBlink", 0)
                       .Integer("Net/CursorBlinkTime", 1200)
                       .Integer("Net/DoubleClickTime", 650)
                       .Integer("Net/DndDragThreshold", 14)
                       .String("Net/IconThemeName", "HighContrast")
                       .Bytes());
}

// What the application object ends up with.
struct Observed {
    QString theme; // QT_QPA_PLATFORMTHEME after the choice
    double pointSize = 0;
    QString family;
    int flashTime = 0;
    int doubleClick = 0;
    int dragDistance = 0;
    QString iconTheme;
};

Observed Start(const QByteArray &desktop, const std::optional<QByteArray> &property)
{
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    std::unique_ptr<SettingsManager> manager;
    if (property) {
        manager = std::make_unique<SettingsManager>(*property);
        if (!manager->OwnsSelection())
            qFatal("the test's settings manager does not own the selection");
    }
    TApplication application;
    Observed observed;
    observed.theme = qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    const QFont menuFont = QApplication::font("QMenuBar");
    observed.pointSize = menuFont.pointSizeF();
    observed.family = menuFont.family();
    observed.flashTime = QApplication::cursorFlashTime();
    observed.doubleClick = QApplication::doubleClickInterval();
    observed.dragDistance = QApplication::startDragDistance();
    observed.iconTheme = QIcon::themeName();
    return observed;
}

} // namespace

class TestDesktopSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QFAIL("needs an X server: run through tests/x11/test_desktop_settings.py");
        // What Qt's built-in GNOME theme gives when the desktop publishes
        // nothing: the program's own choice of theme, without a manager.
        m_qtOwn = Start("GNOME", std::nullopt);
        QCOMPARE(m_qtOwn.theme, QStringLiteral("gnome"));
        // Far enough from the desktop's choices that taking them shows.
        QVERIFY(m_qtOwn.pointSize != 13 && m_qtOwn.flashTime != 0 && m_qtOwn.doubleClick != 650
                && m_qtOwn.dragDistance != 14 && m_qtOwn.iconTheme != "HighContrast");
    }

    // Runs first, before any case that loads GTK on purpose.
    void gtkStaysOutOfTheProgram()
    {
        if (!GtkThemePluginInstalled())
            QSKIP("Qt's GTK3 theme plugin is not installed, so nothing could load GTK");
        QVERIFY(!GtkLoaded());
        const Observed observed = Start("GNOME", DesktopChoices());
        QCOMPARE(observed.theme, QStringLiteral("gnome"));
        QVERIFY(!GtkLoaded());
        QCOMPARE(observed.pointSize, 13.0);
    }

    void init()
    {
        qunsetenv("QT_QPA_PLATFORMTHEME");
        QIcon::setThemeName(QString());
    }

    void cleanup() { QIcon::setThemeName(QString()); }

    void gtkDesktopsTakeThePublishedSettings_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::newRow("GNOME") << QByteArray("GNOME");
        QTest::newRow("Ubuntu's GNOME") << QByteArray("ubuntu:GNOME");
        QTest::newRow("MATE") << QByteArray("MATE");
        QTest::newRow("Xfce") << QByteArray("XFCE");
        QTest::newRow("Cinnamon") << QByteArray("X-Cinnamon");
    }

    void gtkDesktopsTakeThePublishedSettings()
    {
        QFETCH(QByteArray, desktop);
        const Observed observed = Start(desktop, DesktopChoices());
        QCOMPARE(observed.theme, QStringLiteral("gnome"));
        QCOMPARE(observed.pointSize, 13.0);
        QCOMPARE(observed.family, QStringLiteral("PT Sans")); // the program's own face
        QCOMPARE(observed.flashTime, 0);
        QCOMPARE(observed.doubleClick, 650);
        QCOMPARE(observed.dragDistance, 14);
        QCOMPARE(observed.iconTheme, QStringLiteral("HighContrast"));
    }

    void aBlinkingCursorKeepsTheDesktopsPace()
    {
        const QByteArray property = AsBytes(XSettingsBuilder()
                                                .Integer("Net/CursorBlink", 1)
                                                .Integer("Net/CursorBlinkTime", 900)
                                                .Bytes());
        const Observed observed = Start("GNOME", property);
        QCOMPARE(observed.flashTime, 900);
        QCOMPARE(observed.pointSize, m_qtOwn.pointSize);
    }

    // A broken or hostile manager changes nothing: a property that cannot be
    // read, or values no desktop would choose.
    void unusableSettingsLeaveQtsOwn_data()
    {
        QTest::addColumn<QByteArray>("property");
        QByteArray truncated = DesktopChoices();
        truncated.chop(3);
        QTest::newRow("truncated") << truncated;
        QTest::newRow("not a settings property") << QByteArray("hello, world");
        QTest::newRow("out of range") << AsBytes(XSettingsBuilder()
                                                     .String("Gtk/FontName", "Cantarell 5000")
                                                     .Integer("Net/CursorBlinkTime", -1)
                                                     .Integer("Net/DoubleClickTime", 1 << 30)
                                                     .Integer("Net/DndDragThreshold", 0)
                                                     .String("Net/IconThemeName", "")
                                                     .Bytes());
        QTest::newRow("wrong types") << AsBytes(XSettingsBuilder()
                                                    .Integer("Gtk/FontName", 13)
                                                    .String("Net/CursorBlink", "0")
                                                    .String("Net/DoubleClickTime", "650")
                                                    .Bytes());
    }

    void unusableSettingsLeaveQtsOwn()
    {
        QFETCH(QByteArray, property);
        const Observed observed = Start("GNOME", property);
        QCOMPARE(observed.theme, QStringLiteral("gnome"));
        QCOMPARE(observed.pointSize, m_qtOwn.pointSize);
        QCOMPARE(observed.flashTime, m_qtOwn.flashTime);
        QCOMPARE(observed.doubleClick, m_qtOwn.doubleClick);
        QCOMPARE(observed.dragDistance, m_qtOwn.dragDistance);
        QCOMPARE(observed.iconTheme, m_qtOwn.iconTheme);
    }

    // KDE has a theme of its own in Qt, and a theme the user names wins:
    // neither is replaced, and the published settings are not applied over
    // them.
    void otherThemesAreLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QByteArray>("userTheme");
        QTest::newRow("KDE") << QByteArray("KDE") << QByteArray();
        QTest::newRow("user's generic theme on GNOME")
            << QByteArray("GNOME") << QByteArray("generic");
    }

    void otherThemesAreLeftAlone()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(QByteArray, userTheme);
        if (!userTheme.isEmpty())
            qputenv("QT_QPA_PLATFORMTHEME", userTheme);
        const Observed observed = Start(desktop, DesktopChoices());
        QCOMPARE(observed.theme, QString::fromLatin1(userTheme));
        QVERIFY(observed.pointSize != 13);
        QVERIFY(observed.flashTime != 0);
        QVERIFY(observed.doubleClick != 650);
        QVERIFY(observed.iconTheme != "HighContrast");
    }

private:
    Observed m_qtOwn;
};

QTEST_APPLESS_MAIN(TestDesktopSettings)
#include "tst_desktopsettings.moc"
