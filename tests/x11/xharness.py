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
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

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


def wait_for(predicate, timeout=10.0, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError(f"timed out waiting for {what}")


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
        self._children = []
        self._work = tempfile.mkdtemp(prefix="drill-x11-")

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

    def find_window(self, name, timeout=10.0):
        def search():
            result = self.run("xdotool", "search", "--onlyvisible", "--name", name, check=False)
            ids = result.stdout.split()
            return ids[0] if ids else None

        return wait_for(search, timeout, what=f"window {name!r}")

    def xwininfo(self, window):
        return parse_xwininfo(self.run("xwininfo", "-id", window).stdout)

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window manager's frame; zeros when none is reported."""
        extents = self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS", check=False).stdout
        if "=" not in extents:
            return (0, 0, 0, 0)
        return tuple(int(v) for v in extents.split("=")[1].split(","))

    def client_geometry(self, window):
        """The client window's (x, y, width, height) on the screen, menu bar included."""
        values = self.xwininfo(window)
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def frame_geometry(self, window):
        """Outer frame (x, y, width, height) of a client window, as the WM placed it."""
        x, y, width, height = self.client_geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def net_wm_state(self, window):
        return self.run("xprop", "-id", window, "_NET_WM_STATE", check=False).stdout

    def active_window(self):
        return self.run("xdotool", "getactivewindow", check=False).stdout.strip()

    def pixel(self, shot, x, y):
        """The (r, g, b) of one pixel of a screenshot."""
        out = self.run("/usr/bin/convert", shot, "-crop", f"1x1+{x}+{y}", "-format",
                       "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]", "info:").stdout
        return tuple(int(v) for v in out.split(","))

    def crop(self, shot, box, name=None):
        """The screen area box=(x, y, w, h) of a screenshot, as a file of its own."""
        x, y, w, h = box
        out = os.path.join(self._work, name or f"{os.path.basename(shot)}-{x}-{y}-{w}x{h}.png")
        self.run("/usr/bin/convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", out)
        return out

    def differing_pixels(self, shot_a, shot_b, box):
        """How many pixels of the screen area box=(x, y, w, h) differ between two screenshots."""
        a = self.crop(shot_a, box, "a-" + os.path.basename(shot_a))
        b = self.crop(shot_b, box, "b-" + os.path.basename(shot_b))
        metric = self.run("/usr/bin/compare", "-metric", "AE", a, b, "null:", check=False)
        return int(float(metric.stderr.split()[0]))

    def same_area(self, shot_a, shot_b, box):
        return self.differing_pixels(shot_a, shot_b, box) == 0

    def visible(self, name):
        result = self.run("xdotool", "search", "--onlyvisible", "--name", name, check=False)
        return result.returncode == 0

    def end_program(self, program, window):
        """Alt+F4 on the main window; the program must end with status 0."""
        self.run("xdotool", "windowactivate", "--sync", window, check=False)
        wait_for(lambda: self.active_window() == window, 5, what="main window active before Alt+F4")
        self.run("xdotool", "key", "alt+F4")
        status = program.wait(10)
        assert status == 0, f"exit status {status}"

    def screenshot(self, path=None):
        path = path or os.path.join(self._work, f"shot-{time.monotonic_ns()}.png")
        self.run("/usr/bin/import", "-window", "root", path)
        return path

    def work_file(self, name):
        return os.path.join(self._work, name)

    def close(self):
        for process in reversed(self._children):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self._work, ignore_errors=True)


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


def _start_window_manager(session, name):
    command, extra = WINDOW_MANAGERS[name]
    if shutil.which(command[0]) is None:
        raise RuntimeError(f"{command[0]} is missing; run scripts/install-deps.sh test")
    env = dict(session.env)
    env.update(extra)
    session.start(*command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: _wm_running(session), 20, what=name)
    # Settle: some window managers take over the root window's properties
    # before they handle their first client.
    time.sleep(0.5)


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
