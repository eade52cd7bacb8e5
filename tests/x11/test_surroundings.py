"""Faults of the program's surroundings, on a real X server: the X server dies
under it, it is sent SIGTERM, there is no usable display at all, and Qt's JPEG
plugin is missing when the About window is asked for.

Usage: test_surroundings.py PROGRAM
"""

import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

from answerbox import CountLines, start_program
from programcopy import copy_without_jpeg
from xharness import Failures, desktop, wait_for

PROGRAM = os.path.abspath(sys.argv[1])

failures = Failures()
check = failures.check


def unlimited_cores():
    resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))


def no_display():
    # (what, DISPLAY or None for unset)
    cases = [("DISPLAY unset", None), ("DISPLAY empty", ""),
             ("no server on the display", ":%d" % next(n for n in range(250, 400)
                                                       if not os.path.exists(f"/tmp/.X11-unix/X{n}"))),
             ("an unresolvable host", "no-such-host.invalid:0")]
    for what, display in cases:
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
        if display is not None:
            env["DISPLAY"] = display
        cwd = tempfile.mkdtemp(prefix="drill-nodisplay-")
        result = subprocess.run([PROGRAM], env=env, cwd=cwd, capture_output=True, text=True,
                                timeout=30, preexec_fn=unlimited_cores)
        lines = result.stderr.splitlines()
        check(result.returncode == 1 and len(lines) == 1 and "no graphical display" in lines[0]
              and not result.stdout and not os.listdir(cwd),
              f"{what}: status {result.returncode}, said {result.stderr!r}")


def server_killed():
    with desktop() as desk:
        # Qt ends the program with exit(1) from the middle of its work, so the
        # leak checker would count what was still in use; the ordinary exit
        # is leak-checked in the other tests.
        asan = (desk.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        program, _ = start_program(desk, PROGRAM, {"ASAN_OPTIONS": asan})
        os.kill(desk.server_pid, signal.SIGKILL)
        started = time.monotonic()
        try:
            status = program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
            status = "still running after 10 s"
        check(status == 1, f"X server killed: exit status {status} "
              f"after {time.monotonic() - started:.2f} s")


def terminated():
    with desktop() as desk:
        program, _ = start_program(desk, PROGRAM)
        program.send_signal(signal.SIGTERM)
        try:
            status = program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
            status = "still running after 10 s"
        check(status == -signal.SIGTERM, f"SIGTERM: ended with {status}")
        check(not desk.visible("Тренажер таблицы умножния"), "SIGTERM: no window left")


def missing_jpeg_plugin():
    work = tempfile.mkdtemp(prefix="drill-nojpeg-")
    copy = copy_without_jpeg(PROGRAM, work)
    with desktop() as desk:
        program, window = start_program(desk, copy)
        desk.run("xdotool", "key", "--delay", "30", "Tab", *"487362")
        for attempt in ("first", "second"):
            desk.activate(window, "the main window")
            # Tab to "Обнулить" past the checked radio button, and press it.
            desk.run("xdotool", "key", "--delay", "30", "Tab", "Tab", "space")
            box = desk.find_window("^multiplication-drill$", 10)
            print(f"ok: {attempt} request: the error box appeared")
            check(not desk.visible("^О разработчике$"), f"{attempt} request: no About window")
            desk.activate(box, "the error box")
            desk.run("xdotool", "key", "Return")
            wait_for(lambda: not desk.visible("^multiplication-drill$"), 10, what="the box to close")
        # Still counting: a wrong answer from the box, which kept the code.
        desk.activate(window, "the main window")
        lines = CountLines(desk, window, work)
        desk.run("xdotool", "key", "--delay", "30", "ctrl+a", "0", "Return")
        correct_changed, _ = lines.wait_total_changed(10)
        check(not correct_changed, "after the failed requests an answer was counted")
        names = desk.run("xdotool", "search", "--pid", str(program.pid), "--name", ".", check=False)
        titles = {desk.run("xdotool", "getwindowname", w).stdout.strip()
                  for w in names.stdout.split()
                  if desk.run("xwininfo", "-id", w).stdout.find("IsViewable") >= 0}
        check(titles == {"Тренажер таблицы умножния"}, f"windows left on screen: {sorted(titles)}")
        desk.end_program(program, window)


def main():
    no_display()
    server_killed()
    terminated()
    missing_jpeg_plugin()
    failures.exit_if_any()


if __name__ == "__main__":
    main()
