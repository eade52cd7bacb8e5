"""Installs the build into a staging tree and checks what a desktop needs is there.

The tree must hold exactly the program, its desktop entry, an icon of every
size, the AppStream metadata, the screenshot, the manual page and the
documents; the entry, the metadata and the files they name must agree; and
both validators must accept the installed entry and metadata.
"""

import argparse
import configparser
import gzip
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}")


def png_size(path):
    with open(path, "rb") as image:
        header = image.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")


def check_gzip(path):
    """Debian wants -9n: no file name and no time stamp in the header."""
    with open(path, "rb") as packed:
        header = packed.read(10)
    if header[:2] != b"\x1f\x8b":
        fail(f"{path} is not gzip data")
        return None
    flags, mtime = header[3], int.from_bytes(header[4:8], "little")
    if flags & 0x08:
        fail(f"{path} stores the original file name")
    if mtime != 0:
        fail(f"{path} stores a time stamp ({mtime})")
    with gzip.open(path, "rt", encoding="utf-8") as text:
        return text.read()


def read_desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str  # keys are case-sensitive: Name[ru], StartupWMClass
    with open(path, encoding="utf-8") as entry:
        parser.read_file(entry)
    return parser["Desktop Entry"]


def run_validator(*command):
    result = subprocess.run(list(command), capture_output=True, text=True)
    output = (result.stdout + result.stderr).strip()
    print(f"$ {' '.join(command)}\n{output or '(no output)'}")
    return result.returncode, output


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--stage", required=True)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--desktop-file-validate", required=True)
    parser.add_argument("--appstreamcli", required=True)
    parser.add_argument("--id", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--docdir", required=True, help="relative to the prefix")
    parser.add_argument("--icon-source", required=True, help="the project's hicolor folder")
    args = parser.parse_args()

    # Every bitmap size the project draws is installed; which ones there are
    # comes from the source tree, not from the install rules under test.
    sizes = sorted(
        int(name.split("x")[0])
        for name in os.listdir(args.icon_source)
        if re.fullmatch(r"(\d+)x\1", name) and os.path.isfile(os.path.join(args.icon_source, name, "apps", "drill.png"))
    )
    if 48 not in sizes:
        fail(f"{args.icon_source} has no 48x48 icon, the size desktops fall back to")

    app_id = args.id
    shutil.rmtree(args.stage, ignore_errors=True)
    # The tree below the prefix mirrors the package's /usr, so that
    # "appstreamcli validate-tree" sees the layout it expects.
    prefix = os.path.join(args.stage, "usr")
    subprocess.run([args.cmake, "--install", args.build, "--prefix", prefix], check=True)

    def staged(relative):
        return os.path.join(prefix, relative)

    binary = "bin/multiplication-drill"
    desktop_rel = f"share/applications/{app_id}.desktop"
    metainfo_rel = f"share/metainfo/{app_id}.metainfo.xml"
    screenshot_rel = f"share/{app_id}/screenshots/main-window.png"
    manpage_rel = "share/man/man1/multiplication-drill.1.gz"
    icon_rels = {size: f"share/icons/hicolor/{size}x{size}/apps/{app_id}.png" for size in sizes}
    svg_rel = f"share/icons/hicolor/scalable/apps/{app_id}.svg"
    docs = [f"{args.docdir}/{name}" for name in ("README.md", "copyright", "changelog.Debian.gz")]
    overrides_rel = "share/lintian/overrides/multiplication-drill"
    expected = {binary, desktop_rel, metainfo_rel, screenshot_rel, manpage_rel, svg_rel, overrides_rel,
                *icon_rels.values(), *docs}

    present = set()
    for directory, _, files in os.walk(prefix):
        for name in files:
            present.add(os.path.relpath(os.path.join(directory, name), prefix))
    for missing in sorted(expected - present):
        fail(f"not installed: {missing}")
    for extra in sorted(present - expected):
        fail(f"installed but not expected: {extra}")
    if failures:
        return 1

    # The program.
    with open(staged(binary), "rb") as program:
        if program.read(4) != b"\x7fELF":
            fail(f"{binary} is not an ELF executable")
    if not os.access(staged(binary), os.X_OK):
        fail(f"{binary} is not executable")
    # An installed program must not search the build tree, or anywhere else
    # of ours, for libraries.
    dynamic = subprocess.run(["readelf", "--dynamic", staged(binary)], capture_output=True, text=True, check=True)
    for line in dynamic.stdout.splitlines():
        if "(RPATH)" in line or "(RUNPATH)" in line:
            fail(f"{binary} keeps a library search path: {line.strip()}")

    # Icons: each file is a PNG of the size its directory names, and the vector one is SVG.
    for size, relative in icon_rels.items():
        actual = png_size(staged(relative))
        if actual != (size, size):
            fail(f"{relative} is {actual}, not {size}x{size}")
    if ET.parse(staged(svg_rel)).getroot().tag != "{http://www.w3.org/2000/svg}svg":
        fail(f"{svg_rel} is not an SVG image")

    # The desktop entry names the installed program and icon.
    entry = read_desktop_entry(staged(desktop_rel))
    command = entry.get("Exec", "").split()
    if not command or not os.path.isfile(staged(os.path.join("bin", command[0]))):
        fail(f"Exec={entry.get('Exec')!r} is not the installed program")
    if entry.get("Icon") != app_id:
        fail(f"Icon={entry.get('Icon')!r}, the icons are installed as {app_id}")
    for key in ("Name[ru]", "Comment[ru]", "Keywords[ru]"):
        if not entry.get(key):
            fail(f"the desktop entry has no {key}")

    # The metadata names the entry, the program, the version and the screenshot.
    component = ET.parse(staged(metainfo_rel)).getroot()
    if component.findtext("id") != app_id:
        fail(f"metainfo id is {component.findtext('id')!r}")
    launchable = component.findtext("launchable[@type='desktop-id']")
    if launchable != os.path.basename(desktop_rel):
        fail(f"metainfo launches {launchable!r}, the entry is {os.path.basename(desktop_rel)}")
    provided = component.findtext("provides/binary")
    if provided is None or not os.path.isfile(staged(os.path.join("bin", provided))):
        fail(f"metainfo provides the binary {provided!r}, which is not installed")
    release = component.find("releases/release")
    if release is None or release.get("version") != args.version:
        fail(f"the newest release in the metainfo is not {args.version}")
    image = component.find("screenshots/screenshot[@type='default']/image")
    if image is None:
        fail("the metainfo has no default screenshot")
    else:
        declared = (int(image.get("width", 0)), int(image.get("height", 0)))
        actual = png_size(staged(screenshot_rel))
        if declared != actual:
            fail(f"the metainfo declares a {declared} screenshot, the installed one is {actual}")
        if os.path.basename(image.text.strip()) != os.path.basename(screenshot_rel):
            fail(f"the screenshot URL {image.text.strip()} is not the installed {os.path.basename(screenshot_rel)}")

    # The documents.
    changelog = check_gzip(staged(docs[2]))
    if changelog is not None and not changelog.startswith(f"multiplication-drill ({args.version}-"):
        fail(f"the newest changelog entry is not for {args.version}: {changelog.splitlines()[0]!r}")
    manpage = check_gzip(staged(manpage_rel))
    if manpage is not None and f"multiplication-drill {args.version}" not in manpage:
        fail("the manual page does not carry the version")
    with open(staged(docs[1]), encoding="utf-8") as copyright_file:
        if not copyright_file.readline().startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"):
            fail("the copyright file is not in the machine-readable format")

    # The validators, on the installed files.
    status, output = run_validator(args.desktop_file_validate, staged(desktop_rel))
    if status != 0 or output:  # it exits 0 after hints, too
        fail(f"desktop-file-validate exit status {status}, {len(output.splitlines())} line(s) of complaints")
    status, _ = run_validator(args.appstreamcli, "validate", "--no-net", "--strict", "--explain", staged(metainfo_rel))
    if status != 0:
        fail(f"appstreamcli validate exit status {status}")
    status, _ = run_validator(args.appstreamcli, "validate-tree", "--no-net", "--strict", "--explain", args.stage)
    if status != 0:
        fail(f"appstreamcli validate-tree exit status {status}")

    if failures:
        print(f"{len(failures)} problem(s) in the installed tree")
        return 1
    print(f"ok: {len(expected)} files installed under {prefix}, entry and metadata consistent and valid")
    return 0


if __name__ == "__main__":
    sys.exit(main())
