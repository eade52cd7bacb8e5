"""The accessibility bus on a private desktop, and the program as a test
finds it there through pyatspi (Debian's python3-pyatspi, hence
/usr/bin/python3)."""

import contextlib
import os
import signal
import subprocess

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


@contextlib.contextmanager
def accessibility_bus(desk):
    """The accessibility bus on the desktop's private session bus, for the
    programs the desktop starts and for this process's pyatspi. Qt's bridge
    is on from the start, where it would wait for a screen reader to switch
    the bus on."""
    if not os.access(BUS_LAUNCHER, os.X_OK):
        raise RuntimeError(f"{BUS_LAUNCHER} is missing; run scripts/install-deps.sh test")
    bus = desk.env.get("DBUS_SESSION_BUS_ADDRESS", "")
    if not bus.startswith("unix:"):
        raise RuntimeError("the desktop brought no session bus; run scripts/install-deps.sh test")
    # pyatspi finds the accessibility bus through the session bus, and the
    # launcher also announces it on the X root window.
    os.environ["DISPLAY"] = desk.display
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    desk.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    launcher = desk.start(BUS_LAUNCHER, "--launch-immediately", start_new_session=True,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        yield
    finally:
        # The launcher's bus daemon and the registry share its process group.
        try:
            os.killpg(launcher.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass


def walk(accessible):
    """The accessible and everything below it."""
    yield accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def applications(pid):
    """The process's applications on the bus: Qt's, and on a GTK desktop
    also GTK's, which holds no window."""
    import pyatspi
    from gi.repository import GLib

    registry = pyatspi.Registry.getDesktop(0)
    found = []
    for index in range(registry.childCount):
        try:
            app = registry.getChildAtIndex(index)
            if app is not None and app.get_process_id() == pid:
                found.append(app)
        except GLib.Error:
            pass  # an application that left the bus while it was read
    return found


def windows(pid):
    """The windows of the process's applications, as they stand."""
    from gi.repository import GLib

    found = []
    for app in applications(pid):
        try:
            found.extend(window for window in app if window is not None)
        except GLib.Error:
            pass  # an application that left the bus while it was read
    return found


def window_named(pid, name):
    """The process's window called name, from whichever of its applications
    holds it; None while there is none."""
    return next((window for window in windows(pid) if window.name == name), None)
