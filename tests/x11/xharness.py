"""A private X server with a window manager, for tests that need a real desktop.

Starts Xvfb on a free display number and openbox on it, and ends both (and
anything the test started) when the block is left.
"""

import contextlib
import os
import shutil
import signal
import subprocess
import tempfile
import time


def _free_display():
    for number in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(
            f"/tmp/.X{number}-lock"
        ):
            return number
    raise RuntimeError("no free X display number")


def wait_for(predicate, timeout=10.0, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError(f"timed out waiting for {what}")


class Desktop:
    def __init__(self, display, env):
        self.display = display
        self.env = env
        self._children = []

    def run(self, *args, check=True, **kwargs):
        return subprocess.run(
            list(args), env=self.env, check=check, capture_output=True, text=True, **kwargs
        )

    def start(self, *args, **kwargs):
        kwargs.setdefault("env", self.env)
        process = subprocess.Popen(list(args), **kwargs)
        self._children.append(process)
        return process

    def xdotool(self, *args):
        return self.run("xdotool", *args).stdout.strip()

    def find_window(self, name, timeout=10.0):
        def search():
            result = self.run("xdotool", "search", "--onlyvisible", "--name", name, check=False)
            ids = result.stdout.split()
            return ids[0] if ids else None

        return wait_for(search, timeout, what=f"window {name!r}")

    def frame_geometry(self, window):
        """Outer frame (x, y, width, height) of a client window, as the WM placed it."""
        info = self.run("xwininfo", "-id", window).stdout
        values = {}
        for line in info.splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
                if line.startswith(key + ":"):
                    values[key] = int(line.split(":")[1])
        extents = self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS").stdout
        left, right, top, bottom = (0, 0, 0, 0)
        if "=" in extents:
            left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
        return (
            values["Absolute upper-left X"] - left,
            values["Absolute upper-left Y"] - top,
            values["Width"] + left + right,
            values["Height"] + top + bottom,
        )

    def client_geometry(self, window):
        """The client window's (x, y, width, height) on the screen, menu bar included."""
        info = self.run("xwininfo", "-id", window).stdout
        values = dict((k.strip(), v.strip()) for k, v in
                      (line.split(":", 1) for line in info.splitlines() if ":" in line))
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def pixel(self, shot, x, y):
        """The (r, g, b) of one pixel of a screenshot."""
        out = self.run("/usr/bin/convert", shot, "-crop", f"1x1+{x}+{y}", "-format",
                       "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]", "info:").stdout
        return tuple(int(v) for v in out.split(","))

    def visible(self, name):
        result = self.run("xdotool", "search", "--onlyvisible", "--name", name, check=False)
        return result.returncode == 0

    def end_program(self, program, window):
        """Alt+F4 on the main window; the program must end with status 0."""
        self.run("xdotool", "windowactivate", "--sync", window)
        self.run("xdotool", "key", "alt+F4")
        status = program.wait(10)
        assert status == 0, f"exit status {status}"

    def screenshot(self, path):
        self.run("/usr/bin/import", "-window", "root", path)
        return path

    def close(self):
        for process in reversed(self._children):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()


@contextlib.contextmanager
def desktop(width=1280, height=1024, window_manager=True, xresources=None):
    for tool in ("Xvfb", "xdotool", "xwininfo", "xprop"):
        if shutil.which(tool) is None:
            raise RuntimeError(f"{tool} is missing; run scripts/install-deps.sh test")
    number = _free_display()
    runtime = tempfile.mkdtemp(prefix="drill-xdg-")
    os.chmod(runtime, 0o700)
    env = dict(os.environ)
    env.update(
        DISPLAY=f":{number}",
        XDG_RUNTIME_DIR=runtime,
        LANG=env.get("LANG", "C.UTF-8"),
    )
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    server = subprocess.Popen(
        ["Xvfb", f":{number}", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp", "-br"],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    session = Desktop(f":{number}", env)
    try:
        wait_for(lambda: os.path.exists(f"/tmp/.X11-unix/X{number}"), 10, what="Xvfb")
        wait_for(lambda: session.run("xdpyinfo", check=False).returncode == 0, 10, what="X server")
        # A session bus of its own, as a desktop session has; without one
        # libdbus would autolaunch a bus that outlives the test.
        if shutil.which("dbus-daemon"):
            bus = os.path.join(runtime, "bus")
            session.start("dbus-daemon", "--session", "--nofork", "--nopidfile",
                          f"--address=unix:path={bus}",
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(lambda: os.path.exists(bus), 10, what="session bus")
            env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"
        else:
            env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
        if xresources:
            session.run("xrdb", "-merge", input=xresources)
        if window_manager:
            session.start("openbox", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(
                lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)"
                in session.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False).stdout,
                10,
                what="openbox",
            )
        yield session
    finally:
        session.close()
        server.send_signal(signal.SIGTERM)
        try:
            server.wait(5)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(runtime, ignore_errors=True)
