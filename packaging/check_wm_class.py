"""Starts the installed program on a private X server and compares the main
window's WM_CLASS with the desktop entry's StartupWMClass.

Desktops group a window under the menu entry whose StartupWMClass equals the
window's WM_CLASS class; a mismatch shows the program as an unnamed window
with a generic icon in the task bar.
"""

import configparser
import re
import sys

from xharness import desktop

PROGRAM, ENTRY = sys.argv[1], sys.argv[2]
CAPTION = "Тренажер таблицы умножния"


def main():
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    with open(ENTRY, encoding="utf-8") as entry:
        parser.read_file(entry)
    wanted = parser["Desktop Entry"].get("StartupWMClass")
    assert wanted, f"{ENTRY} has no StartupWMClass"

    with desktop() as desk:
        program = desk.start(PROGRAM)
        window = desk.find_window(CAPTION)
        output = desk.run("xprop", "-id", window, "WM_CLASS").stdout.strip()
        print(output)
        match = re.fullmatch(r'WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"', output)
        assert match, f"unexpected WM_CLASS: {output!r}"
        instance, window_class = match.groups()
        assert window_class == wanted, f"WM_CLASS class is {window_class!r}, StartupWMClass={wanted!r}"
        desk.run("xdotool", "windowactivate", "--sync", window)
        desk.run("xdotool", "key", "alt+F4")
        status = program.wait(10)
        assert status == 0, f"exit status {status}"
    print(f"ok: WM_CLASS {instance!r}, {window_class!r} matches StartupWMClass={wanted}")


if __name__ == "__main__":
    main()
