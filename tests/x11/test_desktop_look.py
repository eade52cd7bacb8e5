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
import subprocess
import sys

from settingsdaemon import DOUBLE_CLICK, FONT, THEMES, themed_desktop
from xharness import wait_for

REPORT = os.path.abspath(sys.argv[1])
DESKTOP = sys.argv[2]

CHANGED_DOUBLE_CLICK = 900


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


def run_case(theme):
    with themed_desktop(DESKTOP, theme) as (desk, kind):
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


def main():
    problems = []
    for theme in THEMES:
        found = run_case(theme)
        for problem in found:
            print(problem, file=sys.stderr)
        problems += found
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
