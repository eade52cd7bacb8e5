"""The About window on a real desktop: opened by the hidden code typed with
real keys, at its designed place and outer size."""

import sys

from xharness import desktop, wait_for

PROGRAM = sys.argv[1]


def main():
    with desktop() as desk:
        program = desk.start(PROGRAM)
        main_window = desk.find_window("Тренажер таблицы умножния")
        desk.activate(main_window, "the main window")
        # Focus starts on "Ответить": Tab to the box, type the code, Tab on to
        # "Обнулить" (past the checked mode button) and press it with Space.
        desk.run("xdotool", "key", "--delay", "40", "Tab", "4", "8", "7", "3", "6", "2", "Tab", "Tab", "space")
        about = desk.find_window("^О разработчике$")
        geometry = wait_for(lambda: g if (g := desk.frame_geometry(about)) == (653, 251, 329, 357) else None,
                            5, what="outer frame 653,251 329x357")
        print("About frame", geometry)
        wait_for(lambda: desk.active_window() == about and desk.focused(about), 5, what="About window active")

        # Closing it only hides it; the main window goes on.
        desk.run("xdotool", "key", "alt+F4")
        wait_for(lambda: not desk.visible("^О разработчике$"), 5, what="About window hidden")
        assert program.poll() is None, "closing the About window ended the program"

        desk.end_program(program, main_window)
        print("ok")


if __name__ == "__main__":
    main()
