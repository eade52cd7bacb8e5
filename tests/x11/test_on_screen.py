"""Dense screens smaller than the windows' designed places and sizes allow, on
openbox (which leaves a window where the program puts it): the main window and
the Properties window open at their designed places where they fit and are
otherwise moved just enough to lie inside the screen's available area (the
screen less the panels the window manager reserves); the About window opens
where designed even where it reaches past an edge, in its designed size. Where
the main window, rescaled for the screen, would be larger than the available
area, it is rescaled by the largest text size that fits, never below its
design at 96 pixels per inch, and every text of it lies inside the area; the
Properties window's frame is cut to the area, and its content scrolls.

Usage: test_on_screen.py PROGRAM CASE, CASE one of CASES below."""

import sys

from Xlib import Xatom, Xutil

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
# The main window's client area in the layout, without the menu bar, and
# the height of its text there: one pixel more or less of text height moves
# each of its edges by about 1/13 of the design.
MAIN_CLIENT = (499, 363)
DESIGNED_TEXT_HEIGHT = 13

# What becomes of the main window's size: as the density alone makes it,
# rescaled smaller to fit the available area, or at its 96-dpi design where
# even that does not fit.
AS_DENSITY, SHRUNK, DESIGN = "as the density makes it", "shrunk to fit", "the 96-dpi design"

# name: (screen width, height, density, panel's strut (left, right, top, bottom),
#        {window: its designed place overflows the available area}, main window's size)
CASES = {
    "xft-dpi-144-1280x1024": (1280, 1024, "xft-dpi-144", None,
                              {"main": True, "properties": False, "about": False}, AS_DENSITY),
    "scale-factor-2-1600x900": (1600, 900, "scale-factor-2", None,
                                {"main": True, "properties": False, "about": True}, AS_DENSITY),
    "scale-factor-2-1024x600": (1024, 600, "scale-factor-2", None,
                                {"main": True, "properties": True, "about": True}, SHRUNK),
    "xft-dpi-144-2560x1600": (2560, 1600, "xft-dpi-144", None,
                              {"main": False, "properties": False, "about": False}, AS_DENSITY),
    "xft-dpi-144-1280x1024-bottom-panel": (1280, 1024, "xft-dpi-144", (0, 0, 0, 300),
                                           {"main": True, "properties": False, "about": True}, AS_DENSITY),
    "scale-factor-2-1024x768-two-panels": (1024, 768, "scale-factor-2", (100, 0, 0, 60),
                                           {"main": True, "properties": True, "about": True}, SHRUNK),
    # The Properties window is taller than the area: cut to it.
    "scale-factor-2-1024x600-bottom-panel": (1024, 600, "scale-factor-2", (0, 0, 0, 100),
                                             {"main": True, "properties": True, "about": True}, SHRUNK),
    "xft-dpi-144-1024x600-bottom-panel": (1024, 600, "xft-dpi-144", (0, 0, 0, 40),
                                          {"main": True, "properties": False, "about": True}, SHRUNK),
    "unscaled-xft-dpi-144-1024x600-bottom-panel": (1024, 600, "unscaled-xft-dpi-144", (0, 0, 0, 40),
                                                   {"main": True, "properties": False, "about": True}, SHRUNK),
    "xft-dpi-144-800x600": (800, 600, "xft-dpi-144", None,
                            {"main": True, "properties": True, "about": True}, SHRUNK),
    "unscaled-xft-dpi-144-800x600": (800, 600, "unscaled-xft-dpi-144", None,
                                     {"main": True, "properties": True, "about": True}, SHRUNK),
    "unscaled-xft-dpi-144-1280x1024": (1280, 1024, "unscaled-xft-dpi-144", None,
                                       {"main": True, "properties": False, "about": False}, AS_DENSITY),
    # Too small for the design itself.
    "scale-factor-2-800x400": (800, 400, "scale-factor-2", None,
                               {"main": True, "properties": True, "about": True}, DESIGN),
}
# The density's scale where Qt scales; without Qt's scaling the program
# scales by its text's height, read from the About window's size.
SCALE = {"xft-dpi-144": 1.5, "scale-factor-2": 2.0, "unscaled-xft-dpi-144": None}
# Without Qt's scaling the text's height grows about 1.5 times at 144 dpi,
# within whole pixels.
UNSCALED_RANGE = (1.45, 1.6)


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


def designed_size_reached(desk, window, name, scale, area):
    if name not in OUTER_SIZE:
        return True
    _, _, width, height = desk.frame_geometry(window)
    wanted = [round(v * scale) for v in OUTER_SIZE[name]]
    if name not in KEPT_OFF_SCREEN:
        wanted = [min(w, length) for w, length in zip(wanted, area[2:])]
    # The frame's own pixels do not scale.
    return abs(width - wanted[0]) <= 3 and abs(height - wanted[1]) <= 3


def reserve_panel(desk, strut, width, height):
    """A dock window reserving the strut's edges of the screen, as a panel
    does; returns the available area (x, y, width, height) the window
    manager then reports."""
    left, right, top, bottom = strut or (0, 0, 0, 0)
    area = (left, top, width - left - right, height - top - bottom)
    x = desk.x()
    screen = x.screen()
    # One panel along each edge the strut reserves.
    for edge, size in enumerate(strut or ()):
        if not size:
            continue
        box = [(0, 0, size, height), (width - size, 0, size, height), (0, 0, width, size),
               (0, height - size, width, size)][edge]
        panel = screen.root.create_window(*box, 0, screen.root_depth, background_pixel=screen.black_pixel)
        panel.change_property(x.intern_atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                              [x.intern_atom("_NET_WM_WINDOW_TYPE_DOCK")])
        # left, right, top, bottom, then from where to where along its edge.
        reserved = [0] * 12
        reserved[edge] = size
        reserved[4 + 2 * edge + 1] = (height if edge < 2 else width) - 1
        panel.change_property(x.intern_atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32, reserved)
        # Where it is put: a window manager places a window without a place of its own.
        panel.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.PPosition, x=box[0], y=box[1])
        panel.map()
    desk.round_trip()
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
    wait_for(lambda: painted(desk, window) and designed_size_reached(desk, window, name, scale, area), 10,
             what=f"{name} painted in its designed size (cut to the area)")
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


def lowest_text(desk, window):
    """(right, bottom) screen edges of what the main window draws in its lowest
    quarter (the counts and the credit line), as it holds it."""
    shot = desk.drawn(window)
    x, y, width, height = shot.box
    top = y + height * 3 // 4
    background = shot.pixel(x, top)
    right = bottom = None
    for row in range(top, y + height):
        for column in range(x, x + width):
            if sum((a - b) ** 2 for a, b in zip(shot.pixel(column, row), background)) > 3 * 50 ** 2:
                right = column if right is None else max(right, column)
                bottom = row
    assert bottom is not None, "nothing drawn in the main window's lowest quarter"
    return right, bottom


def check_main_size(desk, window, area, scale, expected, lowest):
    frame = desk.frame_geometry(window)
    client = desk.client_geometry(window)
    as_density = round(MAIN_CLIENT[0] * scale)
    print(f"main: frame {frame}, client {client}, {expected}")
    inside = all(start <= p and p + s <= start + length
                 for p, s, start, length in zip(frame[:2], frame[2:], area[:2], area[2:]))
    if expected == AS_DENSITY:
        assert abs(client[2] - as_density) <= (2 if CASE.startswith("unscaled") else 1), \
            f"client width {client[2]}, not {as_density} as the density makes it"
    elif expected == SHRUNK:
        assert inside, f"main frame {frame} not inside the available area {area}"
        assert MAIN_CLIENT[0] <= client[2] < as_density - 2, \
            f"client width {client[2]}: not shrunk from {as_density}, or below the design"
        # The largest text that fits: one pixel more would not.
        slack = [start + length - p - s for p, s, start, length in zip(frame[:2], frame[2:], area[:2], area[2:])]
        step = [2 * d * scale / DESIGNED_TEXT_HEIGHT + 3 for d in MAIN_CLIENT]
        assert any(sl < st for sl, st in zip(slack, step)), f"room left {slack}: a larger text would fit"
    else:
        assert MAIN_CLIENT[0] <= client[2] <= MAIN_CLIENT[0] + 1, f"client width {client[2]}, not the design"
        assert not inside, "the 96-dpi design was meant not to fit"
        return
    assert lowest is not None, f"the main window's client {client} reaches past the screen"
    right, bottom = lowest
    print(f"main: the lowest text ends at {right},{bottom}")
    assert right < client[0] + client[2] - 1 and bottom < client[1] + client[3] - 1, \
        f"the lowest text reaches {right},{bottom}, the client's edge {client}"
    assert right < area[0] + area[2] and bottom < area[1] + area[3], \
        f"the lowest text at {right},{bottom} is past the available area {area}"


def main():
    width, height, density, strut, overflow, main_size = CASES[CASE]
    scale = SCALE[density]
    resources = "Xft.dpi: 144\n" if density.endswith("xft-dpi-144") else None
    with desktop(width=width, height=height, window_manager="openbox", xresources=resources) as desk:
        area = reserve_panel(desk, strut, width, height)
        env = dict(desk.env)
        if density == "scale-factor-2":
            env["QT_SCALE_FACTOR"] = "2"
        if density.startswith("unscaled"):
            env["QT_ENABLE_HIGHDPI_SCALING"] = "0"
        program = desk.start_program(PROGRAM, env=env)
        main_window = desk.find_window(MAIN)
        check_place(desk, main_window, "main", area, scale or 1.5, overflow["main"])
        # Before its owned windows, which stand in front of it, cover it;
        # a window reaching past the screen cannot be read.
        client = desk.client_geometry(main_window)
        on_screen = client[0] >= 0 and client[1] >= 0 and client[0] + client[2] <= width \
            and client[1] + client[3] <= height
        lowest = lowest_text(desk, main_window) if on_screen else None

        # The hidden code in the answer box, then "Обнулить".
        desk.run("xdotool", "key", "--delay", "40", "Tab", "4", "8", "7", "3", "6", "2", "Tab", "Tab", "space")
        about = desk.find_window(ABOUT)
        if scale is None:
            wait_for(lambda: painted(desk, about), 10, what="about painted")
            scale = wait_for(lambda: desk.frame_geometry(about)[2] / OUTER_SIZE["about"][0] > 1.1
                             and desk.frame_geometry(about)[2] / OUTER_SIZE["about"][0], 10,
                             what="the About window in its size")
            print(f"the layout's scale without Qt's scaling: {scale:.3f}")
            assert UNSCALED_RANGE[0] <= scale <= UNSCALED_RANGE[1], f"scale {scale}"
        check_place(desk, about, "about", area, scale, overflow["about"])
        check_main_size(desk, main_window, area, scale, main_size, lowest)

        # Опции, Свойства from the keyboard.
        desk.run("xdotool", "windowactivate", "--sync", main_window)
        wait_for(lambda: desk.active_window() == main_window, 5, what="main window active")
        desk.run("xdotool", "key", "--delay", "60", "F10", "Down", "Return")
        properties = check_place(desk, desk.find_window(PROPERTIES), "properties", area, scale,
                                 overflow["properties"])
        assert all(start <= p and p + s <= start + length
                   for p, s, start, length in zip(properties[:2], properties[2:], area[:2], area[2:])), \
            f"Properties frame {properties} not inside the available area {area}"

        desk.end_program(program, main_window)
        desk.assert_quiet(program)
        print(f"ok: {CASE}")


if __name__ == "__main__":
    main()
