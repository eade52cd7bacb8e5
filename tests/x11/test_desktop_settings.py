"""The desktop's settings on a GTK-based desktop: runs the Qt Test binary of
the desktop settings on a private X server with openbox, where the test plays
the desktop's settings manager itself.

Usage: test_desktop_settings.py TEST_BINARY
"""

import os
import sys

from xharness import desktop

BINARY = os.path.abspath(sys.argv[1])


def main():
    with desktop() as desk:
        for name in ("QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                     "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"):
            desk.env.pop(name, None)
        result = desk.run(BINARY, check=False, timeout=120)
        print(result.stdout)
        print(result.stderr, file=sys.stderr)
        return result.returncode


if __name__ == "__main__":
    sys.exit(main())
