"""Headless Wayland sessions as Debian's desktops start them, for tests.

`session(compositor)` starts GNOME's compositor (mutter) or Plasma's
(kwin_wayland) headless on a 1280x1024 virtual screen, with Xwayland, a
session bus and a private runtime folder, and yields an xharness.Desktop on
the session's X server (through Xwayland) with `input`, the compositor's own
input: mutter's RemoteDesktop interface, kwin's fake-input protocol (through
the `fakeinput` client built with the tests, named by DRILL_FAKE_INPUT).
XTest reaches the X windows but never the compositor: its frames, its keys
(Alt+F4) and its window management see only input sent this way.

Each compositor runs a holder as its session's program: the holder writes
the session's environment to a file and waits for the test's end of a fifo
to close, which ends the session also when the test itself is killed.
"""

import contextlib
import faulthandler
import json
import os
import shutil
import subprocess
import tempfile

import dbus

from xharness import Desktop, wait_for

# As xharness does, for CTest's longer limit of the Wayland tests.
faulthandler.dump_traceback_later(240 - 10, exit=False)

COMPOSITORS = ("mutter", "kwin")
WIDTH, HEIGHT = 1280, 1024

# evdev codes (linux/input-event-codes.h), as both compositors take them.
BTN_LEFT = 0x110
KEY = {"Escape": 1, "1": 2, "2": 3, "3": 4, "4": 5, "5": 6, "6": 7, "7": 8, "8": 9, "9": 10, "0": 11,
       "Tab": 15, "Return": 28, "Control": 29, "a": 30, "Shift": 42, "Alt": 56, "space": 57, "F4": 62,
       "F10": 68}


class RemoteDesktopInput:
    """mutter's org.gnome.Mutter.RemoteDesktop on the session bus. Without a
    screen-cast stream it takes only relative pointer motion, so the pointer
    is first pushed into the screen's top-left corner and then moved by
    differences from where it was sent."""

    def __init__(self, bus_address):
        self._bus = dbus.bus.BusConnection(bus_address)
        desktop = self._bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
        path = dbus.Interface(desktop, "org.gnome.Mutter.RemoteDesktop").CreateSession()
        self._session = dbus.Interface(self._bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                                       "org.gnome.Mutter.RemoteDesktop.Session")
        self._session.Start()
        self._session.NotifyPointerMotionRelative(-4.0 * WIDTH, -4.0 * HEIGHT)
        self._at = (0, 0)
        # mutter drops the first key after the start: a harmless one.
        self.key(KEY["Shift"], True)
        self.key(KEY["Shift"], False)

    def move(self, x, y):
        dx, dy = x - self._at[0], y - self._at[1]
        self._session.NotifyPointerMotionRelative(float(dx), float(dy))
        self._at = (x, y)

    def button(self, code, pressed):
        self._session.NotifyPointerButton(code, pressed)

    def key(self, code, pressed):
        self._session.NotifyKeyboardKeycode(code, pressed)

    def close(self):
        with contextlib.suppress(dbus.DBusException):
            self._session.Stop()
        self._bus.close()


class FakeInput:
    """kwin's org_kde_kwin_fake_input, through the fakeinput client: each
    request returns once kwin has taken it."""

    def __init__(self, env):
        client = os.environ.get("DRILL_FAKE_INPUT")
        if not client or not os.access(client, os.X_OK):
            raise RuntimeError("DRILL_FAKE_INPUT names no fakeinput client; run the test through CTest")
        self._process = subprocess.Popen([client], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         text=True, bufsize=1)

    def _send(self, request):
        self._process.stdin.write(request + "\n")
        self._process.stdin.flush()
        answer = self._process.stdout.readline().strip()
        if answer != "ok":
            raise AssertionError(f"fakeinput refused {request!r}: {answer!r}, status {self._process.poll()}")

    def move(self, x, y):
        self._send(f"move {x} {y}")

    def button(self, code, pressed):
        self._send(f"button {code} {int(pressed)}")

    def key(self, code, pressed):
        self._send(f"key {code} {int(pressed)}")

    def close(self):
        if self._process.poll() is None:
            self._process.stdin.close()
            try:
                self._process.wait(5)
            except subprocess.TimeoutExpired:
                self._process.kill()


class Input:
    """A learner's mouse and keyboard, as the compositor sees them."""

    def __init__(self, device):
        self.device = device

    def move(self, x, y):
        self.device.move(int(x), int(y))

    def press(self, x=None, y=None):
        if x is not None:
            self.move(x, y)
        self.device.button(BTN_LEFT, True)

    def release(self):
        self.device.button(BTN_LEFT, False)

    def click(self, x, y):
        self.press(x, y)
        self.release()

    def tap(self, *names):
        """One key, or a combination ("Alt", "F4"): pressed in order, released backwards."""
        for name in names:
            self.device.key(KEY[name], True)
        for name in reversed(names):
            self.device.key(KEY[name], False)

    def type(self, text):
        for name in text:
            self.tap(name)

    def close(self):
        self.device.close()


class KwinScripts:
    """Reads what kwin knows of its windows, through a script loaded over
    D-Bus whose print() lands in kwin's log."""

    def __init__(self, bus_address, log, work):
        self._bus = dbus.bus.BusConnection(bus_address)
        self._log, self._work, self._count = log, work, 0

    def evaluate(self, expression):
        """The value of a JavaScript expression in kwin's scripting, as JSON."""
        self._count += 1
        marker = f"drill-answer-{self._count}:"
        path = os.path.join(self._work, f"query{self._count}.js")
        with open(path, "w", encoding="utf-8") as script:
            script.write(f'try {{ print("{marker}" + JSON.stringify({expression})); }}\n'
                         f'catch (e) {{ print("{marker}" + JSON.stringify({{error: String(e)}})); }}\n')
        scripting = dbus.Interface(self._bus.get_object("org.kde.KWin", "/Scripting"), "org.kde.kwin.Scripting")
        scripting.loadScript(path, f"drill-query-{self._count}", signature="ss")
        scripting.start()  # runs the scripts loaded and not yet running

        def answered():
            with open(self._log, encoding="utf-8", errors="replace") as text:
                for line in text:
                    if marker in line:
                        return line.split(marker, 1)[1].strip()
            return None

        try:
            answer = json.loads(wait_for(answered, 15, what=f"kwin's answer to {expression!r}"))
        finally:
            scripting.unloadScript(f"drill-query-{self._count}")
        if isinstance(answer, dict) and "error" in answer:
            raise AssertionError(f"kwin's script failed: {answer['error']}; {expression}")
        return answer

    def windows(self, resource_name="multiplication-drill"):
        """The program's windows as kwin has them, by caption."""
        found = self.evaluate(
            "workspace.clientList().filter(function (c) { return c.resourceName == '" + resource_name
            + "'; }).map(function (c) { return {caption: c.caption, x: c.frameGeometry.x, "
            "y: c.frameGeometry.y, width: c.frameGeometry.width, height: c.frameGeometry.height, "
            "clientWidth: c.bufferGeometry.width, clientHeight: c.bufferGeometry.height, "
            "minimized: c.minimized, skipTaskbar: c.skipTaskbar, transient: c.transient, "
            "transientFor: c.transientFor ? c.transientFor.caption : '', active: c.active, "
            "stacking: c.stackingOrder}; })")
        return {entry["caption"]: entry for entry in found}

    def set_minimized(self, caption, minimized, resource_name="multiplication-drill"):
        """Minimises or restores a window as kwin's own minimise does, and
        returns what kwin has then made of each of the program's windows
        (caption: minimised), read in the same run of kwin's event loop."""
        return self.evaluate(
            "(function () { var ours = workspace.clientList().filter(function (c) { return c.resourceName == '"
            + resource_name + "' && c.caption != ''; }); ours.forEach(function (c) { if (c.caption == "
            + json.dumps(caption) + ") c.minimized = " + ("true" if minimized else "false")
            + "; }); var states = {}; ours.forEach(function (c) { states[c.caption] = c.minimized; }); "
            "return states; })()")

    def close(self):
        self._bus.close()


def _kwin_binary(work):
    """kwin_wayland, or as root a copy of it without the file capability
    Debian gives it (cap_sys_resource), which a container refuses to root;
    the copy keeps the name, by which kwin finds its platform plugin."""
    binary = shutil.which("kwin_wayland")
    if binary is None:
        raise RuntimeError("kwin_wayland is missing; run scripts/install-deps.sh test")
    if os.geteuid() != 0:
        return binary
    folder = os.path.join(work, "kwin")
    os.makedirs(folder)
    copy = os.path.join(folder, "kwin_wayland")
    shutil.copyfile(binary, copy)  # contents only: no capability comes along
    os.chmod(copy, 0o755)
    return copy


def _read_environment(path):
    env = {}
    with open(path, "rb") as data:
        for entry in data.read().split(b"\0"):
            if b"=" in entry:
                key, value = entry.split(b"=", 1)
                env[key.decode()] = value.decode(errors="replace")
    return env


@contextlib.contextmanager
def session(compositor):
    if compositor not in COMPOSITORS:
        raise RuntimeError(f"unknown compositor {compositor!r}; one of {', '.join(COMPOSITORS)}")
    for tool in ("dbus-run-session", "Xwayland", "xdotool", "xwininfo", "xprop"):
        if shutil.which(tool) is None:
            raise RuntimeError(f"{tool} is missing; run scripts/install-deps.sh test")
    runtime = tempfile.mkdtemp(prefix="drill-wayland-")
    os.chmod(runtime, 0o700)
    work = tempfile.mkdtemp(prefix="drill-wayland-work-")
    hold, envfile, log = (os.path.join(runtime, name) for name in ("hold", "session.env", "compositor.log"))
    os.mkfifo(hold, 0o600)
    # Opened for reading and writing, so that it never blocks; the holder
    # reads until the last writer, this test, has closed it.
    holding = os.open(hold, os.O_RDWR)
    holder = f"env -0 > {envfile}.new && mv {envfile}.new {envfile} && read _ < {hold}"
    socket = f"drill-{compositor}-{os.getpid()}"
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                 "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "DRILL_WM"):
        env.pop(name, None)
    env.update(XDG_RUNTIME_DIR=runtime, LANG=env.get("LANG", "C.UTF-8"))
    if compositor == "mutter":
        command = ["dbus-run-session", "--", "mutter", "--wayland", "--headless",
                   f"--virtual-monitor={WIDTH}x{HEIGHT}", f"--wayland-display={socket}", "--",
                   "sh", "-c", holder]
        env.update(XDG_CURRENT_DESKTOP="GNOME")
    else:
        command = ["dbus-run-session", "--", _kwin_binary(work), "--virtual", "--xwayland",
                   "--width", str(WIDTH), "--height", str(HEIGHT), "--socket", socket,
                   "--exit-with-session", f"sh -c '{holder}'"]
        env.update(XDG_CURRENT_DESKTOP="KDE", KWIN_WAYLAND_NO_PERMISSION_CHECKS="1",
                   QT_LOGGING_RULES="kwin_scripting.debug=true", KWIN_COMPOSE="Q")
    with open(log, "w", encoding="utf-8") as output:
        compositor_process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=output,
                                              stderr=subprocess.STDOUT, start_new_session=True)
    desk = None
    device = None
    scripts = None
    try:
        def started():
            if compositor_process.poll() is not None:
                with open(log, encoding="utf-8", errors="replace") as text:
                    raise RuntimeError(f"{compositor} ended at start-up ({compositor_process.returncode}):\n"
                                       + text.read()[-3000:])
            return os.path.exists(envfile)

        wait_for(started, 60, what=f"{compositor}'s session")
        session_env = _read_environment(envfile)
        for name in ("QT_QPA_PLATFORM", "QT_LOGGING_RULES", "KWIN_WAYLAND_NO_PERMISSION_CHECKS"):
            session_env.pop(name, None)
        session_env["XDG_SESSION_TYPE"] = "wayland"
        # Read by the sanitizer build's leak checker only.
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan-suppressions.txt")
        session_env["LSAN_OPTIONS"] = ":".join(
            filter(None, [os.environ.get("LSAN_OPTIONS", ""), f"suppressions={suppressions}", "print_suppressions=0"]))
        # The harness's own X connection (python-xlib) reads the cookie's
        # file from this process's environment.
        if session_env.get("XAUTHORITY"):
            os.environ["XAUTHORITY"] = session_env["XAUTHORITY"]
        desk = Desktop(session_env["DISPLAY"], session_env, compositor)
        if compositor == "mutter":
            device = RemoteDesktopInput(session_env["DBUS_SESSION_BUS_ADDRESS"])
        else:
            device = FakeInput(session_env)
            scripts = KwinScripts(session_env["DBUS_SESSION_BUS_ADDRESS"], log, work)
        desk.input = Input(device)
        desk.kwin = scripts
        desk.log = log
        yield desk
    finally:
        for part in (scripts, device, desk):
            if part is not None:
                with contextlib.suppress(Exception):
                    part.close()
        os.close(holding)
        try:
            compositor_process.wait(20)
        except subprocess.TimeoutExpired:
            os.killpg(compositor_process.pid, 9)
            compositor_process.wait(5)
        shutil.rmtree(runtime, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)
