"""A private X server with a window manager, for tests that need a real desktop.

`desktop()` starts Xvfb on a free display number, a session bus and a window
manager on it, and ends all of them (and anything the test started) when the
block is left. The window manager is the `window_manager` argument, or else
the DRILL_WM environment variable (CTest sets it to run one case on each
desktop), or else openbox:

  openbox, xfwm4 (Xfce), mutter (GNOME, in X11 mode), kwin_x11 (KDE),
  marco (MATE), and weston, which runs headless with its own Xwayland
  server instead of Xvfb (WAYLAND_DISPLAY is then set as well, as in a
  Wayland session).
"""

import contextlib
import faulthandler
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, Xatom
from Xlib.ext import xtest
from Xlib import display as xdisplay
from Xlib.protocol import event as xevent

# How each window manager is started on an X server that already runs, with
# what it needs in its environment.
WINDOW_MANAGERS = {
    "openbox": (["openbox"], {}),
    "xfwm4": (["xfwm4", "--compositor=off"], {"SESSION_MANAGER": ""}),
    "mutter": (["mutter", "--x11", "--replace"], {}),
    "kwin_x11": (["kwin_x11", "--replace"], {"QT_QPA_PLATFORM": "xcb", "KWIN_COMPOSE": "N"}),
    "marco": (["marco", "--replace", "--no-composite"], {}),
}
WAYLAND_COMPOSITORS = ("weston",)
ALL_DESKTOPS = tuple(WINDOW_MANAGERS) + WAYLAND_COMPOSITORS

# How long a test waits for a condition, where it names no bound of its own.
WAIT = 10.0

# A test that hangs shows where, ten seconds before CTest ends it (its
# limit for the real-X tests; the Wayland sessions set their own).
faulthandler.dump_traceback_later(180 - 10, exit=False)

# The most columns a text caret covers (one, two at twice the density).
CARET_COLUMNS = 2


def wait_for(predicate, timeout=WAIT, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError(f"timed out waiting for {what}")


class Failures:
    """Checks that go on after a failed one, for a test that reports them all at the end."""

    def __init__(self):
        self.failed = []

    def check(self, condition, message):
        print(("ok: " if condition else "FAIL: ") + message)
        if not condition:
            self.failed.append(message)
        return condition

    def exit_if_any(self):
        if self.failed:
            sys.exit(f"{len(self.failed)} failure(s)")


class Shot:
    """The pixels of a screen area box=(x, y, w, h), as the X server had them."""

    def __init__(self, box, data, bytes_per_pixel, masks):
        self.box, self.data, self._bpp, self._masks = box, data, bytes_per_pixel, masks

    def pixel(self, x, y):
        """The (r, g, b) at a screen point inside the area."""
        bx, by, bw, _ = self.box
        offset = ((y - by) * bw + (x - bx)) * self._bpp
        value = int.from_bytes(self.data[offset:offset + self._bpp], "little")
        return tuple((value & mask) * 255 // mask for mask in self._masks)

    def differing(self, other):
        """The smallest box=(x, y, w, h) holding every pixel that differs from
        another shot of the same area, or None where none does."""
        bx, by, bw, bh = self.box
        row = bw * self._bpp
        rows = [r for r in range(bh) if self.data[r * row:(r + 1) * row] != other.data[r * row:(r + 1) * row]]
        if not rows:
            return None
        columns = [c for c in range(bw) if any(
            self.data[r * row + c * self._bpp:][:self._bpp] != other.data[r * row + c * self._bpp:][:self._bpp]
            for r in rows)]
        return (bx + columns[0], by + rows[0], columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1)

    def uniform(self):
        """True when every pixel of the area has one colour."""
        first = self.data[:self._bpp]
        return self.data == first * (len(self.data) // self._bpp)

    def content_size(self, fuzz=0.2):
        """(width, height) of the smallest box holding every pixel whose colour
        lies further than fuzz (of the full range) from the area's top-left
        pixel, the background; (0, 0) where there is none."""
        bx, by, bw, bh = self.box
        background = self.pixel(bx, by)
        limit = (fuzz * 255) ** 2 * 3
        xs, ys = [], []
        for y in range(by, by + bh):
            for x in range(bx, bx + bw):
                if sum((a - b) ** 2 for a, b in zip(self.pixel(x, y), background)) > limit:
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return (0, 0)
        return (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)

    def area(self, box):
        """The bytes of a part box=(x, y, w, h) of the area, in screen coordinates."""
        bx, by, bw, _ = self.box
        x, y, w, h = box
        row = bw * self._bpp
        return b"".join(self.data[(y - by + r) * row + (x - bx) * self._bpp:][:w * self._bpp] for r in range(h))


def parse_xwininfo(text):
    """The key: value lines of xwininfo's output, as a dict of stripped strings."""
    values = {}
    for line in text.splitlines():
        if ":" in line:
            key, value = line.split(":", 1)
            values[key.strip()] = value.strip()
    return values


class Desktop:
    def __init__(self, display, env, window_manager=None):
        self.display = display
        self.env = env
        self.window_manager = window_manager
        # The X server's process, where the harness started one (Xvfb).
        self.server_pid = None
        # The window manager's process, where the harness started one.
        self.window_manager_process = None
        self._children = []
        self._work = tempfile.mkdtemp(prefix="drill-x11-")
        self._x = None

    def x(self):
        """The harness's own connection to the X server, opened on first need."""
        if self._x is None:
            self._x = xdisplay.Display(self.display)
        return self._x

    def x_window(self, window):
        return self.x().create_resource_object("window", int(window))

    def pointer_to(self, x, y):
        """Moves the pointer as a device would (XTest), once the server has it."""
        xtest.fake_input(self.x(), X.MotionNotify, x=int(x), y=int(y))
        self.round_trip()

    def round_trip(self):
        """Returns once the X server has handled everything asked of it so far."""
        self.x().sync()

    def run(self, *args, check=True, **kwargs):
        return subprocess.run(
            list(args), env=self.env, check=check, capture_output=True, text=True, **kwargs
        )

    def start(self, *args, **kwargs):
        kwargs.setdefault("env", self.env)
        process = subprocess.Popen(list(args), **kwargs)
        self._children.append(process)
        return process

    def start_program(self, program, env=None):
        """The program with its standard error kept, for `stderr_of`."""
        return self.start(program, env=env or self.env, stderr=subprocess.PIPE, text=True)

    @staticmethod
    def stderr_of(process):
        """What an ended program printed on standard error."""
        return process.stderr.read() if process.stderr else ""

    @classmethod
    def assert_quiet(cls, process):
        """An ended program printed nothing on standard error."""
        errors = cls.stderr_of(process)
        assert errors == "", f"standard error: {errors!r}"

    def xdotool(self, *args):
        return self.run("xdotool", *args).stdout.strip()

    def find_window(self, name, timeout=WAIT):
        def search():
            result = self.run("xdotool", "search", "--onlyvisible", "--name", name, check=False)
            ids = result.stdout.split()
            return ids[0] if ids else None

        return wait_for(search, timeout, what=f"window {name!r}")

    def xwininfo(self, window):
        return parse_xwininfo(self.run("xwininfo", "-id", window).stdout)

    def property_values(self, window, name, kind=X.AnyPropertyType):
        """The values of a window's property, or None where it is not set."""
        atom = self.x().intern_atom(name)
        value = self.x_window(window).get_full_property(atom, kind)
        return None if value is None else list(value.value)

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window manager's frame; zeros when none is reported."""
        values = self.property_values(window, "_NET_FRAME_EXTENTS", Xatom.CARDINAL)
        return tuple(int(v) for v in values) if values and len(values) == 4 else (0, 0, 0, 0)

    def client_geometry(self, window):
        """The client window's (x, y, width, height) on the screen, menu bar included."""
        handle = self.x_window(window)
        geometry = handle.get_geometry()
        origin = handle.translate_coords(self.x().screen().root, 0, 0)
        return (-origin.x, -origin.y, geometry.width, geometry.height)

    def frame_geometry(self, window):
        """Outer frame (x, y, width, height) of a client window, as the WM placed it."""
        x, y, width, height = self.client_geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def net_wm_state(self, window):
        """The names in the window's _NET_WM_STATE, as one string ("" when unset)."""
        atoms = self.property_values(window, "_NET_WM_STATE", Xatom.ATOM) or []
        return " ".join(self.x().get_atom_name(atom) for atom in atoms)

    def active_window(self):
        """The window the window manager names active (decimal, as xdotool gives), or ""."""
        values = self.property_values(self.x().screen().root.id, "_NET_ACTIVE_WINDOW", Xatom.WINDOW)
        return str(values[0]) if values and values[0] else ""

    def focused(self, window):
        """True when the keyboard focus is on the window or one of its children."""
        focus = self.x().get_input_focus().focus
        target = int(window)
        while hasattr(focus, "id") and focus.id != self.x().screen().root.id:
            if focus.id == target:
                return True
            focus = focus.query_tree().parent
        return False

    def grab(self, box=None):
        """The screen area box=(x, y, w, h) (the whole screen by default) read from the X server,
        as far as it lies on the screen."""
        screen = self.x().screen()
        if box is None:
            box = (0, 0, screen.width_in_pixels, screen.height_in_pixels)
        # The part on the screen: the X server reads nothing beyond its edges.
        x, y = max(box[0], 0), max(box[1], 0)
        w = min(box[0] + box[2], screen.width_in_pixels) - x
        h = min(box[1] + box[3], screen.height_in_pixels) - y
        box = (x, y, max(w, 0), max(h, 0))
        if w <= 0 or h <= 0:
            return Shot(box, b"", 4, (0xFF0000, 0xFF00, 0xFF))
        return self._shot(box, screen.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF))

    def _shot(self, box, image):
        screen = self.x().screen()
        visual = next(v for d in screen.allowed_depths for v in d.visuals if v.visual_id == screen.root_visual)
        return Shot(box, image.data, len(image.data) // (box[2] * box[3]),
                    (visual.red_mask, visual.green_mask, visual.blue_mask))

    def grab_drawn(self, window, box):
        """The area box=(x, y, w, h) of the screen as the window itself holds it:
        what the program drew, also where a compositing window manager still
        shows an older picture of it on the screen."""
        cx, cy, _, _ = self.client_geometry(window)
        x, y, w, h = box
        return self._shot(box, self.x_window(window).get_image(x - cx, y - cy, w, h, X.ZPixmap, 0xFFFFFFFF))

    def drawn(self, window, timeout=15):
        """The client area as the window holds it, once two reads in a row
        agree: the program has painted it, whatever a compositor shows yet."""
        shots = [None]

        def settled():
            shot = self.grab_drawn(window, self.client_geometry(window))
            previous, shots[0] = shots[0], shot
            return previous is not None and previous.box == shot.box and previous.data == shot.data

        wait_for(settled, timeout, what=f"window {window} painted")
        return shots[0]

    def screenshot(self):
        return self.grab()

    @staticmethod
    def pixel(shot, x, y):
        """The (r, g, b) of one pixel of a screenshot."""
        return shot.pixel(x, y)

    @staticmethod
    def same_area(shot_a, shot_b, box):
        return shot_a.area(box) == shot_b.area(box)

    def steady(self, box, timeout=15):
        """The area box once two reads in a row are the same (the painting has settled)."""
        shots = [self.grab(box)]

        def settled():
            shots.append(self.grab(box))
            return shots[-2].data == shots[-1].data

        wait_for(settled, timeout, interval=0.05, what=f"the screen area {box} to stop changing")
        return shots[-1]

    def wait_for_change(self, shot, timeout=15, what="the screen area to change"):
        """The area of an earlier shot once it reads differently."""
        return wait_for(lambda: new if (new := self.grab(shot.box)).data != shot.data else None, timeout,
                        what=what)

    def wait_for_text_change(self, shot, timeout=15, what="the text to change"):
        """The area of an earlier shot of an input box once it reads differently
        over more columns than a blinking text caret covers (one, two at twice
        the density): a character drawn, not the caret's blink."""
        def changed():
            new = self.grab(shot.box)
            differs = new.differing(shot)
            return new if differs and differs[2] > CARET_COLUMNS else None

        return wait_for(changed, timeout, what=what)

    def visible(self, name):
        result = self.run("xdotool", "search", "--onlyvisible", "--name", name, check=False)
        return result.returncode == 0

    def activate(self, window, what="the window", focus=True):
        """Activates a window and waits until the window manager names it active
        and (with focus) it has the keyboard focus, where keys reach it."""
        self.run("xdotool", "windowactivate", "--sync", window, check=False)
        try:
            wait_for(lambda: self.active_window() == str(int(window)) and (not focus or self.focused(window)),
                     10, what=f"{what} active" + (" with the keyboard focus" if focus else ""))
        except AssertionError as failure:
            raise AssertionError(f"{failure}; active: {self.active_window() or 'none'}, "
                                 f"focus on {self.x().get_input_focus().focus}") from None

    def close_request(self, window):
        """The window manager's close button, as a pager sends it (_NET_CLOSE_WINDOW)."""
        root = self.x().screen().root
        message = xevent.ClientMessage(window=self.x_window(window), client_type=self.x().intern_atom(
            "_NET_CLOSE_WINDOW"), data=(32, [X.CurrentTime, 2, 0, 0, 0]))
        root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.round_trip()

    def end_program(self, program, window, keys=True):
        """Alt+F4 on the main window once it has the keyboard focus (or, with
        keys=False, the window manager's close request); the program must end with status 0."""
        if keys:
            self.activate(window, "the main window")
            self.run("xdotool", "key", "alt+F4")
        else:
            self.close_request(window)
        status = program.wait(20)
        assert status == 0, f"exit status {status}; standard error: {self.stderr_of(program)!r}"

    def kill_window_manager(self):
        """Kills the window manager, as a crash ends it (no chance to put its
        windows back), and returns once the X server has let go of it."""
        self.window_manager_process.kill()
        self.window_manager_process.wait(10)
        wait_for(lambda: not _redirect_held(self), 20, what=f"{self.window_manager} gone from the screen")
        # It leaves its announcement behind, naming a window that is gone:
        # without it, the next one is seen once it has announced itself.
        self.run("xprop", "-root", "-remove", "_NET_SUPPORTING_WM_CHECK")

    def start_window_manager(self):
        """Starts the desktop's window manager again, after `kill_window_manager`."""
        _start_window_manager(self, self.window_manager)

    def work_file(self, name):
        return os.path.join(self._work, name)

    def close(self):
        if self._x is not None:
            with contextlib.suppress(Exception):
                self._x.close()
            self._x = None
        for process in reversed(self._children):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self._work, ignore_errors=True)


# GNOME's settings daemon for X: it publishes the desktop's settings
# (XSETTINGS), which GTK, and Qt's GTK3 theme through it, read.
GNOME_SETTINGS_DAEMON = "/usr/libexec/gsd-xsettings"


def xsettings_published(display_name):
    """The settings daemon's _XSETTINGS_SETTINGS property as bytes, or None
    while no daemon has published any."""
    connection = xdisplay.Display(display_name)
    try:
        owner = connection.get_selection_owner(connection.intern_atom("_XSETTINGS_S0"))
        if owner == X.NONE:
            return None
        value = owner.get_full_property(connection.intern_atom("_XSETTINGS_SETTINGS"), X.AnyPropertyType)
        return bytes(value.value) if value is not None else None
    finally:
        connection.close()


def join_gnome_session(desk):
    """Makes the desktop a GNOME session on X as a learner has it: GNOME's
    settings daemon runs, XDG_CURRENT_DESKTOP says GNOME (so Qt takes its GTK3
    theme, qt6-gtk-platformtheme, and that loads GTK into every Qt program),
    and nothing keeps GTK's own accessibility bridge out (NO_AT_BRIDGE)."""
    if not os.access(GNOME_SETTINGS_DAEMON, os.X_OK):
        raise RuntimeError(f"{GNOME_SETTINGS_DAEMON} is missing; run scripts/install-deps.sh test")
    for name in ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "GTK_THEME", "NO_AT_BRIDGE",
                 "DESKTOP_SESSION", "KDE_FULL_SESSION"):
        desk.env.pop(name, None)
    desk.env.update(XDG_CURRENT_DESKTOP="GNOME", XDG_SESSION_TYPE="x11")
    desk.start(GNOME_SETTINGS_DAEMON, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: xsettings_published(desk.display), 30, what="GNOME's settings daemon publishing its settings")


def chosen_window_manager(window_manager=True):
    """None for no window manager, else the name of the desktop to start."""
    if window_manager is False or window_manager is None:
        return None
    if window_manager is True:
        window_manager = os.environ.get("DRILL_WM") or "openbox"
    if window_manager not in ALL_DESKTOPS:
        raise RuntimeError(f"unknown window manager {window_manager!r}; one of {', '.join(ALL_DESKTOPS)}")
    return window_manager


def _wm_running(session):
    return "_NET_SUPPORTING_WM_CHECK(WINDOW)" in session.run(
        "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False).stdout


def _start_session_bus(session, runtime):
    # A session bus of its own, as a desktop session has; without one libdbus
    # would autolaunch a bus that outlives the test.
    env = session.env
    if shutil.which("dbus-daemon"):
        bus = os.path.join(runtime, "bus")
        session.start("dbus-daemon", "--session", "--nofork", "--nopidfile",
                      f"--address=unix:path={bus}",
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(bus), 10, what="session bus")
        env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"
    else:
        env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"


def _move_keyboard_to_xtest(session):
    """Presses and releases Shift through XTest, before any other client runs.

    A new server's core keyboard takes its keymap from the server's own
    keyboard device; the first key sent through XTest moves it to the XTEST
    device, and the server announces a new keyboard to every client. openbox
    answers by dropping its key grabs and taking them again one by one, and
    a key that falls in between reaches the window with the focus as a plain
    key: a test's first Alt+F4 then closed nothing now and then (under
    openbox, mutter and kwin_x11 alike). Done here, the change is over before
    the window manager or the program connects, and no later key changes the
    device again."""
    shift = session.x().keysym_to_keycode(XK.XK_Shift_L)
    xtest.fake_input(session.x(), X.KeyPress, shift)
    xtest.fake_input(session.x(), X.KeyRelease, shift)
    session.round_trip()


def _start_window_manager(session, name):
    command, extra = WINDOW_MANAGERS[name]
    if shutil.which(command[0]) is None:
        raise RuntimeError(f"{command[0]} is missing; run scripts/install-deps.sh test")
    env = dict(session.env)
    env.update(extra)
    session.window_manager_process = session.start(*command, env=env, stdout=subprocess.DEVNULL,
                                                   stderr=subprocess.DEVNULL)
    wait_for(lambda: _wm_running(session), 20, what=name)
    # Some window managers announce themselves before they manage the
    # screen: wait until one holds the root window's redirect, which a
    # second client cannot take.
    wait_for(lambda: _redirect_held(session), 20, what=f"{name} managing the screen")
    # Its key bindings come after that.
    if name == "kwin_x11":
        wait_for(lambda: _kglobalaccel_closes_with_alt_f4(session), 20, what="kglobalaccel holding kwin's Alt+F4")
    else:
        _wait_for_frame_extents_answer(session, name)


def _wait_for_frame_extents_answer(session, name):
    """Returns once the window manager has answered _NET_REQUEST_FRAME_EXTENTS
    for a window it does not manage: it has finished starting (its key grabs
    are taken before its event loop runs) and handles requests."""
    x = session.x()
    probe = x.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, X.InputOnly, X.CopyFromParent)
    request = x.intern_atom("_NET_REQUEST_FRAME_EXTENTS")
    extents = x.intern_atom("_NET_FRAME_EXTENTS")

    def answered():
        # Asked again on each look: a freshly started openbox can leave an
        # event it has read unhandled until another one arrives.
        session.x().screen().root.send_event(
            xevent.ClientMessage(window=probe, client_type=request, data=(32, [0, 0, 0, 0, 0])),
            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        session.round_trip()
        return probe.get_full_property(extents, Xatom.CARDINAL) is not None

    try:
        wait_for(answered, 20, interval=0.1, what=f"{name} answering _NET_REQUEST_FRAME_EXTENTS")
    finally:
        probe.destroy()
        session.round_trip()


# kwin_x11's shortcuts are grabbed by kglobalaccel, which kwin starts on the
# session bus and gives its shortcuts to once it manages the screen.
_KWIN_CLOSE = "array:string:kwin,Window Close,KWin,Close Window"
_ALT_F4 = 0x08000000 | 0x01000033  # Qt::AltModifier | Qt::Key_F4


def _kglobalaccel_closes_with_alt_f4(session):
    reply = session.run("dbus-send", "--session", "--print-reply", "--dest=org.kde.kglobalaccel", "/kglobalaccel",
                        "org.kde.KGlobalAccel.shortcut", _KWIN_CLOSE, check=False)
    return f"int32 {_ALT_F4}" in reply.stdout


def _redirect_held(session):
    probe = xdisplay.Display(session.display)
    failed = []
    try:
        probe.set_error_handler(lambda *_: failed.append(True))
        probe.screen().root.change_attributes(event_mask=X.SubstructureRedirectMask)
        probe.sync()
        return bool(failed)
    finally:
        probe.close()


def _start_weston(session, runtime, width, height):
    """Weston headless with Xwayland; returns the X display Weston listens on."""
    if shutil.which("weston") is None or shutil.which("Xwayland") is None:
        raise RuntimeError("weston or Xwayland is missing; run scripts/install-deps.sh test")
    socket = f"drill-wayland-{os.getpid()}"
    log = os.path.join(runtime, "weston.log")
    session.start("weston", "--backend=headless-backend.so", "--xwayland", f"--socket={socket}",
                  f"--width={width}", f"--height={height}", "--idle-time=0", f"--log={log}",
                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def listening():
        if not os.path.exists(log):
            return None
        with open(log, encoding="utf-8", errors="replace") as text:
            found = re.search(r"xserver listening on display (:\d+)", text.read())
        return found.group(1) if found else None

    display = wait_for(listening, 20, what="weston's Xwayland")
    session.env["WAYLAND_DISPLAY"] = socket
    session.env["XDG_SESSION_TYPE"] = "wayland"
    return display


@contextlib.contextmanager
def desktop(width=1280, height=1024, window_manager=True, xresources=None):
    for tool in ("xdotool", "xwininfo", "xprop"):
        if shutil.which(tool) is None:
            raise RuntimeError(f"{tool} is missing; run scripts/install-deps.sh test")
    wm = chosen_window_manager(window_manager)
    runtime = tempfile.mkdtemp(prefix="drill-xdg-")
    os.chmod(runtime, 0o700)
    env = dict(os.environ)
    env.update(XDG_RUNTIME_DIR=runtime, LANG=env.get("LANG", "C.UTF-8"))
    for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "DRILL_WM"):
        env.pop(name, None)
    server = None
    session = Desktop(None, env, wm)
    try:
        if wm in WAYLAND_COMPOSITORS:
            display = _start_weston(session, runtime, width, height)
        else:
            if shutil.which("Xvfb") is None:
                raise RuntimeError("Xvfb is missing; run scripts/install-deps.sh test")
            # Xvfb picks a free display number itself and tells it through
            # a pipe: no race with other servers starting at the same time.
            read_end, write_end = os.pipe()
            server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                 "-nolisten", "tcp", "-br", "-noreset"],
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
                pass_fds=(write_end,),
            )
            os.close(write_end)
            with os.fdopen(read_end) as announced:
                number = announced.readline().strip()
            if not number:
                raise RuntimeError("Xvfb did not start")
            display = f":{number}"
            session.server_pid = server.pid
        session.display = display
        env["DISPLAY"] = display
        wait_for(lambda: session.run("xdpyinfo", check=False).returncode == 0, 20, what="X server")
        _start_session_bus(session, runtime)
        if xresources:
            session.run("xrdb", "-nocpp", "-merge", input=xresources)
        if server is not None:
            _move_keyboard_to_xtest(session)
        if wm in WINDOW_MANAGERS:
            _start_window_manager(session, wm)
        yield session
    finally:
        session.close()
        if server is not None:
            server.send_signal(signal.SIGTERM)
            try:
                server.wait(5)
            except subprocess.TimeoutExpired:
                server.kill()
        shutil.rmtree(runtime, ignore_errors=True)
