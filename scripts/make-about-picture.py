#!/usr/bin/env python3
"""Renders the About window's emblem and packs it as a picture record.

Reads  resources/about/emblem.svg (174 by 199 units) and writes
  resources/about/emblem.jpg      baseline JPEG, 174x199, 8-bit YCbCr, no chroma
                                  subsampling (every component 1x1), quality 90
  resources/about/Image1.picture  the record the About window loads:
      byte 0          length N of the decoder class name (here 10)
      bytes 1..N      the class name "TJPEGImage", ASCII, no terminator
      next 4 bytes    length L of the JPEG stream, unsigned 32-bit little-endian
      next L bytes    the JPEG file itself, FFD8 ... FFD9
then reads both back, checks them (the JPEG through ImageMagick) and prints
what it found.

Python 3 standard library only. Runs two programs:
  rsvg-convert          Debian package librsvg2-bin
  magick or convert     Debian package imagemagick
which scripts/install-deps.sh artwork installs when they are missing. The
generated files are committed, so building the program does not run this.

Usage: scripts/make-about-picture.py
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 174, 199
QUALITY = 90
CLASS_NAME = b"TJPEGImage"

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ABOUT = os.path.join(ROOT, "resources", "about")
SVG = os.path.join(ABOUT, "emblem.svg")
JPEG = os.path.join(ABOUT, "emblem.jpg")
RECORD = os.path.join(ABOUT, "Image1.picture")


class CheckError(Exception):
    pass


def is_imagemagick(program):
    """True when PROGRAM is ImageMagick's (not GraphicsMagick's or another stand-in)."""
    try:
        out = subprocess.run([program, "-version"], capture_output=True, text=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return False
    return out.returncode == 0 and "ImageMagick" in out.stdout


def find_tools():
    subprocess.run([os.path.join(ROOT, "scripts", "install-deps.sh"), "artwork"], check=True)
    for name in ("magick", "convert"):
        program = shutil.which(name)
        if program and is_imagemagick(program):
            return shutil.which("rsvg-convert"), program
    raise SystemExit("ImageMagick's magick or convert is needed (Debian package imagemagick)")


def render(rsvg, magick, tmp):
    png = os.path.join(tmp, "emblem.png")
    subprocess.run([rsvg, "--width", str(WIDTH), "--height", str(HEIGHT), "--format", "png",
                    "--output", png, SVG], check=True)
    # Opaque colour picture; baseline (not progressive); all components sampled 1x1;
    # no metadata, so that the same source gives the same bytes.
    subprocess.run([magick, png,
                    "-background", "white", "-alpha", "remove", "-alpha", "off",
                    "-colorspace", "sRGB", "-type", "TrueColor", "-depth", "8",
                    "-strip", "-interlace", "none", "-sampling-factor", "1x1,1x1,1x1",
                    "-quality", str(QUALITY), "jpeg:" + JPEG], check=True)


def describe_jpeg(magick):
    """What ImageMagick reads from the JPEG's headers."""
    out = subprocess.run([magick, JPEG, "-format",
                          "%m %w %h %z %[type] %[interlace] %[jpeg:sampling-factor]", "info:"],
                         capture_output=True, text=True, check=True).stdout.split()
    return dict(format=out[0], width=int(out[1]), height=int(out[2]), depth=int(out[3]),
                type=out[4], interlace=out[5], sampling=out[6])


def check(jpeg, record, magick):
    found = describe_jpeg(magick)
    wanted = dict(format="JPEG", width=WIDTH, height=HEIGHT, depth=8, type="TrueColor",
                  interlace="None", sampling="1x1,1x1,1x1")
    if found != wanted:
        raise CheckError(f"the JPEG is {found}, wanted {wanted}")

    n = record[0]
    name = record[1:1 + n]
    (length,) = struct.unpack("<I", record[1 + n:5 + n])
    stream = record[5 + n:]
    if n != len(CLASS_NAME) or name != CLASS_NAME:
        raise CheckError(f"class name {name!r} (length {n}), wanted {CLASS_NAME!r}")
    if length != len(jpeg) or stream != jpeg:
        raise CheckError("the record's stream is not the JPEG file")
    return found, n, length


def main():
    if not os.path.isfile(SVG):
        raise SystemExit(f"missing source: {SVG}")
    rsvg, magick = find_tools()
    with tempfile.TemporaryDirectory() as tmp:
        render(rsvg, magick, tmp)

    with open(JPEG, "rb") as f:
        jpeg = f.read()
    record = bytes([len(CLASS_NAME)]) + CLASS_NAME + struct.pack("<I", len(jpeg)) + jpeg
    with open(RECORD, "wb") as f:
        f.write(record)

    with open(JPEG, "rb") as f:
        jpeg = f.read()
    with open(RECORD, "rb") as f:
        record = f.read()
    try:
        found, n, length = check(jpeg, record, magick)
    except CheckError as e:
        raise SystemExit(f"check failed: {e}")

    rel = lambda p: os.path.relpath(p, ROOT)
    print(f"{rel(JPEG)}: {len(jpeg)} bytes, {found['width']}x{found['height']} {found['type']}, "
          f"{found['depth']}-bit, sampling {found['sampling']}, interlace {found['interlace']}")
    print(f"{rel(RECORD)}: {len(record)} bytes = 1 + {n} + 4 + {length}, "
          f"class name {CLASS_NAME.decode('ascii')}; the stream is byte for byte the JPEG file")


if __name__ == "__main__":
    main()
