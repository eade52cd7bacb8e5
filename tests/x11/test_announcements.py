"""What the program tells a screen reader, and that telling it leaves the main
window's pixels alone.

Runs the Qt Test binary of the announcements twice on a private X server with
openbox (the offscreen platform has no accessibility bridge): once with nobody
listening, once with an accessibility bus that is switched on. Each run draws
the main window after the same steps; the pictures must be alike to the pixel.

Usage: test_announcements.py TEST_BINARY
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

from xharness import desktop

BINARY = os.path.abspath(sys.argv[1])
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
COLOURS = ("grey", "blue", "yellow")


def run(desk, *functions):
    result = desk.run(BINARY, *functions, check=False, timeout=120)
    print(result.stdout)
    print(result.stderr, file=sys.stderr)
    return result.returncode == 0


def main():
    if not os.access(BUS_LAUNCHER, os.X_OK):
        raise RuntimeError(f"{BUS_LAUNCHER} is missing; run scripts/install-deps.sh test")
    shots = tempfile.mkdtemp(prefix="drill-heard-")
    try:
        with desktop() as desk:
            desk.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
            desk.env["DRILL_SHOTS"] = shots
            ok = run(desk, "nothingIsBuiltWhileNoOneListens", "drawnAlikeHeardOrNot")

            launcher = desk.start(BUS_LAUNCHER, "--launch-immediately", start_new_session=True,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                desk.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
                ok = run(desk, "eachStepIsSaid", "secondaryWindowsSayWhatTheyShowOnOpening",
                         "drawnAlikeHeardOrNot") and ok
            finally:
                try:
                    os.killpg(launcher.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass

            for colour in COLOURS:
                unheard, heard = (os.path.join(shots, f"{colour}-{k}.png") for k in ("unheard", "heard"))
                if not (os.path.exists(unheard) and os.path.exists(heard)):
                    print(f"FAIL: no pair of pictures for {colour}")
                    ok = False
                    continue
                diff = desk.run("/usr/bin/compare", "-metric", "AE", unheard, heard, "null:", check=False)
                if diff.returncode != 0:
                    print(f"FAIL: {colour}: {diff.stderr.strip()} pixels differ with a screen reader listening")
                    ok = False
                else:
                    print(f"ok: {colour}: the same pixels, heard or not")
        return 0 if ok else 1
    finally:
        shutil.rmtree(shots, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
