"""The program looks and behaves like the desktop's other Qt programs: under a
GTK desktop's own settings daemon, publishing each theme in turn, the
program's main window and a bare Qt window started in the same session show
the same palette, the same fonts in the menu bar, its menus and message boxes,
the same input timings, and both follow a double-click time changed while
they run. The program's own surface keeps the palette's Button colour.

Usage: test_desktop_look.py LOOK_REPORT_BINARY DESKTOP   (xfce, mate or gnome)
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile


from xharness import GNOME_SETTINGS_DAEMON, desktop, wait_for, xsettings_published

REPORT = os.path.abspath(sys.argv[1])
DESKTOP = sys.argv[2]

THEMES = ("Adwaita", "Adwaita-dark", "HighContrast", "HighContrastInverse")
FONT = "DejaVu Serif 13"
DOUBLE_CLICK, CHANGED_DOUBLE_CLICK = 400, 900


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


class Reporter:
    """A look-report process: one JSON report for every request."""

    def __init__(self, desk, side):
        self.side = side
        self.process = desk.start(REPORT, side, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)

    def report(self):
        self.process.stdin.write("report\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        assert line, f"{self.side}: no report; standard error: {self.process.stderr.read()}"
        return json.loads(line)

    def close(self):
        self.process.stdin.close()
        assert self.process.wait(10) == 0, f"{self.side}: exit status {self.process.returncode}"


def compare(case, bare, program):
    """Differences a learner would see between the two windows."""
    problems = []
    for key in ("style", "palette", "menuBarText", "labelText", "applicationFont", "menuBarFont", "menuFont",
                "messageBoxFont", "doubleClickInterval", "cursorFlashTime", "startDragDistance"):
        if bare[key] != program[key]:
            problems.append(f"{case}: {key}: bare {bare[key]} != program {program[key]}")
    # The program's grey surface is the palette's Button colour.
    button = bare["palette"]["active"]["Button"]
    if program["surface"] != button:
        problems.append(f"{case}: surface {program['surface']} != the palette's Button {button}")
    return problems


def run_case(kind, theme):
    home = tempfile.mkdtemp(prefix="drill-look-")
    config = os.path.join(home, ".config")
    os.makedirs(config)
    kind.prepare(config, theme)
    # The session bus, and the settings services it starts, see these.
    saved = {name: os.environ.get(name) for name in ("HOME", "XDG_CONFIG_HOME")}
    os.environ.update(HOME=home, XDG_CONFIG_HOME=config)
    try:
        with desktop() as desk:
            for name in ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "GTK_THEME",
                         "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"):
                desk.env.pop(name, None)
            desk.env["XDG_CURRENT_DESKTOP"] = kind.session_name
            desk.env["XDG_SESSION_TYPE"] = "x11"
            kind.start(desk, theme)
            wait_for(lambda: (xsettings_published(desk.display) or b"").find(theme.encode()) >= 0,
                     30, what=f"{DESKTOP}'s settings daemon publishing {theme}")
            bare, program = Reporter(desk, "bare"), Reporter(desk, "program")
            first = bare.report(), program.report()
            problems = compare(f"{DESKTOP}/{theme}", *first)
            for side, report in zip(("bare", "program"), first):
                print(f"{DESKTOP:<6} {theme:<20} {side:<8} window {report['palette']['active']['Window']}"
                      f" text {report['palette']['active']['WindowText']} surface {report['surface']}"
                      f" caption {report['labelText']}"
                      f" menu bar {report['menuBarFont']['family']} {report['menuBarFont']['pixelSize']}px"
                      f" menus {report['menuFont']['family']} {report['menuFont']['pixelSize']}px"
                      f" double click {report['doubleClickInterval']} ms")
            # The bare window took the desktop's settings, through Qt's GTK theme.
            taken = (first[0]["doubleClickInterval"], first[0]["applicationFont"]["family"])
            if taken != (DOUBLE_CLICK, FONT.rsplit(" ", 1)[0]):
                problems.append(f"{DESKTOP}/{theme}: the bare window did not take the daemon's"
                                f" double-click time and font: {taken}")

            kind.change_double_click(desk, CHANGED_DOUBLE_CLICK)
            for side in (bare, program):
                try:
                    wait_for(lambda: side.report()["doubleClickInterval"] == CHANGED_DOUBLE_CLICK,
                             20, what="the changed double-click time")
                except AssertionError:
                    problems.append(f"{DESKTOP}/{theme}: the {side.side} window kept its"
                                    " double-click time after the desktop changed it")
            bare.close()
            program.close()
            return problems
    finally:
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
        shutil.rmtree(home, ignore_errors=True)


def main():
    kind = DESKTOPS[DESKTOP]
    problems = []
    for theme in THEMES:
        found = run_case(kind, theme)
        for problem in found:
            print(problem, file=sys.stderr)
        problems += found
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
