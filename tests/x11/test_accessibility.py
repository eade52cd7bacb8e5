"""The main window as a screen reader sees it, through AT-SPI.

Runs the program on a private X server with openbox and the private session
bus that comes with it (with "gnome", in a GNOME session: GNOME's settings
daemon, Qt's GTK3 theme and GTK's own accessibility bridge loaded into the
program), starts an accessibility bus there, and reads the window's accessible tree
with pyatspi: the problem, both counts, the answer box and both buttons must
be there with the names and descriptions a screen reader speaks (the box is
described by the problem that stands), and the buttons must work through the
AT-SPI action interface alone.

Usage: test_accessibility.py PROGRAM [gnome]
"""

import os
import re
import sys

from atspibus import accessibility_bus, applications, walk, window_named
from xharness import desktop, join_gnome_session, wait_for

PROGRAM = os.path.abspath(sys.argv[1])
GNOME = sys.argv[2:] == ["gnome"]
CAPTION = "Тренажер таблицы умножния"
PROBLEM = re.compile(r"^(\d+)([*/])(\d+)=\?$")

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL: {message}")
    return condition


def describe(accessible):
    return f"[{accessible.getRoleName()}] name={accessible.name!r} description={accessible.description!r}"


def main():
    with desktop() as desk:
        if GNOME:
            join_gnome_session(desk)
        with accessibility_bus(desk):
            return read_the_window(desk)


def read_the_window(desk):
    import pyatspi  # needs Debian's python3-pyatspi, hence /usr/bin/python3

    program = desk.start(PROGRAM)
    desk.find_window(CAPTION)

    # On a GTK desktop the program has a second, empty entry: GTK's.
    try:
        frame = wait_for(lambda: window_named(program.pid, CAPTION), 15,
                         what=f"an application of the program holding a window named {CAPTION!r}")
    except AssertionError as failure:
        raise AssertionError(f"{failure}; entries: {[(app.name, app.childCount) for app in applications(program.pid)]}") from None
    check(frame.getRole() == pyatspi.ROLE_FRAME, f"the main window is no frame: {describe(frame)}")
    print("the program's entries on the accessibility bus (name, toolkit, children):",
          [(app.name, app.get_toolkit_name(), app.childCount) for app in applications(program.pid)])

    tree = list(walk(frame))
    print("the main window's accessible tree:")
    for accessible in tree:
        print("  " + describe(accessible))

    def by_role(*roles):
        return [a for a in walk(frame) if a.getRole() in roles]

    def named(role, name):
        return [a for a in walk(frame) if a.getRole() == role and a.name == name]

    # The problem: a label whose name is the problem, described as the problem.
    problems = [a for a in by_role(pyatspi.ROLE_LABEL) if PROBLEM.match(a.name)]
    check(len(problems) == 1, f"expected one label named like 7*8=?, found {[describe(a) for a in problems]}")
    problem = problems[0] if problems else None
    if problem is not None:
        check("задач" in problem.description.lower(),
              f"the problem label's description {problem.description!r} does not say it is the problem")

    # Both counts, as labels whose names are the lines the window shows.
    total = named(pyatspi.ROLE_LABEL, "Всего ответов: 0")
    correct = named(pyatspi.ROLE_LABEL, "Правильных ответов: 0")
    check(len(total) == 1, "no single label named 'Всего ответов: 0'")
    check(len(correct) == 1, "no single label named 'Правильных ответов: 0'")

    # The answer box: an editable text field with a name to speak.
    boxes = by_role(pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
    check(len(boxes) == 1, f"expected one text field, found {[describe(a) for a in boxes]}")
    box = boxes[0] if boxes else None
    if box is not None:
        check(box.name == "Ответ", f"the answer box is named {box.name!r}, not 'Ответ'")
        if problem is not None:
            check(box.description == problem.name,
                  f"the answer box is described as {box.description!r}, not by the problem {problem.name!r}")
        states = box.getState()
        check(states.contains(pyatspi.STATE_EDITABLE), "the answer box is not editable")
        check(states.contains(pyatspi.STATE_FOCUSABLE), "the answer box cannot take the focus")

    # Both buttons, each with a press action.
    buttons = {}
    for name in ("Ответить", "Обнулить"):
        found = named(pyatspi.ROLE_PUSH_BUTTON, name)
        if check(len(found) == 1, f"no single push button named {name!r}"):
            action = found[0].queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            print(f"actions of {name!r}: {names}")
            press = next((i for i, n in enumerate(names) if n.lower() in ("press", "click")), None)
            if check(press is not None, f"the button {name!r} has no press action, only {names}"):
                buttons[name] = (action, press)

    if failures or not (problem and total and correct and box and len(buttons) == 2):
        return finish(program)
    total, correct = total[0], correct[0]

    def press(name):
        action, index = buttons[name]
        check(action.doAction(index), f"doAction on {name!r} returned false")

    def wait_name(accessible, wanted, what):
        try:
            wait_for(lambda: accessible.name == wanted, 5, what=what)
        except AssertionError:
            check(False, f"{what}: the name stayed {accessible.name!r}")

    # An empty answer counts as an answer, and not as a correct one.
    press("Ответить")
    wait_name(total, "Всего ответов: 1", "the total after one empty answer")
    check(correct.name == "Правильных ответов: 0", f"an empty answer changed the correct count: {correct.name!r}")

    # The right answer, typed through the editable-text interface.
    match = PROBLEM.match(problem.name)
    if check(match is not None, f"after an answer the problem reads {problem.name!r}"):
        left, operation, right = int(match.group(1)), match.group(2), int(match.group(3))
        answer = left * right if operation == "*" else left // right
        editable = box.queryEditableText()
        check(editable.setTextContents(str(answer)), "setTextContents on the answer box returned false")
        wait_for(lambda: box.queryText().getText(0, -1) == str(answer), 5, what="the answer box to hold the answer")
        press("Ответить")
        wait_name(total, "Всего ответов: 2", f"the total after answering {problem.name} with {answer}")
        wait_name(correct, "Правильных ответов: 1", f"the correct count after answering {match.group(0)} with {answer}")
        check(box.queryText().getText(0, -1) == "", "the answer box was not emptied after the answer")
        check(box.description == problem.name,
              f"after an answer the box is described as {box.description!r}, the problem reads {problem.name!r}")

    # Division through the radio button's action, then the reset.
    division = named(pyatspi.ROLE_RADIO_BUTTON, "Деление")
    if check(len(division) == 1, "no single radio button named 'Деление'"):
        action = division[0].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        index = next((i for i, n in enumerate(names) if n.lower() in ("press", "click", "toggle")), None)
        if check(index is not None, f"the radio button 'Деление' has no press action, only {names}"):
            action.doAction(index)
            wait_for(lambda: division[0].getState().contains(pyatspi.STATE_CHECKED), 5, what="'Деление' to be checked")
            wait_for(lambda: (m := PROBLEM.match(problem.name)) and m.group(2) == "/", 5,
                     what=f"a division problem (the problem reads {problem.name!r})")
    press("Обнулить")
    wait_name(total, "Всего ответов: 0", "the total after the reset")
    # After a reset the program writes this line without its colon.
    wait_name(correct, "Правильных ответов 0", "the correct count after the reset")

    return finish(program)


def finish(program):
    program.terminate()
    program.wait(10)
    if failures:
        print(f"{len(failures)} accessibility problem(s)")
        return 1
    print("ok: problem, counts, answer box and buttons are named; the buttons work through AT-SPI actions")
    return 0


if __name__ == "__main__":
    sys.exit(main())
