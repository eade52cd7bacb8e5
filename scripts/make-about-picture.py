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
then reads both back, checks them and prints what it found.

Python 3 standard library only. Runs two programs:
  rsvg-convert          Debian package librsvg2-bin
  magick or convert     Debian package imagemagick
and installs those packages with apt-get when they are missing (through sudo
when not run as root). The generated files are committed, so building the
program does not run this.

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


def apt_install(package):
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    print(f"installing the Debian package {package}", file=sys.stderr)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends", package],
                   check=True, env=env)


def is_imagemagick(program):
    """True when PROGRAM is ImageMagick's (not GraphicsMagick's or another stand-in)."""
    try:
        out = subprocess.run([program, "-version"], capture_output=True, text=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return False
    return out.returncode == 0 and "ImageMagick" in out.stdout


def find_tools():
    if shutil.which("rsvg-convert") is None:
        apt_install("librsvg2-bin")
    for attempt in range(2):
        for name in ("magick", "convert"):
            program = shutil.which(name)
            if program and is_imagemagick(program):
                return shutil.which("rsvg-convert"), program
        if attempt == 0:
            apt_install("imagemagick")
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


def parse_jpeg(data):
    """Walks the JPEG's markers; returns a dict of what its frame header says."""
    if data[:2] != b"\xff\xd8":
        raise CheckError("the stream does not start with SOI FFD8")
    if data[-2:] != b"\xff\xd9":
        raise CheckError("the stream does not end with EOI FFD9")
    pos = 2
    markers = []
    frame = None
    while True:
        if pos + 4 > len(data) or data[pos] != 0xFF:
            raise CheckError(f"no marker at offset {pos}")
        while data[pos + 1] == 0xFF:  # fill bytes
            pos += 1
        marker = data[pos + 1]
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        segment = data[pos + 4:pos + 2 + length]
        markers.append(marker)
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            if frame is not None:
                raise CheckError("more than one frame header")
            precision, height, width, count = struct.unpack(">BHHB", segment[:6])
            components = [tuple(segment[6 + 3 * i:9 + 3 * i]) for i in range(count)]
            frame = dict(marker=marker, precision=precision, width=width, height=height,
                         components=components)
        pos += 2 + length
        if marker == 0xDA:  # start of scan: entropy-coded data runs to the next marker
            break
    # Past the scan only restart markers and stuffed zeros may follow FF before EOI.
    scan = pos
    while True:
        pos = data.index(b"\xff", pos)
        nxt = data[pos + 1]
        if nxt == 0x00 or 0xD0 <= nxt <= 0xD7 or nxt == 0xFF:
            pos += 1 if nxt == 0xFF else 2
            continue
        if nxt == 0xD9 and pos + 2 == len(data):
            break
        raise CheckError(f"marker FF{nxt:02X} after the scan (only one scan is wanted)")
    if frame is None:
        raise CheckError("no frame header")
    frame["markers"] = markers
    frame["scan_bytes"] = pos - scan
    return frame


def check(jpeg, record):
    frame = parse_jpeg(jpeg)
    if frame["marker"] != 0xC0:
        raise CheckError(f"frame is FF{frame['marker']:02X}, not baseline SOF0 FFC0")
    if (frame["width"], frame["height"]) != (WIDTH, HEIGHT):
        raise CheckError(f"size {frame['width']}x{frame['height']}, wanted {WIDTH}x{HEIGHT}")
    if frame["precision"] != 8:
        raise CheckError(f"precision {frame['precision']}, wanted 8")
    if len(frame["components"]) != 3:
        raise CheckError(f"{len(frame['components'])} components, wanted 3")
    for cid, sampling, _ in frame["components"]:
        if sampling != 0x11:
            raise CheckError(f"component {cid} sampled 0x{sampling:02X}, wanted 0x11")
    if 0xC2 in frame["markers"]:
        raise CheckError("progressive frame")

    n = record[0]
    name = record[1:1 + n]
    (length,) = struct.unpack("<I", record[1 + n:5 + n])
    stream = record[5 + n:]
    if n != len(CLASS_NAME) or name != CLASS_NAME:
        raise CheckError(f"class name {name!r} (length {n}), wanted {CLASS_NAME!r}")
    if length != len(jpeg) or stream != jpeg:
        raise CheckError("the record's stream is not the JPEG file")
    if len(record) != 1 + n + 4 + length:
        raise CheckError(f"record is {len(record)} bytes, wanted {1 + n + 4 + length}")
    return frame, n, length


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
        frame, n, length = check(jpeg, record)
    except CheckError as e:
        raise SystemExit(f"check failed: {e}")

    rel = lambda p: os.path.relpath(p, ROOT)
    comps = ", ".join(f"id {c} sampling 0x{s:02X} table {t}" for c, s, t in frame["components"])
    print(f"{rel(JPEG)}: {len(jpeg)} bytes")
    print("  starts with FFD8 (SOI), ends with FFD9 (EOI)")
    print("  markers: " + " ".join(f"FF{m:02X}" for m in frame["markers"]) + " ... FFD9")
    print(f"  frame FF{frame['marker']:02X} (SOF0, baseline sequential), one scan")
    print(f"  {frame['width']}x{frame['height']}, precision {frame['precision']}, "
          f"{len(frame['components'])} components: {comps}")
    print(f"{rel(RECORD)}: {len(record)} bytes = 1 + {n} + 4 + {length}")
    print(f"  class name length {n}, name {CLASS_NAME.decode('ascii')}, "
          f"stream length L = {length} (little-endian {record[1 + n:5 + n].hex(' ')})")
    print("  the stream is byte for byte the JPEG file")


if __name__ == "__main__":
    main()
