"""The program's own binary on a real X server with a window manager."""

import sys

from xharness import desktop, wait_for

PROGRAM = sys.argv[1]


def crop_differs(desk, window, before, after, box):
    """True when the window's area box=(x, y, w, h) differs between two screenshots."""
    fx, fy, _, _ = desk.frame_geometry(window)
    x, y, w, h = box
    return not desk.same_area(before, after, (fx + x, fy + y, w, h))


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
        desk.run("xdotool", "windowactivate", "--sync", window)
        wait_for(lambda: desk.xdotool("getactivewindow") == window, 5, what="activation")

        before = desk.screenshot(desk.work_file("before.png"))
        # Focus starts on "Ответить": Tab to the box, type a wrong answer, Enter.
        desk.run("xdotool", "key", "--delay", "30", "Tab", "0", "Return")
        # The total line changes; the correct line stays at 0.
        frame_top = 20 + 20  # window-manager title bar and the menu bar, roughly
        total_line = (120, frame_top + 284, 220, 30)
        correct_line = (64, frame_top + 314, 240, 28)
        wait_for(
            lambda: crop_differs(desk, window, before, desk.screenshot(desk.work_file("after.png")), total_line),
            5,
            what="the total line to change",
        )
        after = desk.work_file("after.png")
        assert not crop_differs(desk, window, before, after, correct_line), "a wrong answer changed the correct count"

        desk.end_program(program, window)
        print("ok: mapped at the designed place, counted a typed answer, Alt+F4 gave exit status 0")


if __name__ == "__main__":
    main()
