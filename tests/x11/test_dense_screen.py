"""A dense screen on a larger X screen, either through the desktop's
`Xft.dpi: 144` (Qt scales by 1.5) or with QT_SCALE_FACTOR=2: the windows
open at their designed places in the screen's own pixels, and their sizes
grow with the scale.

Usage: test_dense_screen.py PROGRAM [xft-dpi-144|scale-factor-2]"""

import sys

from xharness import desktop, wait_for

PROGRAM = sys.argv[1]
MODE = sys.argv[2] if len(sys.argv) > 2 else "xft-dpi-144"
SCALE = {"xft-dpi-144": 1.5, "scale-factor-2": 2.0}[MODE]


def scaled(pixels):
    return round(pixels * SCALE)


def main():
    resources = "Xft.dpi: 144\n" if MODE == "xft-dpi-144" else None
    with desktop(width=2560, height=1600, xresources=resources) as desk:
        env = dict(desk.env)
        if MODE == "scale-factor-2":
            env["QT_SCALE_FACTOR"] = "2"
        program = desk.start_program(PROGRAM, env=env)
        main_window = desk.find_window("Тренажер таблицы умножния")
        frame = wait_for(lambda: g if (g := desk.frame_geometry(main_window))[:2] == (609, 144) else None, 5,
                         what=f"main window at 609,144, last {desk.frame_geometry(main_window)}")
        client = desk.client_geometry(main_window)
        print("main frame", frame, "client", client)
        assert abs(client[2] - scaled(499)) <= 1, f"client width {client[2]}, not {scaled(499)}"
        assert client[3] > scaled(363), f"client height {client[3]} not scaled"

        desk.run("xdotool", "windowactivate", "--sync", main_window)
        wait_for(lambda: desk.active_window() == main_window, 5, what="main window active")
        desk.run("xdotool", "key", "--delay", "40", "Tab", "4", "8", "7", "3", "6", "2", "Tab", "Tab", "space")
        about = desk.find_window("^О разработчике$")
        about_frame = wait_for(lambda: g if (g := desk.frame_geometry(about))[:2] == (653, 251) else None, 5,
                               what=f"About at 653,251, last {desk.frame_geometry(about)}")
        print("About frame", about_frame)
        # The outer size is the designed one, scaled; the frame's own pixels are not.
        assert abs(about_frame[2] - scaled(329)) <= 3 and abs(about_frame[3] - scaled(357)) <= 3, about_frame

        desk.end_program(program, main_window)
        desk.assert_quiet(program)
        print(f"ok: designed places in screen pixels, sizes scaled by {SCALE}")


if __name__ == "__main__":
    main()
