"""The program's own binary on a real X server with a window manager."""

import sys

from answerbox import CORRECT_LINE, TOTAL_LINE, on_screen
from xharness import desktop, wait_for

PROGRAM = sys.argv[1]


def main():
    with desktop() as desk:
        program = desk.start(PROGRAM)
        window = desk.find_window("Тренажер таблицы умножния")
        # The outer frame's top-left corner where the layout puts it.
        x, y, width, height = wait_for(
            lambda: g if (g := desk.frame_geometry(window))[:2] == (609, 144) else None,
            5,
            what="designed position 609,144",
        )
        print(f"frame {x},{y} {width}x{height}")
        desk.activate(window, "the main window")

        # The count lines where the X server has the client area, not where
        # a frame of some height would put them.
        total_line = on_screen(desk, window, TOTAL_LINE)
        correct_line = on_screen(desk, window, CORRECT_LINE)
        total_before, correct_before = desk.steady(total_line), desk.steady(correct_line)
        # Both crops hold painted text, so that "unchanged" below says something.
        for line, shot in (("total", total_before), ("correct", correct_before)):
            assert len(set(shot.data[i:i + 4] for i in range(0, len(shot.data), 4))) > 2, f"no text on the {line} line"
        # Focus starts on "Ответить": Tab to the box, type a wrong answer, Enter.
        desk.run("xdotool", "key", "--delay", "30", "Tab", "0", "Return")
        # The total line changes; the correct line stays at 0.
        desk.wait_for_change(total_before, what="the total line to change")
        desk.steady(total_line)
        assert desk.grab(correct_line).data == correct_before.data, "a wrong answer changed the correct count"

        desk.end_program(program, window)
        print("ok: mapped at the designed place, counted a typed answer, Alt+F4 gave exit status 0")


if __name__ == "__main__":
    main()
