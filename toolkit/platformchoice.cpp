#include "platformchoice.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QtGlobal>

namespace {

// The session's desktop names, as Qt reads them: XDG_CURRENT_DESKTOP in
// capitals, separated by colons, or what older sessions set instead.
QList<QByteArray> DesktopNames()
{
    const QByteArray current = qgetenv("XDG_CURRENT_DESKTOP").toUpper();
    if (!current.isEmpty())
        return current.split(':');
    if (!qEnvironmentVariableIsEmpty("KDE_FULL_SESSION"))
        return {QByteArrayLiteral("KDE")};
    if (!qEnvironmentVariableIsEmpty("GNOME_DESKTOP_SESSION_ID"))
        return {QByteArrayLiteral("GNOME")};
    QByteArray session = qgetenv("DESKTOP_SESSION");
    session = session.mid(session.lastIndexOf('/') + 1);
    if (session == "gnome")
        return {QByteArrayLiteral("GNOME")};
    if (session == "xfce")
        return {QByteArrayLiteral("XFCE")};
    return {};
}

// Where Qt's platform will be X: named, or chosen by Qt with only an X
// server in the session.
bool PlatformWillBeX11()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return qgetenv("QT_QPA_PLATFORM") == "xcb";
    return !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qgetenv("XDG_SESSION_TYPE") != "wayland";
}

} // namespace

void PreferX11WhereBothExist()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}

bool IsGtkBasedDesktop()
{
    // The desktops for which Qt asks for its GTK3 theme.
    static const QList<QByteArray> gtkBased
        = {"GNOME", "X-CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"};
    for (const QByteArray &name : DesktopNames()) {
        if (name == "KDE")
            return false;
        if (gtkBased.contains(name))
            return true;
    }
    return false;
}

void PreferBuiltInGnomeThemeOnX11()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        return;
    if (!PlatformWillBeX11() || !IsGtkBasedDesktop())
        return;
    qputenv("QT_QPA_PLATFORMTHEME", QByteArrayLiteral("gnome"));
    // Naming a theme is not enough: Qt looks for a plugin under every name
    // it would try, the desktop's "gtk3" among them, before it makes a
    // built-in theme. Without desktop settings it adds no desktop names, so
    // the construction finds no plugin and makes the named theme.
    QGuiApplication::setDesktopSettingsAware(false);
}
