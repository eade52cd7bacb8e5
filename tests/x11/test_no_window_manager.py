"""Without a window manager no frame is ever reported: the secondary windows'
designed outer sizes become their client sizes, and every window opens at
its designed place."""

import sys

from test_window_manager import ABOUT, ABOUT_FRAME, MAIN, PROPERTIES_FRAME, open_properties
from xharness import desktop, wait_for

PROGRAM = sys.argv[1]


def at(desk, window, expected):
    return wait_for(lambda: g if (g := desk.client_geometry(window)) == expected else None, 5,
                    what=f"{expected}, last {desk.client_geometry(window)}")


def main():
    with desktop(window_manager=False) as desk:
        program = desk.start_program(PROGRAM)
        main_window = desk.find_window(MAIN)
        wait_for(lambda: desk.client_geometry(main_window)[:3] == (609, 144, 499), 5, what="main window")
        desk.run("xdotool", "windowfocus", "--sync", main_window)
        desk.run("xdotool", "key", "--delay", "40", "Tab", "4", "8", "7", "3", "6", "2", "Tab", "Tab", "space")
        about = desk.find_window(ABOUT)
        print("About", at(desk, about, ABOUT_FRAME))
        properties = open_properties(desk, main_window)
        print("Properties", at(desk, properties, PROPERTIES_FRAME))
        program.terminate()  # no window manager to send a close request
        program.wait(10)
        errors = desk.stderr_of(program)
        assert errors == "", f"standard error: {errors!r}"
        print("ok: outer sizes applied as client sizes where no frame is reported")


if __name__ == "__main__":
    main()
