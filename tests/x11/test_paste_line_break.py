"""A paste into the answer box through the real clipboard keeps the text up
to its first line break: Ctrl+V, the context menu's paste (the Menu key)
and the middle button's paste of the selection, with real keys and clicks
(XTest). The problem, the box's text and the counts are read through AT-SPI,
as a screen reader reads them, so that each case can paste the right
answer and check the verdict after Enter.

Usage: test_paste_line_break.py PROGRAM
"""

import os
import re
import subprocess
import sys
import tempfile
import time

from answerbox import CAPTION, on_screen
from atspibus import accessibility_bus, walk, window_named
from xharness import Failures, desktop, wait_for

PROGRAM = os.path.abspath(sys.argv[1])
PROBLEM = re.compile(r"^(\d+)([*/])(\d+)=\?$")
ANSWER_BOX = (112, 176, 177, 21)

# (what is pasted, with {} for the right answer; what the box then holds;
# whether Enter then counts it as correct)
CASES = [
    ("{}\n", "{}", True),
    ("{}\r\n34", "{}", True),
    ("\n{}", "", False),
    ("{}\t", "{}\t", False),  # a tab stays, as typed
]
WAYS = ("ctrl+v", "context menu", "middle button")

failures = Failures()
check = failures.check


def shown_windows(desk):
    """The program's windows on the screen (a new menu is a new one)."""
    found = desk.run("xdotool", "search", "--onlyvisible", "--class", "multiplication-drill", check=False)
    return set(found.stdout.split())


def own_selection(desk, selection, data):
    """xclip owns the selection and serves it until another client takes it."""
    with tempfile.NamedTemporaryFile(delete=False) as out:
        out.write(data.encode("utf-8"))
    serving = desk.start("xclip", "-selection", selection, "-i", out.name,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    serving.wait(10)  # xclip forks; the parent returns once it owns the selection
    os.unlink(out.name)


def main():
    with desktop() as desk, accessibility_bus(desk):
        paste_every_way(desk)
    failures.exit_if_any()


def paste_every_way(desk):
    import pyatspi  # Debian's python3-pyatspi, hence /usr/bin/python3

    program = desk.start(PROGRAM)
    window = desk.find_window(CAPTION, 20)
    desk.activate(window, "the main window")
    frame = wait_for(lambda: window_named(program.pid, CAPTION), 15,
                     what=f"the program's window {CAPTION!r} on the accessibility bus")
    labels = [a for a in walk(frame) if a.getRole() == pyatspi.ROLE_LABEL]
    problem = next(a for a in labels if PROBLEM.match(a.name))
    total = next(a for a in labels if a.name.startswith("Всего ответов"))
    correct = next(a for a in labels if a.name.startswith("Правильных ответов"))
    box = next(a for a in walk(frame) if a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))

    def count(label):
        return int(label.name.rsplit(" ", 1)[1])

    def box_text():
        return box.queryText().getText(0, -1)

    desk.run("xdotool", "key", "Tab")  # from "Ответить" into the box
    wait_for(lambda: box.getState().contains(pyatspi.STATE_FOCUSED), 10, what="the box focused")
    started = time.monotonic()
    for way in WAYS:
        for pasted, kept, counts in CASES:
            left, operation, right = PROBLEM.match(problem.name).groups()
            answer = str(int(left) * int(right) if operation == "*" else int(left) // int(right))
            text, expected = pasted.format(answer), kept.format(answer)
            case = f"{way}: {text!r} on {problem.name}"
            if way == "middle button":
                own_selection(desk, "primary", text)
                x, y, w, h = on_screen(desk, window, ANSWER_BOX)
                desk.pointer_to(x + w - 20, y + h // 2)
                desk.run("xdotool", "click", "2")
            else:
                own_selection(desk, "clipboard", text)
                if way == "ctrl+v":
                    desk.run("xdotool", "key", "ctrl+v")
                else:
                    # In the empty box the paste is the lowest item that
                    # can be chosen (Undo may be there above it): Up
                    # reaches it from below.
                    before = shown_windows(desk)
                    desk.run("xdotool", "key", "Menu")
                    wait_for(lambda: shown_windows(desk) - before, 10, what="the context menu")
                    desk.run("xdotool", "key", "--delay", "60", "Up", "Return")
            # A letter typed after the paste shows when the box has taken it.
            desk.run("xdotool", "key", "x")
            marked = wait_for(lambda: (t := box_text()).endswith("x") and t, 10, what="the key after the paste")
            check(marked == expected + "x", f"{case}: the box holds {marked[:-1]!r}, expected {expected!r}")
            desk.run("xdotool", "key", "BackSpace")
            wait_for(lambda: box_text() != marked, 10, what="the key taken back")
            print(f"{time.monotonic() - started:6.1f} s  {case}")
            before_total, before_correct = count(total), count(correct)
            desk.run("xdotool", "key", "Return")
            wait_for(lambda: count(total) == before_total + 1, 10, what="the answer counted")
            got = count(correct) == before_correct + 1
            check(got == counts, f"{case}: counted as {'correct' if got else 'wrong'}")
            wait_for(lambda: box_text() == "", 10, what="the box emptied after the answer")
    # Ctrl+Z right after a paste takes back the paste, and only the paste.
    desk.run("xdotool", "key", "1")
    own_selection(desk, "clipboard", "23\n4")
    desk.run("xdotool", "key", "ctrl+v")
    wait_for(lambda: box_text() == "123", 10, what="the paste after typing")
    desk.run("xdotool", "key", "ctrl+z")
    wait_for(lambda: box_text() != "123", 10, what="the undo")
    check(box_text() == "1", f"undo after a paste left {box_text()!r}, expected '1'")
    desk.end_program(program, window)


if __name__ == "__main__":
    main()
