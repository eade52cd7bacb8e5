#pragma once

// Where a desktop offers both an X server and a Wayland compositor, the
// program runs on X: only there can it open its windows where designed,
// bring either window in front and minimise them together. A platform the
// user names in QT_QPA_PLATFORM still wins. Must run before the
// application object exists.
void PreferX11WhereBothExist();

// On a GTK-based desktop (GNOME, MATE, Xfce, Cinnamon and the like) Qt
// would load its GTK3 theme plugin where it is installed, and with it GTK:
// that doubles the start-up and adds more than 10 MiB, for the desktop's
// font and a few input timings (the palette stays Qt's own). On X the
// desktop's settings daemon publishes those same settings to every program
// (XSETTINGS), so there the program takes Qt's built-in GNOME theme, which
// loads no GTK, and reads them itself (FollowDesktopSettings). A theme the
// user names in QT_QPA_PLATFORMTHEME still wins. Must run after
// PreferX11WhereBothExist() and before the application object exists; where
// it chooses, it turns desktop settings off for the application object's
// construction, and the constructor turns them back on.
void PreferBuiltInGnomeThemeOnX11();

// True when the session names a GTK-based desktop before any KDE one, as
// Qt reads the session's desktop names when it picks its theme.
bool IsGtkBasedDesktop();
