"""The window rules in a Wayland session, with the program on X through
Xwayland as the desktop starts it (X preferred where both are offered) and
the compositor as its window manager. Every click, drag and key goes
through the compositor's own input (see waylandsession); the state is read
from the X server.

Checked: the designed outer places and sizes of the three windows; a drag
of the main window's border, after which the fixed size comes back;
minimising and restoring together; either window in front by a click; an
answer typed and sent with Enter, counted; Alt+F4 ending the program with
status 0; a silent standard error.

Usage: test_xwayland_session.py PROGRAM mutter|kwin"""

import sys
import time

from answerbox import CORRECT_LINE, TOTAL_LINE, on_screen
from waylandsession import session
from xharness import wait_for

PROGRAM = sys.argv[1]
COMPOSITOR = sys.argv[2]
MAIN = "Тренажер таблицы умножния"
PROPERTIES = "^Свойства$"
ABOUT = "^О разработчике$"
# Outer frames as designed: (left, top, width, height); the main window's
# height is its client height plus the menu bar and the frame's.
MAIN_PLACE = (609, 144)
MAIN_CLIENT_WIDTH = 499
PROPERTIES_FRAME = (422, 131, 363, 262)
ABOUT_FRAME = (653, 251, 329, 357)


def settled(desk, window, expected, what, timeout=15):
    return wait_for(lambda: g if (g := desk.frame_geometry(window)) == expected else None, timeout,
                    what=f"{what} at {expected}, last {desk.frame_geometry(window)}")


def answer_box_inside(desk, main_window):
    """The answer box's inside, clear of the frame the focus colours."""
    x, y, _, height = desk.client_geometry(main_window)
    return (x + 112 + 3, y + height - 166 - 21 + 3, 177 - 6, 21 - 6)


def edit_point(desk, main_window):
    x, y, _, height = desk.client_geometry(main_window)
    return x + 112 + 150, y + height - 166 - 10


def drawn(desk, window, box):
    """A part of the screen as the window itself holds it: Xwayland's root
    window shows nothing of what the compositor puts on the screen."""
    return desk.grab_drawn(window, box)


def wait_drawn_change(desk, window, before, what, columns=0):
    def changed():
        now = drawn(desk, window, before.box)
        differs = now.differing(before)
        return now if differs and differs[2] > columns else None

    return wait_for(changed, 15, what=what)


def steady_drawn(desk, window, box):
    shots = [drawn(desk, window, box)]

    def settled_now():
        shots.append(drawn(desk, window, box))
        return shots[-2].data == shots[-1].data

    wait_for(settled_now, 15, what=f"the area {box} of window {window} to stop changing")
    return shots[-1]


def type_into_answer_box(desk, main_window, key):
    """Clicks into the answer box and types a key until it shows there; the
    first key a compositor passes on after its input starts can be lost."""
    box = answer_box_inside(desk, main_window)
    for _ in range(3):
        click_on(desk, main_window, edit_point(desk, main_window))
        before = steady_drawn(desk, main_window, box)
        desk.input.tap(key)
        try:
            return wait_drawn_change(desk, main_window, before, f"{key!r} shown in the answer box", columns=2)
        except AssertionError:
            continue
    raise AssertionError(f"{key!r} typed three times never showed in the answer box; active "
                         f"{desk.active_window()}, focus {desk.x().get_input_focus().focus}, main {main_window}")


def top_level(desk, window):
    """The child of the root window that holds a client window: its frame."""
    handle = desk.x_window(window)
    root = desk.x().screen().root.id
    while (parent := handle.query_tree().parent).id != root:
        handle = parent
    return handle.id


def click_on(desk, window, point):
    """A click at a point of a window once the pointer is over it there, as
    the X server sees it: a press the compositor sends before the X server
    knows where the pointer went can reach no window. Under load mutter now
    and then tells Xwayland nothing of a move onto another window until a
    later move, so the pointer twitches by a pixel and back, as a hand
    would, until the X server has it there."""
    frame = top_level(desk, window)

    def there():
        pointer = desk.x().screen().root.query_pointer()
        if getattr(pointer.child, "id", 0) == frame and (pointer.root_x, pointer.root_y) == tuple(point):
            return True
        desk.input.move(point[0] + 1, point[1])
        desk.input.move(*point)
        return False

    try:
        wait_for(there, 10)
    except AssertionError:
        pointer = desk.x().screen().root.query_pointer()
        over = getattr(pointer.child, "id", 0)
        under = desk.run("xwininfo", "-children", "-id", str(over), check=False).stdout if over else ""
        raise AssertionError(f"the pointer not over window {window} (frame {frame}) at {point}: the X server has "
                             f"it at {pointer.root_x},{pointer.root_y} over {over}: {under}; "
                             f"stacking {stacking(desk)}") from None
    desk.input.click(*point)


def stacking(desk):
    out = desk.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").stdout
    return [int(v, 16) for v in out.split("#")[1].replace(" ", "").split(",")] if "#" in out else []


def in_front(desk, window, windows):
    """Active, and on top of the program's windows both in the compositor's
    stacking list and in the X server's own order of frames, which decides
    where the X server sends a click."""
    order = [w for w in stacking(desk) if w in windows]
    frames = {top_level(desk, w): w for w in windows}
    served = [frames[c.id] for c in desk.x().screen().root.query_tree().children if c.id in frames]
    return (desk.active_window() == str(int(window)) and bool(order) and order[-1] == int(window)
            and bool(served) and served[-1] == int(window))


def open_properties(desk, main_window):
    mx, my, _, _ = desk.client_geometry(main_window)
    desk.input.click(mx + 22, my + 9)  # Опции
    for dy in (30, 28, 32, 26, 34):
        desk.input.click(mx + 40, my + dy)  # Свойства
        try:
            return desk.find_window(PROPERTIES, timeout=3)
        except AssertionError:
            desk.input.click(mx + 22, my + 9)
    raise AssertionError("the Properties window did not open from the menu")


def open_about(desk, main_window):
    # The hidden code typed into the answer box, then "Обнулить" with Space.
    type_into_answer_box(desk, main_window, "4")
    desk.input.type("87362")
    desk.input.tap("Tab")
    desk.input.tap("Tab")
    desk.input.tap("space")
    return desk.find_window(ABOUT, 15)


def corner_grip(desk, window):
    """The bottom-right corner of the frame, where the compositor takes a
    resize: in the middle of the border, or just outside the frame where it
    draws none (both draw no side borders here) on the invisible border."""
    fx, fy, fw, fh = desk.frame_geometry(window)
    cx, cy, cw, ch = desk.client_geometry(window)
    right, bottom = fx + fw - (cx + cw), fy + fh - (cy + ch)
    x = cx + cw + (right - 1) // 2 if right else fx + fw + 3
    y = cy + ch + (bottom - 1) // 2 if bottom else fy + fh + 3
    return x, y


def drag_border(desk, main_window, normal):
    """Drags the bottom-right corner outwards through the compositor's own
    input, waits until the window has followed, lets go, and waits for the
    fixed size to come back at its place."""
    width = desk.client_geometry(main_window)[2]
    x, y = corner_grip(desk, main_window)
    for _ in range(5):
        # A compositor that has only just mapped the window may not take
        # the first press on its border yet: pressed again until it follows.
        desk.input.press(x, y)
        followed = False
        for step in range(1, 11):
            desk.input.move(x + 10 * step, y + 10 * step)
            if step >= 2:
                try:
                    wait_for(lambda: desk.client_geometry(main_window)[2] > width, 3 if step == 2 else 10)
                    followed = True
                except AssertionError:
                    break
        grown = desk.client_geometry(main_window)
        desk.input.release()
        if followed:
            break
        settled(desk, main_window, normal, "main window after a press that took no drag")
    else:
        raise AssertionError(f"the border drag never resized the window, last {desk.client_geometry(main_window)}")
    desk.input.move(5, 1000)
    settled(desk, main_window, normal, "main window after the border drag")
    return grown


def minimise_and_restore(desk, main_window, properties, about):
    for cycle in range(2):
        desk.run("xdotool", "windowminimize", "--sync", main_window)
        wait_for(lambda: not desk.visible(PROPERTIES) and not desk.visible(ABOUT)
                 and "HIDDEN" in desk.net_wm_state(main_window), 15,
                 what="secondaries hidden with the main window")
        desk.run("xdotool", "windowactivate", "--sync", main_window)
        wait_for(lambda: desk.visible(PROPERTIES) and desk.visible(ABOUT), 15,
                 what="secondaries back with the main window")
        settled(desk, properties, PROPERTIES_FRAME, f"Properties after restore {cycle + 1}")
        settled(desk, about, ABOUT_FRAME, f"About after restore {cycle + 1}")
        wait_for(lambda: desk.active_window() == str(int(main_window)), 10,
                 what="the main window active after restore")


def count_an_answer(desk, main_window):
    """A wrong answer (0) typed into the answer box and sent with Enter: the
    total count line changes, the correct one stays."""
    total_line = on_screen(desk, main_window, TOTAL_LINE)
    correct_line = on_screen(desk, main_window, CORRECT_LINE)
    total_before = steady_drawn(desk, main_window, total_line)
    correct_before = steady_drawn(desk, main_window, correct_line)
    type_into_answer_box(desk, main_window, "0")
    desk.input.tap("Return")
    wait_drawn_change(desk, main_window, total_before, "the total count line to change")
    steady_drawn(desk, main_window, total_line)
    assert drawn(desk, main_window, correct_line).data == correct_before.data, "a wrong answer was counted correct"


def main():
    timings = []
    started = time.monotonic()

    def lap(what):
        timings.append((what, time.monotonic() - started))
        print(f"ok: {what} ({timings[-1][1]:.1f} s)")

    with session(COMPOSITOR) as desk:
        lap(f"{COMPOSITOR} started with Xwayland on {desk.display}")
        program = desk.start_program(PROGRAM)
        main_window = desk.find_window(MAIN, 20)
        normal = wait_for(lambda: g if (g := desk.frame_geometry(main_window))[:2] == MAIN_PLACE else None, 15,
                          what=f"main window at {MAIN_PLACE}, last {desk.frame_geometry(main_window)}")
        client = desk.client_geometry(main_window)
        assert client[2] == MAIN_CLIENT_WIDTH, f"client width {client[2]}"
        lap(f"main window frame {normal}, client {client}, on X (Xwayland)")

        grown = drag_border(desk, main_window, normal)
        lap(f"border dragged to client {grown[2]}x{grown[3]}, fixed frame {normal} back")

        # Before the secondaries open: About would cover the answer box.
        count_an_answer(desk, main_window)
        lap("a typed answer sent with Enter was counted")

        properties = open_properties(desk, main_window)
        settled(desk, properties, PROPERTIES_FRAME, "Properties")
        about = open_about(desk, main_window)
        settled(desk, about, ABOUT_FRAME, "About")
        for window in (properties, about):
            assert "SKIP_TASKBAR" in desk.net_wm_state(window), f"{window} has a task bar entry"
        lap(f"Properties {PROPERTIES_FRAME}, About {ABOUT_FRAME}, both off the task bar")

        windows = [int(w) for w in (main_window, properties, about)]
        mx, my, mw, mh = desk.client_geometry(main_window)
        px, py, _, _ = desk.client_geometry(properties)
        ax, ay, _, _ = desk.client_geometry(about)
        # Each by a click into a part the other two leave free.
        for window, point in ((main_window, (mx + mw - 20, my + mh - 20)), (properties, (px + 60, py + 150)),
                              (about, (ax + 20, ay + 315)), (main_window, (mx + mw - 20, my + mh - 20))):
            click_on(desk, window, point)
            try:
                wait_for(lambda: in_front(desk, window, windows), 15)
            except AssertionError:
                raise AssertionError(f"window {window} not active and in front after a click at {point}: "
                                     f"active {desk.active_window()}, stacking {stacking(desk)}, "
                                     f"ours {windows}") from None
        lap("each window came in front by a click")

        # Restored, the main window is the active one: Alt+F4 goes to it.
        # (mutter 43 passes no pointer motion over a window just mapped
        # again to Xwayland until the pointer has been over another X
        # window, so no click follows the restore.)
        minimise_and_restore(desk, main_window, properties, about)
        lap("minimised and restored together twice, the secondaries where they stood")

        desk.input.tap("Alt", "F4")
        status = program.wait(20)
        assert status == 0, f"exit status {status}; standard error: {desk.stderr_of(program)!r}"
        desk.assert_quiet(program)
        lap("Alt+F4 ended the program with status 0, nothing on standard error")


if __name__ == "__main__":
    main()
