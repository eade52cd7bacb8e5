"""Texts stay readable on each colour of the main window, under a GTK
desktop's own settings daemon publishing each theme: the problem, both
counts, the radio captions and the credit line keep the desktop's text
colour except where it would all but vanish on the window's colour (below
3:1) and black reads better, and the radio circles and the focus frame stay
visible there. Colours and contrasts are read from the pixels the program
painted; under the light themes every text is drawn in the palette's own
text colour, as before.

Usage: test_readable_text.py PROGRAM LOOK_REPORT_BINARY DESKTOP   (xfce, mate or gnome)
"""

import json
import subprocess
import sys
from collections import Counter

from answerbox import CAPTION, CLIENT_HEIGHT
from settingsdaemon import THEMES, themed_desktop
from xharness import Failures, wait_for

PROGRAM, REPORT, DESKTOP = sys.argv[1:4]
CLIENT_WIDTH = 499

# Texts on the window's own colour, as laid out in the client area under the
# menu bar (x, y, width, height), wide enough for the longest text.
TEXTS = {
    "problem": (144, 56, 220, 65),
    "total": (120, 288, 200, 24),
    "correct": (64, 312, 240, 24),
    "multiplication": (394, 48, 95, 25),
    "division": (394, 72, 95, 33),
    "credit": (328, 336, 171, 17),
}
CIRCLES = {"multiplication": (376, 48, 18, 25), "division": (376, 72, 18, 33)}
# The colours of the Properties window, each at the right end of its button.
COLOURS = (("grey", (132, 48)), ("blue", (132, 64)), ("yellow", (132, 80)))
BLUE, YELLOW = (0, 0, 255), (255, 255, 0)
# Below this a text counts as lost on its surface (WCAG 2, large text).
LEAST = 3.0

failures = Failures()
check = failures.check


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = colour
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(first, second):
    a, b = sorted((luminance(first), luminance(second)))
    return (b + 0.05) / (a + 0.05)


def rgb(name):
    return tuple(int(name[i:i + 2], 16) for i in (1, 3, 5))


def hex_of(colour):
    return "#%02x%02x%02x" % colour


def expected_text(desktop_text, surface):
    """The rule as the learner should see it, worked out here on its own."""
    kept = contrast(desktop_text, surface)
    if kept >= LEAST or contrast((0, 0, 0), surface) <= kept:
        return desktop_text
    return (0, 0, 0)


def near(colour, wanted):
    """The same colour, or nearly: the thinnest strokes of small text never
    reach their full colour."""
    return max(abs(a - b) for a, b in zip(colour, wanted)) <= 8


def pixels(shot, box):
    x, y, w, h = box
    return [shot.pixel(x + i, y + j) for j in range(h) for i in range(w)]


def surface_and_ink(found):
    """The most common colour of an area, and the colour farthest from it in contrast."""
    surface = Counter(found).most_common(1)[0][0]
    ink = max(found, key=lambda colour: contrast(colour, surface))
    return surface, ink


def desktop_palette(desk):
    """The palette a bare Qt window gets on this desktop."""
    process = desk.start(REPORT, "bare", stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    process.stdin.write("report\n")
    process.stdin.flush()
    palette = json.loads(process.stdout.readline())["palette"]["active"]
    process.stdin.close()
    process.wait(10)
    return palette


def blend_of(colour, surface, ink):
    """True where colour lies between surface and ink, as text smoothing puts it."""
    spans = [(s, i) for s, i in zip(surface, ink) if s != i]
    if not spans:
        return colour == surface
    shares = [(c - s) / (i - s) for c, (s, i) in zip(colour, zip(surface, ink)) if s != i]
    equal = all(c == s for c, s, i in zip(colour, surface, ink) if s == i)
    return equal and all(-0.02 <= t <= 1.02 for t in shares) and max(shares) - min(shares) <= 0.06


def run_theme(theme, rows):
    with themed_desktop(DESKTOP, theme) as (desk, _):
        palette = desktop_palette(desk)
        desktop_text, grey = rgb(palette["WindowText"]), rgb(palette["Button"])
        program = desk.start(PROGRAM)
        window = desk.find_window(CAPTION, 20)
        desk.activate(window, "the main window")

        def on_window(box):
            # The layout grows with a denser screen (as MATE's daemon sets
            # it): places and sizes by the width the window has.
            x, y, width, height = desk.client_geometry(window)
            scale = width / CLIENT_WIDTH
            bx, by, bw, bh = (round(v * scale) for v in box)
            return (x + bx, y + height - round(CLIENT_HEIGHT * scale) + by, bw, bh)

        desk.run("xdotool", "key", "--delay", "60", "F10", "Down", "Return")
        properties = desk.find_window("^Свойства$", 10)
        light = contrast(desktop_text, (255, 255, 255)) < contrast(desktop_text, (0, 0, 0))
        for colour, (bx, by) in COLOURS:
            surface_expected = {"grey": grey, "blue": BLUE, "yellow": YELLOW}[colour]
            px, py, _, _ = desk.client_geometry(properties)
            desk.activate(properties, "the Properties window")
            desk.run("xdotool", "mousemove", "--sync", str(px + bx), str(py + by), "click", "1")
            spot = on_window((300, 20, 1, 1))
            wait_for(lambda: desk.grab(spot).pixel(*spot[:2]) == surface_expected, 10,
                     what=f"the main window turning {colour}")
            desk.activate(window, "the main window")
            shot = desk.drawn(window)
            wanted = expected_text(desktop_text, surface_expected)
            for name, box in TEXTS.items():
                found = pixels(shot, on_window(box))
                surface, ink = surface_and_ink(found)
                ratio = contrast(ink, surface)
                rows.append((theme, colour, name, hex_of(ink), hex_of(surface), ratio))
                case = f"{DESKTOP}/{theme}/{colour}/{name}"
                check(surface == surface_expected, f"{case}: surface {hex_of(surface)}, expected"
                      f" {hex_of(surface_expected)}")
                check(near(ink, wanted), f"{case}: text {hex_of(ink)}, expected {hex_of(wanted)}"
                      f" (the desktop's {hex_of(desktop_text)})")
                check(ratio >= LEAST or near(ink, desktop_text),
                      f"{case}: text {hex_of(ink)} on {hex_of(surface)} only {ratio:.2f}:1")
                if not light:
                    # Where the desktop's text is dark, it is drawn as the
                    # palette has it: every text pixel a blend of it and
                    # the surface.
                    strays = [c for c in set(found) if not blend_of(c, surface, desktop_text)]
                    check(not strays, f"{case}: pixels off the text's own colour: {strays[:5]}")
            for name, box in CIRCLES.items():
                surface, ink = surface_and_ink(pixels(shot, on_window(box)))
                ratio = contrast(ink, surface)
                rows.append((theme, colour, f"{name} circle", hex_of(ink), hex_of(surface), ratio))
                # Where the texts would have vanished, the circles must not.
                if colour == "yellow" and light:
                    check(ratio >= LEAST, f"{DESKTOP}/{theme}/{colour}: the {name} circle"
                          f" {hex_of(ink)} on {hex_of(surface)} only {ratio:.2f}:1")
        # The focus frame around the checked radio caption, on yellow.
        caption = on_window(TEXTS["multiplication"])
        unfocused = pixels(desk.drawn(window), caption)
        desk.run("xdotool", "key", "--delay", "40", "Tab", "Tab")
        focused = wait_for(lambda: (p := pixels(desk.drawn(window), caption)) != unfocused and p, 10,
                           what="the focus frame around 'Умножение'")
        surface = Counter(unfocused).most_common(1)[0][0]
        # The frame where it lies on the surface, not over the caption's strokes.
        frame = [after for before, after in zip(unfocused, focused) if before == surface != after]
        strongest = max(frame, key=lambda c: contrast(c, surface))
        ratio = contrast(strongest, surface)
        rows.append((theme, "yellow", "focus frame", hex_of(strongest), hex_of(surface), ratio))
        desk.end_program(program, window)
        return ratio


def main():
    rows = []
    frames = {theme: run_theme(theme, rows) for theme in THEMES}
    # The style's focus frame on yellow is as plain under every theme as
    # under the light one the window was designed on.
    for theme, ratio in frames.items():
        check(ratio >= frames["Adwaita"] - 0.05, f"{DESKTOP}/{theme}: the focus frame on yellow"
              f" {ratio:.2f}:1, under Adwaita {frames['Adwaita']:.2f}:1")
    print(f"{'theme':<20} {'colour':<7} {'what':<22} {'text':<8} {'surface':<8} contrast")
    for theme, colour, name, ink, surface, ratio in rows:
        print(f"{theme:<20} {colour:<7} {name:<22} {ink:<8} {surface:<8} {ratio:5.2f}:1")
    failures.exit_if_any()


if __name__ == "__main__":
    main()
