#!/usr/bin/python3
"""Takes the screenshot the AppStream metadata shows: the main window, with the
window manager's frame, on a private X server with openbox.

Usage: scripts/make-screenshot.py [PROGRAM [OUTPUT]]
  PROGRAM  the built program (default: build/quiz/multiplication-drill)
  OUTPUT   where the PNG goes (default: packaging/screenshots/main-window.png)

After taking a new screenshot, set the width and height of the <image> in
packaging/org.drillteam.MultiplicationDrill.metainfo.xml to the size this
script prints.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "x11"))

from xharness import desktop, wait_for  # noqa: E402

CAPTION = "Тренажер таблицы умножния"


def png_size(path):
    """The PNG's width and height, as file(1) reads them from its header."""
    found = subprocess.run(["file", "-b", path], capture_output=True, text=True, check=True).stdout
    match = re.match(r"PNG image data, (\d+) x (\d+),", found)
    if match is None:
        raise RuntimeError(f"{path} is not a PNG: {found.strip()}")
    return int(match.group(1)), int(match.group(2))


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "quiz", "multiplication-drill")
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "packaging", "screenshots", "main-window.png")
    if not os.access(program, os.X_OK):
        sys.exit(f"{program} is not built; build the project first (cmake --build --preset default)")
    if shutil.which("import") is None:
        sys.exit("ImageMagick's import is missing; run scripts/install-deps.sh test")

    work = tempfile.mkdtemp(prefix="drill-screenshot-")
    try:
        with desktop() as desk:
            desk.start(program)
            window = desk.find_window(CAPTION)
            desk.run("xdotool", "windowactivate", "--sync", window)
            wait_for(lambda: desk.xdotool("getactivewindow") == window, 5, what="activation")
            # Keep the pointer off the buttons so that none is drawn hovered.
            desk.run("xdotool", "mousemove", "--sync", "0", "0")

            def shoot(number):
                path = os.path.join(work, f"shot-{number}.png")
                # -frame takes the window manager's frame around the client window too.
                desk.run("/usr/bin/import", "-window", window, "-frame", path)
                return path

            # The window has finished painting when two shots in a row are identical.
            shots = [shoot(0)]

            def settled():
                shots.append(shoot(len(shots)))
                metric = desk.run("/usr/bin/compare", "-metric", "AE", shots[-2], shots[-1], "null:", check=False)
                return metric.stderr.split() and float(metric.stderr.split()[0]) == 0

            wait_for(settled, 10, interval=0.2, what="the window to finish painting")
            _, _, frame_width, frame_height = desk.frame_geometry(window)
            width, height = png_size(shots[-1])
            if (width, height) != (frame_width, frame_height):
                raise RuntimeError(
                    f"the screenshot is {width}x{height}, the window's frame {frame_width}x{frame_height}"
                )
            os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
            # Strip the time stamps so that an unchanged window gives an unchanged file.
            subprocess.run(
                ["/usr/bin/convert", shots[-1], "-strip", "-define", "png:exclude-chunks=date,time", output],
                check=True,
            )
    finally:
        shutil.rmtree(work, ignore_errors=True)
    width, height = png_size(output)
    print(f"{output}: {width}x{height}")


if __name__ == "__main__":
    main()
