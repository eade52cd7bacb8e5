"""The Properties window on a real desktop: where the window manager puts it,
its scroll bars, and the main window's colour read back from the screen."""

import sys

from xharness import desktop, wait_for

PROGRAM = sys.argv[1]


def client_origin(desk, window):
    return desk.client_geometry(window)[:2]


def click(desk, x, y):
    desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")


def main():
    with desktop() as desk:
        program = desk.start(PROGRAM)
        main_window = desk.find_window("Тренажер таблицы умножния")
        desk.activate(main_window, "the main window")
        mx, my = client_origin(desk, main_window)  # the menu bar's top-left

        # Опции, then Свойства, with the mouse.
        click(desk, mx + 22, my + 9)
        props = None
        for dy in (30, 28, 32, 26, 34):
            click(desk, mx + 40, my + dy)
            try:
                props = desk.find_window("^Свойства$", timeout=2)
                break
            except AssertionError:
                click(desk, mx + 22, my + 9)
        assert props, "the Properties window did not open from the menu"

        geometry = wait_for(lambda: g if (g := desk.frame_geometry(props)) == (422, 131, 363, 262) else None,
                            5, what="outer frame 422,131 363x262")
        print("Properties frame", geometry)

        before = desk.steady((mx, my, 785 - mx, desk.client_geometry(main_window)[3]))
        before = desk.screenshot()
        px, py = client_origin(desk, props)
        # Points of the main window that the Properties window (422..785) does not cover.
        surface = (mx + 300, my + 40)
        button = (mx + 384 + 44, my + 22 + 168 + 5)  # inside "Ответить", below its caption
        grey = desk.pixel(before, *surface)
        button_region = (mx + 384 + 4, my + 22 + 168 + 4, 80, 24)
        edit_region = (mx + 200, my + 22 + 176 + 3, 85, 14)
        menu_region = (mx + 200, my + 2, 280, 14)

        for name, (bx, by), expected in (("blue", (32, 56), (0, 0, 255)), ("yellow", (32, 72), (255, 255, 0))):
            click(desk, px + bx + 100, py + by + 8)  # far right of the button's rectangle
            wait_for(lambda: desk.grab((*surface, 1, 1)).pixel(*surface) == expected, 5,
                     what=f"main window turning {name}")
            shot_path = desk.screenshot()
            for label, reg in (("button", button_region), ("edit", edit_region), ("menu", menu_region)):
                assert desk.same_area(before, shot_path, reg), f"{label} changed colour ({name})"
            # The Properties window keeps its own background.
            assert desk.pixel(shot_path, px + 200, py + 150) == grey, "Properties window changed colour"
            print(f"{name}: surface {expected}, buttons, box and menu bar unchanged")

        click(desk, px + 32 + 100, py + 40 + 8)  # Серый
        wait_for(lambda: desk.grab((*surface, 1, 1)).pixel(*surface) == grey, 5,
                 what="main window back to grey")

        # Shrinking below the frame's extent brings up scroll bars.
        desk.run("xdotool", "windowsize", "--sync", props, "120", "90")
        wait_for(lambda: desk.client_geometry(props)[2:] == (120, 90), 10, what="Properties at 120x90")
        px, py = client_origin(desk, props)
        edges = [None]

        def scroll_bars_drawn():
            # The window repaints at its new size some time after it has it.
            shot = desk.grab((px, py, 120, 90))
            edges[0] = (shot.pixel(px + 120 - 5, py + 30), shot.pixel(px + 30, py + 90 - 5))
            return grey not in edges[0]

        try:
            wait_for(scroll_bars_drawn, 10, what="scroll bars")
        except AssertionError:
            raise AssertionError(f"no scroll bars: right and bottom edges {edges[0]}") from None
        print("scroll bars after shrinking to 120x90")

        # Minimising the main window takes the Properties window along, and
        # restoring it brings both back.
        desk.run("xdotool", "windowminimize", "--sync", main_window)
        wait_for(lambda: not desk.visible("^Свойства$"), 5, what="Properties hidden with the main window")
        desk.run("xdotool", "windowactivate", "--sync", main_window)
        wait_for(lambda: desk.visible("^Свойства$"), 5, what="Properties back with the main window")
        wait_for(lambda: desk.xdotool("getactivewindow") == main_window, 5, what="main window active")
        print("minimised and restored together")

        desk.end_program(program, main_window)
        print("ok")


if __name__ == "__main__":
    main()
