#!/usr/bin/python3
"""The installed program on a private X server with openbox, read through AT-SPI.

  on_desktop.py answer   the main window opens with its caption and a problem;
                         the right answer, typed with real key events (XTest)
                         and sent with Enter, is counted; Alt+F4 ends the
                         program with exit status 0
  on_desktop.py russian  the answer box's context menu, one of Qt's own
                         texts, is in Russian: this needs Qt's translations

Runs from the source tree (the harness is tests/x11/xharness.py) against
/usr/bin/multiplication-drill, or the program named by DRILL_PROGRAM.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "x11"))
from atspibus import accessibility_bus, walk, window_named  # noqa: E402
from xharness import desktop, wait_for  # noqa: E402

PROGRAM = os.environ.get("DRILL_PROGRAM", "/usr/bin/multiplication-drill")
CAPTION = "Тренажер таблицы умножния"
PROBLEM = re.compile(r"^(\d+)([*/])(\d+)=\?$")
# Qt's own English texts of a line edit's context menu, and the Russian ones
# that Qt's translation gives them.
ENGLISH_MENU = {"Copy", "Paste", "Select All"}
RUSSIAN_MENU = {"Копировать", "Вставить", "Выделить всё"}


def answer(desk, pyatspi, window, frame):
    labels = [a for a in walk(frame) if a.getRole() == pyatspi.ROLE_LABEL]
    problem = next((a for a in labels if PROBLEM.match(a.name)), None)
    assert problem is not None, f"no problem shown; labels: {[a.name for a in labels]}"
    total = next((a for a in labels if a.name == "Всего ответов: 0"), None)
    correct = next((a for a in labels if a.name == "Правильных ответов: 0"), None)
    assert total and correct, f"the counts are not at zero; labels: {[a.name for a in labels]}"
    left, operation, right = PROBLEM.match(problem.name).groups()
    result = int(left) * int(right) if operation == "*" else int(left) // int(right)
    print(f"the main window {CAPTION!r} shows {problem.name}; typing {result}")

    # The focus starts on the answer button: Tab into the box, then the keys.
    desk.activate(window, "the main window")
    desk.run("xdotool", "key", "--delay", "30", "Tab", *list(str(result)), "Return")
    wait_for(lambda: total.name == "Всего ответов: 1", 10, what="the total to count the answer")
    try:
        wait_for(lambda: correct.name == "Правильных ответов: 1", 5, what="the correct count")
    except AssertionError:
        raise AssertionError(f"{result} for {problem.name} was not counted as correct: {correct.name!r}") from None
    print(f"counted: {total.name!r}, {correct.name!r}")


def russian(desk, pyatspi, window, frame):
    from gi.repository import GLib

    box = next((a for a in walk(frame) if a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)), None)
    assert box is not None, "no answer box on the accessibility bus"
    # A pop-up menu is no child of the application's accessible tree: it is
    # found as it tells that it shows, as a screen reader finds it.
    shown = []

    def on_showing(event):
        if event.detail1 and event.source is not None and event.source.getRole() == pyatspi.ROLE_POPUP_MENU:
            shown.append(event.source)

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    context = GLib.MainContext.default()

    def shown_menu():
        while context.iteration(False):
            pass
        return shown[-1] if shown else None

    x, y, width, height = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    desk.activate(window, "the main window")
    # The right mouse button over the box, as a learner opens its menu.
    desk.run("xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2), "click", "3")
    menu = wait_for(shown_menu, 10, what="the answer box's context menu")
    pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")
    names = {child.name.split("\t")[0] for child in menu if child is not None and child.name}
    print(f"the context menu holds: {sorted(names)}")
    desk.run("xdotool", "key", "Escape")
    assert not names & ENGLISH_MENU, f"Qt's texts are in English: {sorted(names & ENGLISH_MENU)}"
    assert RUSSIAN_MENU <= names, f"missing from the context menu: {sorted(RUSSIAN_MENU - names)}"


def main():
    check = {"answer": answer, "russian": russian}[sys.argv[1]]
    with desktop() as desk, accessibility_bus(desk):
        import pyatspi

        program = desk.start_program(PROGRAM)
        window = desk.find_window(CAPTION)
        frame = wait_for(lambda: window_named(program.pid, CAPTION), 15,
                         what=f"the program's window {CAPTION!r} on the accessibility bus")
        check(desk, pyatspi, window, frame)
        desk.end_program(program, window)
        desk.assert_quiet(program)
    print(f"ok: {sys.argv[1]}")


if __name__ == "__main__":
    main()
