"""Driving the main window's answer box as a learner does: real keys, the real
clipboard, a font set as small as a fresh install has, and the two count lines
read off the screen."""

import os
import subprocess
import tempfile
import time

from xharness import wait_for

CAPTION = "Тренажер таблицы умножния"
# Where the two count lines sit in the client area under the menu bar, as
# laid out, widened to the right for longer counts.
TOTAL_LINE = (120, 288, 220, 24)
CORRECT_LINE = (64, 312, 240, 24)
CLIENT_HEIGHT = 363
EMPTY = "\u2400 nothing copied \u2400"


def answer_box_anchored(desk, window):
    """The answer box drawn 166 pixels above the client area's bottom, where
    its anchor keeps it at any height: white inside, not white just under it.
    Read from what the window holds, not from a compositor's picture of it."""
    x, y, _, height = desk.client_geometry(window)
    column, top = x + 112 + 80, y + height - 166 - 10
    shot = desk.grab_drawn(window, (column, top, 1, 17))
    inside = shot.pixel(column, top)  # within Edit1's 21 rows
    below = shot.pixel(column, top + 16)  # just under it
    return inside == (255, 255, 255) and below != (255, 255, 255)


def minimal_fonts(work):
    """A fontconfig file naming only the fonts the program's own packages bring:
    PT Sans (fonts-paratype) and DejaVu (fonts-dejavu-core, which fontconfig
    pulls in), with the system's usual rules. Returns the environment entries that select it."""
    files = []
    for package in ("fonts-paratype", "fonts-dejavu-core"):
        listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True, check=True)
        files += [f for f in listing.stdout.split() if f.endswith((".ttf", ".otf"))]
    folder = os.path.join(work, "fonts")
    os.makedirs(folder, exist_ok=True)
    for path in files:
        os.symlink(path, os.path.join(folder, os.path.basename(path)))
    config = os.path.join(work, "fonts.conf")
    with open(config, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                  f"  <dir>{folder}</dir>\n  <cachedir>{work}/fontcache</cachedir>\n"
                  "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n")
    return {"FONTCONFIG_FILE": config, "FONTCONFIG_PATH": work}


def set_clipboard(desk, data):
    """Owns the clipboard with xclip, which serves it until another client takes it."""
    with tempfile.NamedTemporaryFile(delete=False) as out:
        out.write(data.encode("utf-8"))
    serving = desk.start("xclip", "-selection", "clipboard", "-i", out.name,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    serving.wait(10)  # xclip forks; the parent returns once it owns the selection
    os.unlink(out.name)


def get_clipboard(desk):
    result = desk.run("timeout", "20", "xclip", "-selection", "clipboard", "-o", check=False)
    return result.stdout if result.returncode == 0 else None


def box_text(desk):
    """The answer box's text, copied out with Ctrl+A, Ctrl+C (the box keeps the focus)."""
    set_clipboard(desk, EMPTY)
    desk.run("xdotool", "key", "ctrl+a", "ctrl+c")
    try:
        return wait_for(lambda: (t := get_clipboard(desk)) != EMPTY and t, 5, what="a copy")
    except AssertionError:
        return ""


def on_screen(desk, window, box):
    """A box=(x, y, w, h) of the main window's laid-out client area (under the
    menu bar) in screen coordinates, from where the X server has the window."""
    x, y, _, height = desk.client_geometry(window)
    bx, by, w, h = box
    return (x + bx, y + height - CLIENT_HEIGHT + by, w, h)


class CountLines:
    """The two count lines as last seen; wait_total_changed() waits for the next repaint."""

    def __init__(self, desk, window, work=None):
        self.desk, self.window = desk, window
        self.total, self.correct = self._look()

    def _look(self):
        total = on_screen(self.desk, self.window, TOTAL_LINE)
        correct = on_screen(self.desk, self.window, CORRECT_LINE)
        # One read of both lines together: the rows from the top of one to the bottom of the other.
        left = min(total[0], correct[0])
        box = (left, total[1], max(total[0] + total[2], correct[0] + correct[2]) - left,
               correct[1] + correct[3] - total[1])
        shot = self.desk.grab(box)
        return shot.area(total), shot.area(correct)

    def wait_total_changed(self, timeout):
        """Waits until the total line differs; returns whether the correct line changed too."""
        def look():
            total, correct = self._look()
            return (total, correct) if total != self.total else None

        started = time.monotonic()
        total, correct = wait_for(look, timeout, interval=0.02, what="the total count to change")
        elapsed = time.monotonic() - started
        # The two lines are painted in one go: the correct line is read once
        # more after the total line has changed, in case the read fell between.
        correct = self.desk.steady(on_screen(self.desk, self.window, CORRECT_LINE)).data
        correct_changed = correct != self.correct
        self.total, self.correct = total, correct
        return correct_changed, elapsed


def start_program(desk, program, env=None):
    process = desk.start(program, env=dict(desk.env, **(env or {})))
    window = desk.find_window(CAPTION, 20)
    desk.activate(window, "the main window")
    return process, window


CONTROLS = [chr(c) for c in range(1, 32) if chr(c) not in "\n\r"]
# Long pastes whose characters the fonts lack or shape the hard way.
LONG_PASTES = {
    # No line break among them: a paste keeps the text up to the first one.
    "control characters": "".join(CONTROLS[i % len(CONTROLS)] for i in range(1 << 20)),
    "right-to-left": "".join(chr(0x5D0 + i % 27) if i % 7 else chr(0x627 + i % 20) for i in range(1 << 19)),
    "mixed scripts": "".join(map(chr, (0x4E00, 0x915, 0x10A0, 0x1780, 0xAC00, 0x1F600, 0x0E01, 0x13A0,
                                       0x5D0, 0x41, 0x1200, 0x0F40))) * (1 << 15),
}
