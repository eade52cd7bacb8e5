"""The program's keyboard focus follows the X server's: runs the Qt Test
binary of it on a private X server with a window manager.

Usage: test_server_focus.py TEST_BINARY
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
