"""A GTK desktop's own settings daemon on a private X server, publishing a
theme, a font and a double-click time, as Xfce (xfsettingsd), MATE
(mate-settings-daemon) and GNOME (gsd-xsettings) run it. `themed_desktop()`
starts the server, the daemon and the session Qt takes that desktop's GTK
theme in; `change_theme()` changes the theme through the desktop's own
settings while programs run."""

import contextlib
import os
import shutil
import subprocess
import tempfile

from xharness import GNOME_SETTINGS_DAEMON, desktop, wait_for, xsettings_published

THEMES = ("Adwaita", "Adwaita-dark", "HighContrast", "HighContrastInverse")
FONT = "DejaVu Serif 13"
DOUBLE_CLICK = 400


def xfconf_file(theme):
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<channel name="xsettings" version="1.0">
  <property name="Net" type="empty">
    <property name="ThemeName" type="string" value="{theme}"/>
    <property name="DoubleClickTime" type="int" value="{DOUBLE_CLICK}"/>
  </property>
  <property name="Gtk" type="empty">
    <property name="FontName" type="string" value="{FONT}"/>
  </property>
</channel>
"""


class Xfce:
    session_name = "XFCE"

    def prepare(self, config, theme):
        folder = os.path.join(config, "xfce4", "xfconf", "xfce-perchannel-xml")
        os.makedirs(folder)
        with open(os.path.join(folder, "xsettings.xml"), "w", encoding="utf-8") as out:
            out.write(xfconf_file(theme))

    def start(self, desk, theme):
        return desk.start("xfsettingsd", "--disable-wm-check", "--replace",
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def change_double_click(self, desk, value):
        desk.run("xfconf-query", "-c", "xsettings", "-p", "/Net/DoubleClickTime", "-s", str(value))

    def change_theme(self, desk, theme):
        desk.run("xfconf-query", "-c", "xsettings", "-p", "/Net/ThemeName", "-s", theme)


class GSettingsDesktop:
    """A settings daemon that reads GSettings (dconf on the session bus)."""

    interface = ""
    mouse = ""
    command = ()

    def prepare(self, config, theme):
        pass

    def start(self, desk, theme):
        for schema, key, value in ((self.interface, "gtk-theme", theme),
                                   (self.interface, "font-name", FONT),
                                   (self.mouse, "double-click", str(DOUBLE_CLICK))):
            desk.run("gsettings", "set", schema, key, value)
        return desk.start(*self.command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def change_double_click(self, desk, value):
        desk.run("gsettings", "set", self.mouse, "double-click", str(value))

    def change_theme(self, desk, theme):
        desk.run("gsettings", "set", self.interface, "gtk-theme", theme)


class Mate(GSettingsDesktop):
    session_name = "MATE"
    interface = "org.mate.interface"
    mouse = "org.mate.peripherals-mouse"
    command = ("mate-settings-daemon",)


class Gnome(GSettingsDesktop):
    session_name = "GNOME"
    interface = "org.gnome.desktop.interface"
    mouse = "org.gnome.desktop.peripherals.mouse"
    command = (GNOME_SETTINGS_DAEMON,)


DESKTOPS = {"xfce": Xfce(), "mate": Mate(), "gnome": Gnome()}


def wait_published(desk, name, theme):
    wait_for(lambda: (xsettings_published(desk.display) or b"").find(theme.encode()) >= 0,
             30, what=f"{name}'s settings daemon publishing {theme}")


@contextlib.contextmanager
def themed_desktop(name, theme):
    """A private desktop whose settings daemon (xfce, mate or gnome) publishes
    theme; programs started there take it through Qt's GTK theme."""
    kind = DESKTOPS[name]
    home = tempfile.mkdtemp(prefix="drill-look-")
    config = os.path.join(home, ".config")
    os.makedirs(config)
    kind.prepare(config, theme)
    # The session bus, and the settings services it starts, see these.
    saved = {key: os.environ.get(key) for key in ("HOME", "XDG_CONFIG_HOME")}
    os.environ.update(HOME=home, XDG_CONFIG_HOME=config)
    try:
        with desktop() as desk:
            for key in ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "GTK_THEME",
                        "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"):
                desk.env.pop(key, None)
            desk.env["XDG_CURRENT_DESKTOP"] = kind.session_name
            desk.env["XDG_SESSION_TYPE"] = "x11"
            kind.start(desk, theme)
            wait_published(desk, name, theme)
            yield desk, kind
    finally:
        for key, value in saved.items():
            if value is None:
                os.environ.pop(key, None)
            else:
                os.environ[key] = value
        shutil.rmtree(home, ignore_errors=True)
