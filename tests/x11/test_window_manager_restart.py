"""The windows' places survive a window manager that is killed, as a crash
ends it, and started again: three times in a row, each shown window's
outer frame stands where it stood before, the main window's after the
learner has dragged it somewhere else. When a window manager dies the X
server leaves each window where it was inside its frame, and the next one
puts its frame's corner there: without the program's care the frames
slide down and right by the frame's left and top edges at every restart.

Usage: test_window_manager_restart.py PROGRAM [DESKTOP]; the desktop is also
taken from DRILL_WM (see xharness)."""

import sys

from xharness import desktop, wait_for

PROGRAM = sys.argv[1]
DESKTOP = sys.argv[2] if len(sys.argv) > 2 else True
MAIN = "Тренажер таблицы умножния"
PROPERTIES = "^Свойства$"
ABOUT = "^О разработчике$"
RESTARTS = 3
# Where the learner drags the main window's caption, from where it opened.
DRAG = (-180, 90)


def parent(desk, window):
    return desk.x_window(window).query_tree().parent.id


def settled_frame(desk, window, what):
    """The frame once two reads on either side of a round trip through the
    window manager agree."""
    frames = [None]

    def steady():
        # The window manager answers in order: whatever it was doing with
        # the window before is done once it names the window active.
        desk.run("xdotool", "windowactivate", "--sync", window, check=False)
        frames.append(desk.frame_geometry(window))
        return frames[-1] if frames[-1] == frames[-2] else None

    return wait_for(steady, 15, what=f"{what} at rest, last {frames[-1]}")


def drag_caption(desk, window, offset):
    """Drags the window by its caption bar as the learner does."""
    x, y, width, _ = desk.client_geometry(window)
    _, _, top, _ = desk.frame_extents(window)
    start = (x + width // 3, y - max(top // 2, 1))
    desk.run("xdotool", "mousemove", "--sync", str(start[0]), str(start[1]), "mousedown", "1")
    steps = 10
    for step in range(1, steps + 1):
        desk.run("xdotool", "mousemove", "--sync", str(start[0] + offset[0] * step // steps),
                 str(start[1] + offset[1] * step // steps))
    desk.run("xdotool", "mouseup", "1")


def main():
    with desktop(window_manager=DESKTOP) as desk:
        program = desk.start_program(PROGRAM)
        windows = {"main": desk.find_window(MAIN)}
        main_window = windows["main"]
        desk.activate(main_window, "the main window")
        # The hidden code in the answer box, then "Обнулить"; then Опции,
        # Свойства from the keyboard.
        desk.run("xdotool", "key", "--delay", "40", "Tab", "4", "8", "7", "3", "6", "2", "Tab", "Tab", "space")
        windows["about"] = desk.find_window(ABOUT)
        desk.activate(main_window, "the main window")
        desk.run("xdotool", "key", "--delay", "60", "F10", "Down", "Return")
        windows["properties"] = desk.find_window(PROPERTIES)

        opened = settled_frame(desk, main_window, "main window")
        drag_caption(desk, main_window, DRAG)
        wait_for(lambda: desk.frame_geometry(main_window)[:2] != opened[:2], 10,
                 what="the main window dragged")
        places = {name: settled_frame(desk, window, name) for name, window in windows.items()}
        print("before:", places)
        assert places["main"][:2] != opened[:2], "the drag did not move the main window"

        for restart in range(1, RESTARTS + 1):
            desk.kill_window_manager()
            root = desk.x().screen().root.id
            for name, window in windows.items():
                assert parent(desk, window) == root, f"{name} still framed after the window manager died"
            desk.start_window_manager()
            for name, window in windows.items():
                wait_for(lambda: parent(desk, window) != root, 20,
                         what=f"{name} framed by the new {desk.window_manager}")
                wait_for(lambda: desk.frame_geometry(window) == places[name], 10,
                         what=f"{name} back at {places[name]} after restart {restart}, "
                              f"framed first at {desk.frame_geometry(window)}")
                frame = settled_frame(desk, window, name)
                print(f"restart {restart}: {name} at {frame}")
                assert frame == places[name], f"{name} moved to {frame} after restart {restart}"

        desk.end_program(program, main_window)
        desk.assert_quiet(program)
        print(f"ok: {desk.window_manager}")


if __name__ == "__main__":
    main()
