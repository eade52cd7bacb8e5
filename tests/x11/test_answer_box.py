"""The answer box under a learner's hands on a real X server: keys as the
desktop's classic input box takes them, no undo across answers, and long
pastes through the real clipboard, with only the fonts the program's own
packages bring. Each long paste must leave a window that paints, takes the
next keys and counts.

Usage: test_answer_box.py PROGRAM
"""

import sys
import tempfile

from answerbox import LONG_PASTES, CountLines, box_text, minimal_fonts, on_screen, set_clipboard, start_program
from xharness import Failures, desktop

PROGRAM = sys.argv[1]

# (what, keys typed into the box after it was emptied, the text the box then holds)
KEY_CASES = [
    ("Up moves the caret left", ["1", "2", "Up", "3"], "132"),
    ("Down moves the caret right", ["1", "2", "Home", "Down", "4"], "142"),
    ("Shift+Up selects like Shift+Left", ["1", "2", "shift+Up", "9"], "19"),
    ("Alt with a letter types nothing", ["5", "alt+a", "alt+shift+b", "6"], "56"),
    ("Ctrl+Enter types and submits nothing", ["7", "ctrl+Return", "8"], "78"),
    ("an answer leaves nothing to undo", ["1", "2", "3", "Return", "ctrl+z"], ""),
    ("undo still takes back typing", ["4", "5", "BackSpace", "ctrl+z"], "45"),
]

# The answer box as laid out, in the client area under the menu bar.
ANSWER_BOX = (112, 176, 177, 21)
failures = Failures()
check = failures.check


def main():
    work = tempfile.mkdtemp(prefix="drill-box-")
    with desktop() as desk:
        program, window = start_program(desk, PROGRAM, minimal_fonts(work))
        desk.run("xdotool", "key", "Tab")  # from "Ответить" into the box

        lines = CountLines(desk, window, work)
        for what, keys, expected in KEY_CASES:
            desk.run("xdotool", "key", "ctrl+a", "BackSpace")
            desk.run("xdotool", "key", "--delay", "40", *keys)
            text = box_text(desk)
            check(text == expected, f"{what}: box holds {text!r}, expected {expected!r}")
        # Of all those keys only the one Enter answered.
        desk.run("xdotool", "key", "ctrl+a", "BackSpace", "Return")
        lines.wait_total_changed(5)

        # The box keeps Qt's limit of 32767 characters: every text of 7 or more
        # characters stays longer than the 6 of the hidden code and the 3 of
        # the longest answer, so the cut changes no verdict.
        for length, kept in ((7, 7), (32767, 32767), (32768, 32767), (1 << 20, 32767)):
            set_clipboard(desk, "4873620"[:length] + "9" * (length - 7))
            desk.run("xdotool", "key", "ctrl+a", "BackSpace")
            empty = desk.grab(on_screen(desk, window, ANSWER_BOX))
            desk.run("xdotool", "key", "ctrl+v")
            # The program reads a long paste in parts from xclip; the copy
            # below takes the clipboard over only once the paste is shown.
            desk.wait_for_text_change(empty, what=f"the paste of {length} characters painted")
            text = box_text(desk)
            check(len(text) == kept and text.startswith("4873620"),
                  f"a paste of {length} characters keeps {len(text)}, expected {kept}")
        desk.run("xdotool", "key", "ctrl+a", "BackSpace")

        for kind, text in LONG_PASTES.items():
            set_clipboard(desk, text)
            empty = desk.grab(on_screen(desk, window, ANSWER_BOX))
            desk.run("xdotool", "key", "ctrl+v")
            # The window paints the pasted line before the answer goes.
            box = on_screen(desk, window, ANSWER_BOX)
            desk.wait_for_text_change(empty, what=f"the pasted {kind} text painted")
            desk.steady(box)
            desk.run("xdotool", "key", "Return")
            correct_changed, seconds = lines.wait_total_changed(60)
            check(not correct_changed, f"a pasted {kind} text ({len(text)} characters) counted as wrong")
            # The box was emptied, and the window still takes typing.
            desk.run("xdotool", "key", "0", "Return")
            correct_changed, _ = lines.wait_total_changed(10)
            check(not correct_changed, f"after the {kind} paste the next answer was counted")
            print(f"  {kind}: answer counted {seconds:.2f} s after Enter")

        desk.end_program(program, window)
    failures.exit_if_any()


if __name__ == "__main__":
    main()
