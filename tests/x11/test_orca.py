"""A learner drills with the real screen reader, keyboard only.

Runs Orca itself on a private X server with openbox and a private session bus,
with the AT-SPI bus and speech-dispatcher speaking through espeak-ng into
ALSA's null device, then drives the program with real key events and checks
what Orca says (the SPEECH OUTPUT lines of its debug log): the problem at
start-up, verdicts and counts after answers, the zeroed counts after a mode
switch and after "Обнулить", F10 and the menu, and what the Properties and
About windows say when they open. With "gnome", the session is a GNOME one
(GNOME's settings daemon, Qt's GTK3 theme, GTK loaded into the program with
its own accessibility bridge), where Orca must say the same.

Usage: test_orca.py PROGRAM [gnome]
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from xharness import desktop, join_gnome_session, wait_for

PROGRAM = os.path.abspath(sys.argv[1])
GNOME = sys.argv[2:] == ["gnome"]
CAPTION = "Тренажер таблицы умножния"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{")
HIDDEN_CODE = "487362"
ABOUT_LINES = ("Данное приложение разработано командой проекта «Тренажер таблицы». "
               "Россия, для всех городов и школ. Эмблема программы: Синий значок")
WAIT = 30.0

# Orca started as its own launcher starts it, minus the launcher's refusal to
# run beside any other Orca of the same user on the machine: the test has a
# display and buses of its own, and must neither stop nor wait for another. The log is line-buffered so
# that each spoken line can be waited for as soon as it is said.
ORCA = """
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
from orca import orca
manager = orca.getSettingsManager()
manager.activate(sys.argv[2], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""

SPEECHD_CONF = """AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""

# Sound goes nowhere: the test needs the words, not the audio.
ASOUNDRC = "pcm.!default { type null }\nctl.!default { type hw card 0 }\n"


class Listener:
    """What Orca has said so far, read from its debug log."""

    def __init__(self, log):
        self.log = log
        self.mark = 0

    def lines(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as text:
                return [m.group(1) for m in map(SPOKEN.search, text) if m]
        except FileNotFoundError:
            return []

    def hear(self, pattern, what):
        """Waits for a line said since the last mark that matches pattern;
        the mark moves past it. Returns the match."""
        wanted = re.compile(pattern)

        def heard():
            for index, line in enumerate(self.lines()[self.mark:], self.mark):
                if found := wanted.search(line):
                    return index, found
            return None

        try:
            index, found = wait_for(heard, WAIT, what=what)
        except AssertionError:
            said = "\n  ".join(self.lines()[self.mark:]) or "(nothing)"
            raise AssertionError(f"Orca did not say {what} ({pattern!r}); it said:\n  {said}") from None
        self.mark = index + 1
        return found


def orca_python():
    """The interpreter Orca's own launcher names: Orca's modules are Debian's."""
    with open(shutil.which("orca"), encoding="utf-8") as launcher:
        first = launcher.readline()
    return first[2:].strip().split()[0] if first.startswith("#!") else "/usr/bin/python3"


def answer_of(problem):
    left, operation, right = re.fullmatch(r"(\d+)([*/])(\d+)=\?", problem).groups()
    return int(left) * int(right) if operation == "*" else int(left) // int(right)


def counts(total, correct, colon=True):
    return re.escape(f"Всего ответов: {total}. Правильных ответов{':' if colon else ''} {correct}. ")


def main():
    for tool in ("speech-dispatcher", "orca", "wmctrl"):
        if shutil.which(tool) is None:
            raise RuntimeError(f"{tool} is missing; run scripts/install-deps.sh test")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        raise RuntimeError(f"{BUS_LAUNCHER} is missing; run scripts/install-deps.sh test")

    home = tempfile.mkdtemp(prefix="drill-orca-")
    try:
        with desktop() as desk:
            return drill(desk, home)
    finally:
        log = os.path.join(home, "orca.log")
        if os.path.exists(log):
            print("Orca said:")
            for line in Listener(log).lines():
                print(f"  {line}")
        shutil.rmtree(home, ignore_errors=True)


def drill(desk, home):
    env = desk.env
    env.update(HOME=home, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
               XDG_CACHE_HOME=f"{home}/cache", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    env.pop("NO_AT_BRIDGE", None)
    for folder in ("config", "data", "cache", "prefs", "speechd/modules", "speechd-log"):
        os.makedirs(os.path.join(home, folder), exist_ok=True)
    with open(os.path.join(home, ".asoundrc"), "w") as conf:
        conf.write(ASOUNDRC)
    with open(os.path.join(home, "speechd", "speechd.conf"), "w") as conf:
        conf.write(SPEECHD_CONF)
    shutil.copy("/etc/speech-dispatcher/modules/espeak-ng.conf", os.path.join(home, "speechd", "modules"))
    if GNOME:
        join_gnome_session(desk)

    # The launcher's bus daemon and the registry share its process group.
    launcher = desk.start(BUS_LAUNCHER, "--launch-immediately", start_new_session=True,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        desk.start("speech-dispatcher", "--run-single", "--timeout", "0",
                   "--config-dir", f"{home}/speechd", "--log-dir", f"{home}/speechd-log",
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        log = os.path.join(home, "orca.log")
        orca = desk.start(orca_python(), "-c", ORCA, log, f"{home}/prefs",
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        orca_says = Listener(log)
        orca_says.hear(r"^Screen reader on", "that it is on")
        # No accessibility switch of the program's own: Orca's presence turns it on.
        program = desk.start(PROGRAM, env=program_environment(env))
        session(desk, program, orca_says)
        orca.terminate()
        return 0
    finally:
        try:
            os.killpg(launcher.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass


def program_environment(env):
    """The desktop's environment; in a sanitizer build with allocations
    unwound in full, so that a leak report names the functions of Qt's
    accessibility bridge and libdbus (built without frame pointers), which
    the leak suppressions name (tests/leakcheck/suppressions.txt)."""
    env = dict(env)
    if env.get("ASAN_OPTIONS"):
        env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
    return env


def session(desk, program, orca_says):
    def key(*names):
        desk.xdotool("key", "--delay", "50", *names)

    def type_text(text):
        desk.xdotool("type", "--delay", "50", text)

    def press_reset():
        # From the box, by Tab over the checked mode to "Обнулить", then Space.
        key("Tab")
        orca_says.hear(r"^Деление", "the checked mode on the way to the reset button")
        key("Tab")
        orca_says.hear(r"^Обнулить push button", "the reset button")
        key("space")

    # Start-up: the caption, the problem, the focused button.
    orca_says.hear(rf"^{CAPTION} frame", "the caption at start-up")
    problem = orca_says.hear(r"^notification (\d+\*\d+=\?)$", "the problem at start-up").group(1)
    orca_says.hear(r"^Ответить push button", "the focused button at start-up")

    # Into the answer box: its name, then the current problem.
    key("Tab")
    orca_says.hear(r"^Ответ text", "the answer box")
    orca_says.hear(rf"^{re.escape(problem)}$", "the problem when the box takes the focus")

    # A right answer, then a wrong one, each sent with Enter.
    type_text(str(answer_of(problem)))
    key("Return")
    problem = orca_says.hear(r"^notification Верно\. " + counts(1, 1) + r"(\d+\*\d+=\?)$",
                             "the verdict, the counts and the new problem after a right answer").group(1)
    type_text(str(answer_of(problem) + 1))
    key("Return")
    problem = orca_says.hear(r"^notification Неверно\. " + counts(2, 1) + r"(\d+\*\d+=\?)$",
                             "the verdict, the counts and the new problem after a wrong answer").group(1)

    # The mode switch: Tab to "Умножение", Down checks "Деление".
    key("Tab")
    orca_says.hear(r"^Умножение", "the checked mode")
    key("Down")
    problem = orca_says.hear(r"^notification " + counts(0, 0, colon=False) + r"(\d+/\d+=\?)$",
                             "the zeroed counts and a division problem after the mode switch").group(1)

    # One right division answer, then "Обнулить" by Space.
    type_text(str(answer_of(problem)))
    key("Return")
    # In division the count's line is written without its colon.
    problem = orca_says.hear(r"^notification Верно\. " + counts(1, 1, colon=False) + r"(\d+/\d+=\?)$",
                             "the verdict after a right division answer").group(1)
    press_reset()
    orca_says.hear(r"^notification " + counts(0, 0, colon=False) + re.escape(problem) + "$",
                   "the zeroed counts and the standing problem after the reset")

    # F10 opens the menu; its items are said; Properties opens from it.
    key("F10")
    orca_says.hear(r"^Опции", "the menu after F10")
    key("Down")
    orca_says.hear(r"^Свойства", "the menu item Свойства")
    key("Return")
    orca_says.hear(r"^Свойства frame", "the Properties window's caption")
    orca_says.hear(r"^notification Цвет окна: Серый", "the frame's caption with the checked colour")
    for colour in ("Синий", "Желтый", "Серый"):
        key("Down")
        if colour == "Серый":
            orca_says.hear(r"^Цвет окна", "the frame on the way round")
            key("Down")
        orca_says.hear(rf"^{colour}", f"the colour {colour} checked by an arrow")
    key("alt+F4")
    orca_says.hear(rf"^{CAPTION} frame", "the main window once Properties is closed")

    # The hidden code, then "Обнулить": the About window says what it shows.
    type_text(HIDDEN_CODE)
    press_reset()
    orca_says.hear(r"^О разработчике frame", "the About window's caption")
    orca_says.hear(r"^notification " + re.escape(ABOUT_LINES), "the About window's lines and picture")

    # Still nothing to focus there: Tab, Enter and Escape change nothing.
    about = desk.find_window("О разработчике")
    key("Tab", "Return", "Escape")
    # Orca echoes each key once it has reached the program.
    orca_says.hear(r"^escape", "the Escape key")
    active = desk.xdotool("getactivewindow")
    assert active == about, "Tab, Enter or Escape took the About window away"
    key("alt+F4")
    wait_for(lambda: not desk.visible("О разработчике"), 10, what="the About window to hide")
    # Closed through the window manager without a key: Qt holds back each key
    # until the screen reader has seen it, and one still held when the
    # program ends is never freed, which the leak checker would report.
    main_window = desk.find_window(CAPTION)
    desk.run("wmctrl", "-i", "-c", main_window)
    status = program.wait(10)
    assert status == 0, f"exit status {status}"


if __name__ == "__main__":
    sys.exit(main())
