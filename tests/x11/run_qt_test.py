"""Runs a Qt Test binary of the window rules that needs a real X server on a
private one with a window manager (tst_serverfocus, tst_fixedsizeonx).

Usage: run_qt_test.py TEST_BINARY
"""

import os
import sys

from xharness import desktop

BINARY = os.path.abspath(sys.argv[1])


def main():
    with desktop() as desk:
        result = desk.run(BINARY, check=False, timeout=120)
        print(result.stdout)
        print(result.stderr, file=sys.stderr)
        return result.returncode


if __name__ == "__main__":
    sys.exit(main())
