"""A dense screen with Qt's own scaling turned off (QT_ENABLE_HIGHDPI_SCALING=0,
`Xft.dpi: 144`): the windows are still rescaled as their layouts say, the text
by the screen's pixels per inch over 96 and the places and sizes with the
text's height, so the main window's client size and a caption's text grow
about 1.5 times on the screen; at 96 pixels per inch nothing changes.

Usage: test_density_unscaled.py PROGRAM"""

import sys

from xharness import desktop, wait_for

PROGRAM = sys.argv[1]
MAIN = "Тренажер таблицы умножния"
DESIGNED_CLIENT = (499, 363)  # without the menu bar
# Bands of the client area (x, y, width, height) that hold one caption's
# text each: "Правильных ответов: 0" (Label1, 64..275 by 312..336) and the
# problem (Label2, from 144,56, 65 high), whose digits and "?" are equally
# high whatever the problem.
LABEL1_BAND = (0, 310, 320, 36)
LABEL2_BAND = (140, 50, 230, 75)
# Text is drawn in whole pixels: the window's 11-pixel text at 1.5 times
# rounds by up to half a pixel, 4.5 %, and the window with it.
TOLERANCE = 0.05

# Label1's text is 19 pixels high at 96 dpi: too few for its growth to be
# read to a few per cent; the problem's 56-pixel text shows it.
SAME_AT_96 = {"client width", "client height", "Label1's text width", "Label1's text height"}
GROWS = {"client width", "client height", "Label1's text width", "the problem's text height"}

# name: (Xft.dpi or None, Qt's scaling on)
RUNS = {
    "96 dpi, Qt scaling": (None, True),
    "96 dpi, no Qt scaling": (None, False),
    "144 dpi, no Qt scaling": (144, False),
}


def text_box(desk, window, scale, band):
    """(width, height) of the text drawn in a band of the client area."""
    x, y, width, height = desk.client_geometry(window)
    top = y + height - round(DESIGNED_CLIENT[1] * scale)  # the client area below the menu bar
    bx, by, bw, bh = (round(v * scale) for v in band)
    return desk.grab((x + bx, top + by, bw, bh)).content_size(fuzz=0.2)


def measure(name):
    dpi, qt_scaling = RUNS[name]
    resources = f"Xft.dpi: {dpi}\n" if dpi else None
    with desktop(width=2560, height=1600, window_manager="openbox", xresources=resources) as desk:
        env = dict(desk.env)
        if not qt_scaling:
            env["QT_ENABLE_HIGHDPI_SCALING"] = "0"
        program = desk.start_program(PROGRAM, env=env)
        window = desk.find_window(MAIN)
        wait_for(lambda: desk.frame_geometry(window)[:2] == (609, 144), 5, what="the designed place")
        client = desk.client_geometry(window)[2:]
        scale = client[0] / DESIGNED_CLIENT[0]
        # Painted once two screenshots in a row show the same text.
        shots = [None]

        def steady():
            shots.append([text_box(desk, window, scale, band) for band in (LABEL1_BAND, LABEL2_BAND)])
            return shots[-1] if shots[-1] == shots[-2] and min(b[1] for b in shots[-1]) > 1 else None

        label1, label2 = wait_for(steady, 10, what="the captions' text drawn")
        desk.end_program(program, window)
        desk.assert_quiet(program)
    print(f"{name}: client {client}, Label1's text {label1}, the problem's {label2}")
    return {"client width": client[0], "client height": client[1],
            "Label1's text width": label1[0], "Label1's text height": label1[1],
            "the problem's text height": label2[1]}


def main():
    reference, unscaled, dense = (measure(name) for name in RUNS)
    failures = []
    for what in reference:
        # The problem is drawn at random: its round digits may stand a pixel
        # taller than the others.
        if what in SAME_AT_96 and unscaled[what] != reference[what]:
            failures.append(f"at 96 dpi without Qt's scaling, {what} {unscaled[what]}, not {reference[what]}")
        if what not in GROWS:
            continue
        ratio = dense[what] / reference[what]
        print(f"{what}: x{ratio:.3f}")
        if abs(ratio - 1.5) > 1.5 * TOLERANCE:
            failures.append(f"at 144 dpi without Qt's scaling, {what} grew x{ratio:.3f}, not about x1.5")
    if reference["client width"] != DESIGNED_CLIENT[0]:
        failures.append(f"client width {reference['client width']} at 96 dpi")
    if failures:
        sys.exit("\n".join(failures))
    print("ok")


if __name__ == "__main__":
    main()
