"""Without a window manager no frame is ever reported: the secondary windows'
designed outer sizes become their client sizes, every window opens at its
designed place, and a drop-down menu opens under its menu bar even after a
wrong report of the window's place (as weston's Xwayland gives)."""

import sys

from test_window_manager import ABOUT_FRAME, MAIN, PROPERTIES_FRAME, open_about, open_properties
from xharness import desktop, wait_for

PROGRAM = sys.argv[1]


def at(desk, window, expected):
    return wait_for(lambda: g if (g := desk.client_geometry(window)) == expected else None,
                    what=f"{expected}, last {desk.client_geometry(window)}")


def viewable_top_levels(desk):
    """{window: (x, y)} of the mapped children of the root window."""
    tree = desk.run("xwininfo", "-root", "-children").stdout
    found = {}
    for line in tree.splitlines():
        line = line.strip()
        if line.startswith("0x"):
            values = desk.xwininfo(line.split()[0])
            if values.get("Map State") == "IsViewable":
                found[line.split()[0]] = (int(values["Absolute upper-left X"]),
                                          int(values["Absolute upper-left Y"]))
    return found


def popup_origin(desk, before):
    """Top-left corner of the one top-level window mapped since `before` (the drop-down)."""
    def find():
        new = [place for window, place in viewable_top_levels(desk).items() if window not in before]
        return new[0] if len(new) == 1 else None
    return wait_for(find, what="the drop-down menu")


def open_options_menu(desk, main_window):
    mx, my, _, _ = desk.client_geometry(main_window)
    before = viewable_top_levels(desk)
    # xdotool's --sync waits for the pointer to move, which it never does
    # when it already stands there.
    pointer = desk.x().screen().root.query_pointer()
    if (pointer.root_x, pointer.root_y) != (mx + 22, my + 9):
        desk.run("xdotool", "mousemove", "--sync", str(mx + 22), str(my + 9))
    desk.run("xdotool", "click", "1")
    origin = popup_origin(desk, before)
    desk.run("xdotool", "key", "Escape")
    wait_for(lambda: len(viewable_top_levels(desk)) == len(before), what="the drop-down closed")
    return origin[0] - mx, origin[1] - my


def report_wrong_place(desk, window):
    """A synthetic ConfigureNotify 6,27 pixels off, as a window manager may send."""
    x, y, width, height = desk.client_geometry(window)
    script = f"""
from Xlib import X, display
from Xlib.protocol import event
d = display.Display()
w = d.create_resource_object("window", {int(window)})
e = event.ConfigureNotify(window=w, event=w, x={x - 6}, y={y - 27}, width={width}, height={height},
                          border_width=0, above_sibling=X.NONE, override=0)
w.send_event(e, event_mask=X.StructureNotifyMask)
d.flush()
"""
    desk.run("/usr/bin/python3", "-c", script)


def main():
    with desktop(window_manager=False) as desk:
        program = desk.start_program(PROGRAM)
        main_window = desk.find_window(MAIN)
        wait_for(lambda: desk.client_geometry(main_window)[:3] == (609, 144, 499), what="main window")
        # The drop-down opens under "Опции" before and after a wrong report.
        truthful = open_options_menu(desk, main_window)
        report_wrong_place(desk, main_window)
        # The report is handled before the click that comes after it.
        desk.round_trip()
        after = open_options_menu(desk, main_window)
        print("drop-down at", truthful, "from the menu bar; after a wrong report", after)
        assert after == truthful, f"drop-down at {after} after a wrong report, not {truthful}"
        about = open_about(desk, main_window)
        print("About", at(desk, about, ABOUT_FRAME))
        properties = open_properties(desk, main_window)
        print("Properties", at(desk, properties, PROPERTIES_FRAME))
        program.terminate()  # no window manager to send a close request
        program.wait(10)
        desk.assert_quiet(program)
        print("ok: outer sizes applied as client sizes where no frame is reported")


if __name__ == "__main__":
    main()
