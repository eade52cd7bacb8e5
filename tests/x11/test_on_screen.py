"""Dense screens smaller than the windows' designed places allow, on openbox
(which leaves a window where the program puts it): the main window and the
Properties window open at their designed places where they fit and are
otherwise moved just enough to lie inside the screen's available area (the
screen less the panels the window manager reserves); the About window opens
where designed even where it reaches past an edge.

Usage: test_on_screen.py PROGRAM CASE, CASE one of CASES below."""

import sys

from xharness import desktop, wait_for

PROGRAM = sys.argv[1]
CASE = sys.argv[2]

MAIN = "Тренажер таблицы умножния"
PROPERTIES = "^Свойства$"
ABOUT = "^О разработчике$"

# Designed outer top-left corners in screen pixels, and the designed outer
# sizes of the windows that have one (layout pixels, scaled on screen).
DESIGNED = {"main": (609, 144), "properties": (422, 131), "about": (653, 251)}
OUTER_SIZE = {"properties": (363, 262), "about": (329, 357)}
KEPT_OFF_SCREEN = {"about"}

# name: (screen width, height, density, panel's strut (left, right, top, bottom),
#        {window: its designed place overflows the available area})
CASES = {
    "xft-dpi-144-1280x1024": (1280, 1024, "xft-dpi-144", None,
                              {"main": True, "properties": False, "about": False}),
    "scale-factor-2-1600x900": (1600, 900, "scale-factor-2", None,
                                {"main": True, "properties": False, "about": True}),
    "scale-factor-2-1024x600": (1024, 600, "scale-factor-2", None,
                                {"main": True, "properties": True, "about": True}),
    "xft-dpi-144-2560x1600": (2560, 1600, "xft-dpi-144", None,
                              {"main": False, "properties": False, "about": False}),
    "xft-dpi-144-1280x1024-bottom-panel": (1280, 1024, "xft-dpi-144", (0, 0, 0, 300),
                                           {"main": True, "properties": False, "about": True}),
    "scale-factor-2-1024x768-two-panels": (1024, 768, "scale-factor-2", (100, 0, 0, 60),
                                           {"main": True, "properties": True, "about": True}),
}
SCALE = {"xft-dpi-144": 1.5, "scale-factor-2": 2.0}


def overflows(place, size, area):
    return any(p < start or p + s > start + length
               for p, s, start, length in zip(place, size, area[:2], area[2:]))


def inside(place, size, area):
    """The place moved just enough to lie in the area; the left and top edges win."""
    return tuple(max(start, min(p, start + length - s))
                 for p, s, start, length in zip(place, size, area[:2], area[2:]))


def painted(desk, window):
    """True once the window's client area shows more than one colour."""
    return not desk.grab(desk.client_geometry(window)).uniform()


def designed_size_reached(desk, window, name, scale):
    if name not in OUTER_SIZE:
        return True
    _, _, width, height = desk.frame_geometry(window)
    wanted = [round(v * scale) for v in OUTER_SIZE[name]]
    # The frame's own pixels do not scale.
    return abs(width - wanted[0]) <= 3 and abs(height - wanted[1]) <= 3


def reserve_panel(desk, strut, width, height):
    """A window reserving the strut's edges of the screen, as a panel does;
    returns the available area (x, y, width, height) the window manager
    then reports."""
    left, right, top, bottom = strut or (0, 0, 0, 0)
    area = (left, top, width - left - right, height - top - bottom)
    if strut:
        desk.start("xmessage", "-geometry", "200x40+400+400", "panel")
        panel = wait_for(lambda: (desk.run("xdotool", "search", "--onlyvisible", "--class", "xmessage",
                                           check=False).stdout.split() or [None])[0], 5, what="the panel")
        desk.run("xprop", "-id", panel, "-f", "_NET_WM_STRUT", "32c", "-set", "_NET_WM_STRUT",
                 ",".join(str(v) for v in strut))
    expected = "= " + ", ".join(str(v) for v in area)
    wait_for(lambda: expected in desk.run("xprop", "-root", "_NET_WORKAREA").stdout, 5,
             what=f"work area {area}")
    return area


def check_place(desk, window, name, area, scale, overflow_expected):
    """Waits for the window's place, then for the program and the window
    manager to be done with it, and checks that it has stayed."""
    designed = DESIGNED[name]

    def expected(geometry):
        size = geometry[2:]
        return designed if name in KEPT_OFF_SCREEN else inside(designed, size, area)

    def settled():
        geometry = desk.frame_geometry(window)
        return geometry if geometry[:2] == expected(geometry) else None

    frame = wait_for(settled, 5, what=f"{name} at its place, last {desk.frame_geometry(window)}")
    # The program has answered the window's mapping (it paints after it)
    # and given it its designed size; a round trip through the window
    # manager then comes after any move the program asked for.
    wait_for(lambda: painted(desk, window) and designed_size_reached(desk, window, name, scale), 10,
             what=f"{name} painted in its designed size")
    desk.run("xdotool", "windowactivate", "--sync", window)
    wait_for(lambda: desk.active_window() == window, 5, what=f"{name} active")
    frame = desk.frame_geometry(window)
    print(name, "frame", frame, "designed at", designed)
    assert frame[:2] == expected(frame), f"{name} moved on to {frame[:2]}, not {expected(frame)}"
    assert overflows(designed, frame[2:], area) == overflow_expected, \
        f"{name}: the designed place was meant to {'' if overflow_expected else 'not '}overflow"
    if overflow_expected and name not in KEPT_OFF_SCREEN:
        # Just enough: flush with the edge it would have crossed, or with
        # the area's start where it is larger than the area.
        for axis in (0, 1):
            start, end = area[axis], area[axis] + area[2 + axis]
            if designed[axis] + frame[2 + axis] > end:
                assert frame[axis] + frame[2 + axis] == end or frame[axis] == start, frame
    return frame


def main():
    width, height, density, strut, overflow = CASES[CASE]
    scale = SCALE[density]
    resources = "Xft.dpi: 144\n" if density == "xft-dpi-144" else None
    with desktop(width=width, height=height, window_manager="openbox", xresources=resources) as desk:
        area = reserve_panel(desk, strut, width, height)
        env = dict(desk.env)
        if density == "scale-factor-2":
            env["QT_SCALE_FACTOR"] = "2"
        program = desk.start_program(PROGRAM, env=env)
        main_window = desk.find_window(MAIN)
        check_place(desk, main_window, "main", area, scale, overflow["main"])

        # The hidden code in the answer box, then "Обнулить".
        desk.run("xdotool", "key", "--delay", "40", "Tab", "4", "8", "7", "3", "6", "2", "Tab", "Tab", "space")
        check_place(desk, desk.find_window(ABOUT), "about", area, scale, overflow["about"])

        # Опции, Свойства from the keyboard.
        desk.run("xdotool", "windowactivate", "--sync", main_window)
        wait_for(lambda: desk.active_window() == main_window, 5, what="main window active")
        desk.run("xdotool", "key", "--delay", "60", "F10", "Down", "Return")
        check_place(desk, desk.find_window(PROPERTIES), "properties", area, scale,
                    overflow["properties"])

        desk.end_program(program, main_window)
        desk.assert_quiet(program)
        print(f"ok: {CASE}")


if __name__ == "__main__":
    main()
