"""Faults of the program's surroundings, on a real X server: the X server dies
under it, it is sent SIGTERM, and Qt's JPEG plugin is missing when the About
window is asked for. (No display at all: test_display_reasons.py.)

Usage: test_surroundings.py PROGRAM
"""

import os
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
    server_killed()
    terminated()
    missing_jpeg_plugin()
    failures.exit_if_any()


if __name__ == "__main__":
    main()
