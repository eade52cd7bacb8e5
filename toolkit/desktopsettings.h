#pragma once

#include <QFont>
#include <QString>

#include <optional>

// Where the program has taken Qt's built-in GNOME theme on X (see
// PreferBuiltInGnomeThemeOnX11), gives it what the desktop's settings
// daemon publishes and the theme does not read: the desktop's font, cursor
// blinking, the double-click time, the drag distance and the icon theme.
// Settings the daemon does not publish, or publishes out of range, stay
// Qt's. Runs once, as soon as the application object exists.
void FollowDesktopSettings();

// The font a GTK font name gives ("Cantarell 11", "DejaVu Sans Bold 10.5",
// "Sans 13px"): the family before the last space and the size after it, as
// Qt's own GNOME theme reads one; nothing when there is no usable size.
std::optional<QFont> FontFromGtkName(const QString &name);
