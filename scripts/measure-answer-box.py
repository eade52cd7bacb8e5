#!/usr/bin/env python3
"""Measures the answer box on a private Xvfb with openbox and the minimal font
set of the X tests: the time from a long paste through the clipboard to its
answer being counted and to the next answer, and the program's resident size
over 20,000 answers typed with real key events.

Usage: scripts/measure-answer-box.py PROGRAM [ANSWERS]
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "x11"))

from answerbox import LONG_PASTES, CountLines, minimal_fonts, set_clipboard, start_program  # noqa: E402
from xharness import desktop  # noqa: E402


def resident_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1


def main():
    program_path = sys.argv[1]
    answers = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    work = tempfile.mkdtemp(prefix="drill-measure-")
    with desktop() as desk:
        program, window = start_program(desk, program_path, minimal_fonts(work))
        desk.run("xdotool", "key", "Tab")
        lines = CountLines(desk, window, work)

        # Typed answers, 2 and 6 digits, in batches of 500 keys per xdotool call.
        keys = []
        for i in range(answers):
            keys += list(str(10 + i % 90) if i % 2 else str(100000 + i)) + ["Return"]
        warm_up = len(keys) // 10 // 500 * 500
        for start in range(0, len(keys), 500):
            if start == warm_up:
                time.sleep(1)
                warm_kib = resident_kib(program.pid)
            desk.run("xdotool", "key", "--delay", "0", *keys[start:start + 500])
        time.sleep(2)
        end_kib = resident_kib(program.pid)
        print(f"resident size over {answers} typed answers: {warm_kib} KiB after the first "
              f"{answers // 10}, {end_kib} KiB at the end ({end_kib - warm_kib:+d} KiB)")
        lines.wait_total_changed(30)

        for kind, text in LONG_PASTES.items():
            set_clipboard(desk, text)
            started = time.monotonic()
            desk.run("xdotool", "key", "ctrl+v")
            time.sleep(0.5)  # the window paints the pasted line
            desk.run("xdotool", "key", "Return")
            lines.wait_total_changed(600)
            counted = time.monotonic() - started - 0.5
            started = time.monotonic()
            desk.run("xdotool", "key", "0", "Return")
            lines.wait_total_changed(600)
            print(f"{kind} ({len(text)} characters, {len(text.encode()) // 1024} KiB): "
                  f"pasted answer counted {counted:.2f} s after Enter, the next answer "
                  f"{time.monotonic() - started:.2f} s after its keys, "
                  f"resident {resident_kib(program.pid)} KiB")
        desk.end_program(program, window)


if __name__ == "__main__":
    main()
