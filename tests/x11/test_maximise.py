"""The main window's fixed border on a real desktop: dragging to another size
does not stick, the maximise button works, and the answer box stays 166
pixels above the client area's bottom."""

import sys

from answerbox import answer_box_anchored
from xharness import desktop, wait_for

PROGRAM = sys.argv[1]


def maximise_button(desk, window):
    fx, fy, fw, _ = desk.frame_geometry(window)
    desk.run("xdotool", "mousemove", "--sync", str(fx + fw - 29), str(fy + 10), "click", "1")


def main():
    with desktop() as desk:
        program = desk.start(PROGRAM)
        window = desk.find_window("Тренажер таблицы умножния")
        normal = wait_for(lambda: g if (g := desk.frame_geometry(window))[:2] == (609, 144) else None, 15,
                          what="designed position")
        # Once the program has drawn it (the window may be mapped before it is painted).
        wait_for(lambda: answer_box_anchored(desk, window), 15, what="answer box drawn at its place")

        # A size asked for from outside does not stick while the window is normal.
        desk.run("xdotool", "windowsize", "--sync", window, "640", "520", check=False)
        wait_for(lambda: desk.frame_geometry(window)[2:] == normal[2:], 15, what="designed size back")

        maximise_button(desk, window)
        wait_for(lambda: "MAXIMIZED_HORZ" in desk.net_wm_state(window), 15,
                 what="maximised")
        wait_for(lambda: desk.client_geometry(window)[3] > 600, 15, what="maximised size")
        wait_for(lambda: answer_box_anchored(desk, window), 15, what="answer box at the bottom")

        maximise_button(desk, window)
        wait_for(lambda: desk.frame_geometry(window)[2:] == normal[2:], 15, what="restored size")
        wait_for(lambda: answer_box_anchored(desk, window), 15, what="answer box back")

        desk.end_program(program, window)
        print("ok: fixed size when normal, maximisable, answer box anchored to the bottom")


if __name__ == "__main__":
    main()
