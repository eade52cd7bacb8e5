"""The program on Wayland itself (QT_QPA_PLATFORM=wayland), in the sessions
GNOME and Plasma start, as a learner without Xwayland gets it. The protocol
lets no client place its windows, so there are no designed places to check,
and the compositor keeps a window with an owner (an xdg parent) above it.

Under kwin_wayland, which tells a test its windows through its scripting:
- the secondaries are children of the main window (so the task bar lists
  only the main window) and the main window is no one's child;
- their client sizes are the designed outer sizes: kwin draws their title
  bars itself and tells the program nothing of their height (Qt reports no
  frame), so the outer frames are that much taller;
- minimised with the main window by kwin, they go with it and come back with
  it, in their sizes.
Under mutter, which tells a test nothing of native windows short of a
screen cast, the accessibility bus tells which window is shown and active:
the main window is, About opens from the keyboard and Alt+F4 hides it.
Under both: Alt+F4 through the compositor's input ends the program with
status 0, standard error stays silent.

Usage: test_native_session.py PROGRAM mutter|kwin"""

import os
import subprocess
import sys
import time

from atspibus import windows
from waylandsession import session
from xharness import wait_for

PROGRAM = sys.argv[1]
COMPOSITOR = sys.argv[2]
MAIN = "Тренажер таблицы умножния"
PROPERTIES = "Свойства"
ABOUT = "О разработчике"
MAIN_CLIENT_WIDTH = 499
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
DESIGNED_OUTER = {PROPERTIES: (363, 262), ABOUT: (329, 357)}


def on_x(desk):
    """True when the X server (Xwayland) has a window of the program."""
    found = desk.run("xdotool", "search", "--classname", "multiplication-drill", check=False)
    return bool(found.stdout.split())


def kwin_windows(desk, names, what):
    return wait_for(lambda: w if all(n in (w := desk.kwin.windows()) for n in names) else None, 20,
                    what=f"{what}, last {desk.kwin.windows()}")


def free_point(frame, covering):
    """A point inside a frame's lower part that none of the covering frames holds."""
    for dx in range(20, frame["width"] - 20, 20):
        for dy in range(frame["height"] - 20, frame["height"] // 2, -20):
            x, y = frame["x"] + dx, frame["y"] + dy
            if not any(c["x"] <= x < c["x"] + c["width"] and c["y"] <= y < c["y"] + c["height"] for c in covering):
                return x, y
    raise AssertionError(f"no free point of {frame} outside {covering}")


def open_about(desk):
    """The code typed into the answer box (focus starts on "Ответить"; Tab
    reaches the box), then "Обнулить" pressed with Space."""
    desk.input.tap("Tab")
    desk.input.type("487362")
    desk.input.tap("Tab")
    desk.input.tap("Tab")
    desk.input.tap("space")


def open_properties(desk, main_window):
    """From the menu with the mouse: "Опции" on the menu bar, then its first
    item in the menu kwin shows (a window without a caption)."""
    title_bar = main_window["height"] - main_window["clientHeight"]
    desk.input.click(main_window["x"] + 22, main_window["y"] + title_bar + 9)
    menu = kwin_windows(desk, [""], "the menu")[""]
    desk.input.click(menu["x"] + 40, menu["y"] + menu["height"] // 4)


def check_kwin(desk, lap):
    main_window = kwin_windows(desk, [MAIN], "the main window in kwin's list")[MAIN]
    assert main_window["width"] == MAIN_CLIENT_WIDTH, f"main window {main_window}"
    assert not on_x(desk), "the program opened a window on X"
    lap(f"main window on Wayland: frame {main_window['width']}x{main_window['height']}")

    open_about(desk)
    about = kwin_windows(desk, [ABOUT], "About")[ABOUT]
    # Back to the main window by a click on it, where About leaves it free.
    desk.input.click(*free_point(main_window, [about]))
    wait_for(lambda: desk.kwin.windows()[MAIN]["active"], 15, what="the main window active after a click")
    open_properties(desk, main_window)
    windows = kwin_windows(desk, [MAIN, PROPERTIES, ABOUT], "Properties")
    for name, (width, height) in DESIGNED_OUTER.items():
        entry = windows[name]
        assert entry["transientFor"] == MAIN, f"{name} is no child of the main window: {entry}"
        assert (entry["clientWidth"], entry["clientHeight"]) == (width, height), \
            f"{name}: client {entry['clientWidth']}x{entry['clientHeight']}, designed outer {width}x{height}"
        lap(f"{name}: child of the main window, client {width}x{height} = designed outer size, "
            f"frame {entry['width']}x{entry['height']} (kwin's title bar {entry['height'] - height} px)")
    assert not windows[MAIN]["transient"], f"the main window is a child: {windows[MAIN]}"
    sizes = {name: (windows[name]["width"], windows[name]["height"]) for name in DESIGNED_OUTER}
    # Properties asks for the activation as it opens; granted after the
    # minimise, it would bring Properties back on its own.
    wait_for(lambda: desk.kwin.windows()[PROPERTIES]["active"], 15, what="Properties active once opened")

    def activate_main():
        """A click on the main window, as on its title bar's minimise button."""
        now = desk.kwin.windows()
        desk.input.click(*free_point(now[MAIN], [now[PROPERTIES], now[ABOUT]]))
        wait_for(lambda: desk.kwin.windows()[MAIN]["active"], 15, what="the main window active after a click")

    for cycle in range(2):
        activate_main()
        # What kwin does with the minimise itself, before anything else runs.
        states = desk.kwin.set_minimized(MAIN, True)
        assert all(states.get(n) for n in (MAIN, PROPERTIES, ABOUT)), f"minimised: {states}"
        states = desk.kwin.set_minimized(MAIN, False)
        assert not any(states.get(n, True) for n in (MAIN, PROPERTIES, ABOUT)), f"restored: {states}"

        def back():
            now = desk.kwin.windows()
            return all(name in now and (now[name]["width"], now[name]["height"]) == sizes[name]
                       for name in DESIGNED_OUTER)

        wait_for(back, 15, what=f"the secondaries back in their sizes, last {desk.kwin.windows()}")
    lap("minimised by kwin with the main window and back with it twice, in their sizes")

    # Alt+F4 to the main window, once it is active.
    activate_main()


def start_accessibility_bus(desk):
    """The accessibility bus on the session's bus: mutter tells a test
    nothing of native windows, Qt's bridge tells which of the program's
    windows are shown and active, as the compositor has said."""
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = desk.env["DBUS_SESSION_BUS_ADDRESS"]
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    if not os.access(BUS_LAUNCHER, os.X_OK):
        raise RuntimeError(f"{BUS_LAUNCHER} is missing; run scripts/install-deps.sh test")
    desk.start(BUS_LAUNCHER, "--launch-immediately", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}


def check_mutter(desk, program, lap):
    import pyatspi  # Debian's python3-pyatspi, hence /usr/bin/python3

    def frames():
        """The program's frames; Qt may register it twice, once without any."""
        return windows(program.pid)

    def frame(name, *states):
        found = next((f for f in frames() if f.name == name), None)
        return found if found is not None and all(found.getState().contains(s) for s in states) else None

    try:
        main_frame = wait_for(lambda: frame(MAIN, pyatspi.STATE_ACTIVE), 20)
    except AssertionError:
        raise AssertionError("the main window never active: " + ", ".join(
            f"{f.name!r} {f.getState().getStates()}" for f in frames())) from None
    assert not on_x(desk), "the program opened a window on X"
    extents = main_frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    lap(f"main window on Wayland, active; screen reader's extents {extents.x},{extents.y} "
        f"{extents.width}x{extents.height}")
    open_about(desk)
    about = wait_for(lambda: frame(ABOUT, pyatspi.STATE_SHOWING, pyatspi.STATE_ACTIVE), 20, what="About active")
    extents = about.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    lap(f"About opened from the keyboard, active; extents {extents.x},{extents.y} {extents.width}x{extents.height}")
    desk.input.tap("Alt", "F4")
    wait_for(lambda: frame(ABOUT) is not None and not frame(ABOUT).getState().contains(pyatspi.STATE_SHOWING)
             and frame(MAIN, pyatspi.STATE_ACTIVE), 20, what="About hidden by Alt+F4, the main window active")
    assert program.poll() is None, "closing About ended the program"
    lap("Alt+F4 hid About, the main window active again")
    return lambda: ", ".join(f"{f.name!r} {[str(x) for x in f.getState().getStates()]}" for f in frames())


def main():
    timings = []
    started = time.monotonic()

    def lap(what):
        timings.append((what, time.monotonic() - started))
        print(f"ok: {what} ({timings[-1][1]:.1f} s)")

    with session(COMPOSITOR) as desk:
        lap(f"{COMPOSITOR} started")
        # Qt's Wayland plugin and the libraries under it (libwayland-client,
        # xkbcommon, the GL driver it unloads) keep memory at exit that the
        # leak checker cannot tell from the program's; the program's own
        # allocations are leak-checked on X, in the other cases.
        asan = (desk.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        env = dict(desk.env, QT_QPA_PLATFORM="wayland", ASAN_OPTIONS=asan)
        if desk.kwin is None:
            env.update(start_accessibility_bus(desk))
        program = desk.start_program(PROGRAM, env=env)
        if desk.kwin is not None:
            check_kwin(desk, lap)
            windows = desk.kwin.windows
        else:
            windows = check_mutter(desk, program, lap)
        desk.input.tap("Alt", "F4")
        try:
            status = program.wait(20)
        except subprocess.TimeoutExpired:
            state = windows()
            raise AssertionError(f"Alt+F4 did not end the program; its windows: {state}") from None
        assert status == 0, f"exit status {status}; standard error: {desk.stderr_of(program)!r}"
        desk.assert_quiet(program)
        lap("Alt+F4 ended the program with status 0, nothing on standard error")


if __name__ == "__main__":
    main()
