"""Why the program could not start, as the learner reads it on standard error:
one line of its own when there is no display at all (none named, an empty
name, no server where it points, a host that does not resolve), and Qt's own messages, which name the plugin and
list the available ones, when Qt fails for another reason. Either way the
status is 1 and no core is dumped.

Usage: test_display_reasons.py PROGRAM"""

import os
import resource
import subprocess
import sys
import tempfile

from xharness import desktop

PROGRAM = os.path.abspath(sys.argv[1])
NO_DISPLAY = "no graphical display could be opened"
QT_REASONS = ('qt.qpa.plugin: Could not find the Qt platform plugin "nosuchplugin"',
              "Available platform plugins are: ", "xcb")


def unlimited_cores():
    resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))


def free_display():
    return ":%d" % next(n for n in range(250, 400) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))


def main():
    failures = []
    with desktop(window_manager=False) as desk:
        # (what, DISPLAY or None for unset, QT_QPA_PLATFORM or None, Qt's reasons expected)
        cases = [
            ("no DISPLAY at all", None, None, False),
            ("DISPLAY empty", "", None, False),
            ("an unresolvable host", "no-such-host.invalid:0", None, False),
            ("DISPLAY pointing to nothing", free_display(), None, False),
            ("X named, DISPLAY pointing to nothing", free_display(), "xcb", False),
            ("a missing plugin, with a display", desk.display, "nosuchplugin", True),
            ("a missing plugin, without a display", None, "nosuchplugin", True),
        ]
        for what, display, platform, qt_reasons in cases:
            env = {k: v for k, v in desk.env.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
            if display is not None:
                env["DISPLAY"] = display
            if platform is not None:
                env["QT_QPA_PLATFORM"] = platform
            cwd = tempfile.mkdtemp(prefix="drill-reasons-")
            result = subprocess.run([PROGRAM], env=env, cwd=cwd, capture_output=True, text=True,
                                    timeout=30, preexec_fn=unlimited_cores)
            lines = result.stderr.splitlines()
            if qt_reasons:
                said = all(reason in result.stderr for reason in QT_REASONS) and NO_DISPLAY not in result.stderr
            else:
                said = len(lines) == 1 and NO_DISPLAY in lines[0]
            ok = said and result.returncode == 1 and not result.stdout and not os.listdir(cwd)
            print(("ok: " if ok else "FAIL: ") + f"{what}: status {result.returncode}, said {result.stderr!r}")
            if not ok:
                failures.append(what)
    if failures:
        sys.exit(f"failed: {', '.join(failures)}")


if __name__ == "__main__":
    main()
