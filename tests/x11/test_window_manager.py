"""The window rules on one desktop, with real mouse and keyboard events: the
designed outer places and sizes, the fixed border that can still be
maximised, the answer box that follows the bottom, either window in front,
minimising together, every close path, and a silent standard error.

Usage: test_window_manager.py PROGRAM [DESKTOP]; the desktop is also taken
from DRILL_WM (see xharness). On weston (Xwayland) only the start-up is checked:
Xwayland passes none of xdotool's pointer moves or keys to a client, and its
screen cannot be read back."""

import sys

from answerbox import answer_box_anchored
from xharness import WAYLAND_COMPOSITORS, desktop, wait_for

PROGRAM = sys.argv[1]
DESKTOP = sys.argv[2] if len(sys.argv) > 2 else True
MAIN = "Тренажер таблицы умножния"
PROPERTIES = "^Свойства$"
ABOUT = "^О разработчике$"

# Outer frames as designed: (left, top, width, height); the main window's
# size is its client size 499x363 plus the menu bar and the frame.
MAIN_PLACE = (609, 144)
PROPERTIES_FRAME = (422, 131, 363, 262)
ABOUT_FRAME = (653, 251, 329, 357)


def click(desk, x, y):
    desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")


def settled(desk, window, expected, what, timeout=15):
    return wait_for(lambda: g if (g := desk.frame_geometry(window)) == expected else None, timeout,
                    what=f"{what} at {expected}, last {desk.frame_geometry(window)}")


def stacking(desk):
    out = desk.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").stdout
    return [hex(int(v, 16)) for v in out.split("#")[1].replace(" ", "").split(",")] if "#" in out else []


def on_top(desk, window):
    order = [w for w in stacking(desk) if w in desk.program_windows]
    return bool(order) and order[-1] == hex(int(window))


def open_properties(desk, main_window):
    mx, my, _, _ = desk.client_geometry(main_window)
    click(desk, mx + 22, my + 9)  # Опции
    for dy in (30, 28, 32, 26, 34):
        click(desk, mx + 40, my + dy)  # Свойства
        try:
            return desk.find_window(PROPERTIES, timeout=2)
        except AssertionError:
            click(desk, mx + 22, my + 9)
    raise AssertionError("the Properties window did not open from the menu")


def open_about(desk, main_window):
    # The hidden code typed into the answer box, then "Обнулить" with Space.
    click(desk, *edit_point(desk, main_window))
    desk.run("xdotool", "key", "--delay", "40", "ctrl+a", "4", "8", "7", "3", "6", "2", "Tab", "Tab", "space")
    return desk.find_window(ABOUT)


def answer_box_inside(desk, main_window):
    """The answer box's inside, where typed text shows, in screen coordinates."""
    x, y, _, height = desk.client_geometry(main_window)
    return (x + 112 + 2, y + height - 166 - 21 + 2, 177 - 4, 21 - 4)


def edit_point(desk, main_window):
    x, y, _, height = desk.client_geometry(main_window)
    return x + 112 + 150, y + height - 166 - 10


def corner_grip(frame, client, corner):
    """A point of the frame's corner where the window manager takes a resize,
    whatever the theme draws, or, where the frame draws no border on that
    side (mutter), just outside it, on the window manager's invisible border.
    Bottom right: in the middle of the border's thickness, one pixel or more.
    Top left: a few pixels into the title bar, past the rounded corner some
    themes cut out of the frame (marco's Menta), still in its top rows."""
    fx, fy, fw, fh = frame
    cx, cy, cw, ch = client
    right, bottom = fx + fw - (cx + cw), fy + fh - (cy + ch)
    left, top = cx - fx, cy - fy
    if corner == "bottom-right":
        x = cx + cw + (right - 1) // 2 if right else fx + fw + 3
        y = cy + ch + (bottom - 1) // 2 if bottom else fy + fh + 3
        return x, y, 1
    x = fx + 3 if left else fx - 4
    y = fy + 2 if top > 3 else fy - 4
    return x, y, -1


def drag_corner_changes_nothing(desk, main_window, normal, corner):
    """Grabs the frame's corner ("bottom-right" or "top-left") and drags it outwards by 100,100."""
    frame = desk.frame_geometry(main_window)
    client = desk.client_geometry(main_window)
    before = desk.drawn(main_window)
    cx, cy, direction = corner_grip(frame, client, corner)

    def step_point(step):
        return cx + direction * 10 * step, cy + direction * 10 * step

    def follows(step, wanted_width, timeout):
        """Holds the pointer at the step's point until the width comes. Window
        managers that wait for the program to answer a size (_NET_WM_SYNC_REQUEST:
        kwin, xfwm4) drop the motion that comes meanwhile and size again only
        on the next one, so the pointer twitches by a pixel, as a hand would."""
        x, y = step_point(step)
        twitch = [0]

        def followed():
            if desk.client_geometry(main_window)[2] >= wanted_width:
                return True
            twitch[0] ^= 1
            desk.pointer_to(x + twitch[0], y + twitch[0])
            return False

        try:
            wait_for(followed, timeout)
            return True
        except AssertionError:
            return False

    width = client[2]
    # A window manager that has only just mapped the window may not take
    # the first press on its border yet (mutter, kwin): pressed again until
    # the edge follows the pointer.
    for attempt in range(5):
        desk.run("xdotool", "mousemove", "--sync", str(cx), str(cy), "mousedown", "1")
        desk.pointer_to(*step_point(1))
        if follows(2, width + 10, 3):
            break
        desk.run("xdotool", "mouseup", "1")
        settled(desk, main_window, normal, f"main window after a {corner} press that took no drag")
    else:
        raise AssertionError(f"the {corner} drag never resized the window, last {desk.client_geometry(main_window)}")
    for step in range(3, 11):
        # Each step waits for the window manager to follow the one before:
        # some take the first motion to start the resize and size from the second.
        if not follows(step, width + 10 * (step - 1), 10):
            raise AssertionError(f"the {corner} drag did not resize the window by step {step - 1} "
                                 f"within 10 s: client {desk.client_geometry(main_window)}, "
                                 f"from width {width}, pointer at step {step}")
    desk.run("xdotool", "mouseup", "1")
    desk.run("xdotool", "mousemove", "--sync", "5", "1000")
    settled(desk, main_window, normal, f"main window after dragging its {corner} corner")
    after = [before]

    # What the window holds, as the program drew it: under load mutter's
    # compositor can go on showing an older picture of it for many seconds.
    def painted_as_before():
        after[0] = desk.grab_drawn(main_window, client)
        return after[0].data == before.data

    try:
        wait_for(painted_as_before, 15, what=f"main window painted as before dragging its {corner} corner")
    except AssertionError as failure:
        raise AssertionError(f"{failure}; differs in {after[0].differing(before)} of {client}") from None


def double_click_caption(desk, window):
    fx, fy, fw, _ = desk.frame_geometry(window)
    _, _, top, _ = desk.frame_extents(window)
    desk.run("xdotool", "mousemove", "--sync", str(fx + fw // 2), str(fy + max(top // 2, 3)),
             "click", "--repeat", "2", "--delay", "80", "1")


def stays_maximised(desk, window):
    """The fixed border gives the maximised size no answer: still maximised
    once the program has handled and painted a key typed after the size came."""
    typed_digit_painted(desk, window)
    assert "MAXIMIZED_VERT" in desk.net_wm_state(window), "the window left its maximised state"
    assert desk.client_geometry(window)[3] > 600, "maximised window shrank back"


def typed_digit_painted(desk, window):
    desk.activate(window, "the main window")
    ex, ey = edit_point(desk, window)
    click(desk, ex, ey)
    box = answer_box_inside(desk, window)
    before = desk.steady(box)
    desk.run("xdotool", "key", "--clearmodifiers", "5")
    desk.wait_for_text_change(before, what="a typed digit in the answer box")


def maximise_and_restore(desk, main_window, normal):
    """By a double click on the caption, as every one of these desktops maximises by default."""
    wid = main_window
    double_click_caption(desk, wid)
    wait_for(lambda: "MAXIMIZED_VERT" in desk.net_wm_state(wid), 10, what="maximised state")
    wait_for(lambda: desk.client_geometry(wid)[3] > 600, 10, what="maximised size")
    stays_maximised(desk, wid)
    wait_for(lambda: answer_box_anchored(desk, wid), 15, what="answer box at the bottom")
    double_click_caption(desk, wid)
    settled(desk, wid, normal, "restored main window")
    wait_for(lambda: answer_box_anchored(desk, wid), 15, what="answer box back")
    # The same through a pager's request.
    desk.run("wmctrl", "-i", "-r", wid, "-b", "add,maximized_vert,maximized_horz")
    wait_for(lambda: desk.client_geometry(wid)[3] > 600, 10, what="maximised size by wmctrl")
    stays_maximised(desk, wid)
    desk.run("wmctrl", "-i", "-r", wid, "-b", "remove,maximized_vert,maximized_horz")
    settled(desk, wid, normal, "main window restored by wmctrl")


def refuses_another_size(desk, main_window, normal):
    """A size asked for from outside does not stick, nor does the window move."""
    desk.run("xdotool", "windowsize", "--sync", main_window, "700", "500", check=False)
    settled(desk, main_window, normal, "main window after a request for 700x500")
    # Past the fixed border's answer: the program has handled a later key.
    typed_digit_painted(desk, main_window)
    settled(desk, main_window, normal, "main window after a request for 700x500 and a key")


def bring_in_front(desk, window, point):
    click(desk, *point)
    wait_for(lambda: desk.active_window() == window and on_top(desk, window), 15,
             what=f"window {window} active and in front")


def check_start_up_on_xwayland(desk, program, main_window):
    # Found by xdotool: the program chose X although WAYLAND_DISPLAY is set.
    assert desk.client_geometry(main_window)[2] == 499
    # Xwayland takes neither xdotool's pointer moves nor its keys to a
    # client, and its window manager takes no close request from wmctrl,
    # so the check ends here.
    print("main window", desk.client_geometry(main_window))
    program.terminate()
    program.wait(10)
    desk.assert_quiet(program)
    print("ok: started on X through Xwayland")


def main():
    with desktop(window_manager=DESKTOP) as desk:
        wm = desk.window_manager
        program = desk.start_program(PROGRAM)
        main_window = desk.find_window(MAIN, 15)
        if wm in WAYLAND_COMPOSITORS:
            check_start_up_on_xwayland(desk, program, main_window)
            return
        wait_for(lambda: desk.frame_geometry(main_window)[:2] == MAIN_PLACE, 15,
                 what=f"main window at {MAIN_PLACE}, last {desk.frame_geometry(main_window)}")
        normal = desk.frame_geometry(main_window)
        client = desk.client_geometry(main_window)
        assert client[2] == 499, f"client width {client[2]}"
        print(f"{wm}: main frame {normal}, client {client}")
        desk.activate(main_window, "the main window")

        for corner in ("bottom-right", "top-left"):
            drag_corner_changes_nothing(desk, main_window, normal, corner)
        print("dragging either corner changed nothing, the window fully painted")
        refuses_another_size(desk, main_window, normal)
        print("a request for another size changed nothing")
        maximise_and_restore(desk, main_window, normal)
        print("maximised and restored (caption double click, wmctrl), the answer box following the bottom")

        properties = open_properties(desk, main_window)
        settled(desk, properties, PROPERTIES_FRAME, "Properties")
        about = open_about(desk, main_window)
        settled(desk, about, ABOUT_FRAME, "About")
        desk.program_windows = [hex(int(w)) for w in (main_window, properties, about)]
        for window in (properties, about):
            assert "SKIP_TASKBAR" in desk.net_wm_state(window), f"{window} has a task bar entry"
        assert "SKIP_TASKBAR" not in desk.net_wm_state(main_window)
        print("secondaries at their designed places, off the task bar")

        # Either window in front, by a click into a part the others leave free.
        mx, my, mw, mh = desk.client_geometry(main_window)
        bring_in_front(desk, main_window, (mx + mw - 20, my + mh - 20))
        px, py, _, _ = desk.client_geometry(properties)
        bring_in_front(desk, properties, (px + 60, py + 150))  # left of the main window
        ax, ay, _, _ = desk.client_geometry(about)
        bring_in_front(desk, about, (ax + 20, ay + 315))  # below the main window
        bring_in_front(desk, main_window, (mx + mw - 20, my + mh - 20))
        print("each window came in front with a click")

        # Minimise and restore: the secondaries go and come back in place,
        # and the typed digits go to the answer box again.
        click(desk, *edit_point(desk, main_window))
        for cycle in range(2):
            desk.run("xdotool", "windowminimize", "--sync", main_window)
            wait_for(lambda: not desk.visible(PROPERTIES) and not desk.visible(ABOUT), 15,
                     what="secondaries hidden with the main window")
            desk.run("xdotool", "windowactivate", "--sync", main_window)
            wait_for(lambda: desk.visible(PROPERTIES) and desk.visible(ABOUT), 15,
                     what="secondaries back with the main window")
            settled(desk, properties, PROPERTIES_FRAME, f"Properties after restore {cycle + 1}")
            settled(desk, about, ABOUT_FRAME, f"About after restore {cycle + 1}")
            # The program takes the activation back once the secondaries are
            # mapped; a key it handles after their mapping comes after that
            # request, so the activations below come after it too.
            wait_for(lambda: desk.active_window() == main_window and desk.focused(main_window), 10,
                     what="main window active with the focus after restore")
            before = desk.steady(answer_box_inside(desk, main_window))
            desk.run("xdotool", "key", "5")
            desk.wait_for_text_change(before, what="a typed digit in the answer box")
        print("minimised and restored twice: secondaries in place, main window active with its focus")

        # Close paths: the secondaries only hide, the main window ends the program.
        desk.activate(about, "About", focus=False)
        desk.run("xdotool", "key", "alt+F4")
        wait_for(lambda: not desk.visible(ABOUT), 15, what="About hidden by Alt+F4")
        desk.run("wmctrl", "-i", "-c", properties)
        wait_for(lambda: not desk.visible(PROPERTIES), 15, what="Properties hidden by the close request")
        assert program.poll() is None, "closing a secondary window ended the program"
        desk.end_program(program, main_window)
        desk.assert_quiet(program)
        print(f"ok: {wm}")


if __name__ == "__main__":
    main()
