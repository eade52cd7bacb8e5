"""Unpacks the built .deb into a staging tree and checks what no packaging tool knows.

The tree must hold exactly the program, its desktop entry, an icon of every
size the project draws, the AppStream metadata, the screenshot, the manual
page and the documents; and the metadata, the changelog and the manual page
must all carry the project's version. Validating the entry and the metadata
is the validators' job, the rest lintian's.
"""

import argparse
import glob
import gzip
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--debs", required=True, help="the folder the package was built into")
    parser.add_argument("--package", required=True)
    parser.add_argument("--stage", required=True)
    parser.add_argument("--id", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--docdir", required=True, help="relative to the prefix")
    parser.add_argument("--icon-source", required=True, help="the project's hicolor folder")
    args = parser.parse_args()
    failures = []

    # Every bitmap size the project draws is installed; which ones there are
    # comes from the source tree, not from the install rules under test.
    sizes = [name for name in os.listdir(args.icon_source)
             if re.fullmatch(r"(\d+)x\1", name) and os.path.isfile(os.path.join(args.icon_source, name, "apps", "drill.png"))]
    if "48x48" not in sizes:
        failures.append(f"{args.icon_source} has no 48x48 icon, the size desktops fall back to")

    app_id = args.id
    shutil.rmtree(args.stage, ignore_errors=True)
    # The package's /usr, so that "appstreamcli validate-tree" sees the
    # layout it expects.
    debs = glob.glob(os.path.join(args.debs, f"{args.package}_*.deb"))
    if len(debs) != 1:
        print(f"FAIL: expected one {args.package} .deb in {args.debs}, found {debs}")
        return 1
    subprocess.run(["dpkg-deb", "--extract", debs[0], args.stage], check=True)
    prefix = os.path.join(args.stage, "usr")

    metainfo = f"share/metainfo/{app_id}.metainfo.xml"
    manpage = "share/man/man1/multiplication-drill.1.gz"
    # A native package: the changelog is the program's own, changelog.gz.
    changelog = f"{args.docdir}/changelog.gz"
    expected = {
        "bin/multiplication-drill",
        f"share/applications/{app_id}.desktop",
        metainfo,
        f"share/{app_id}/screenshots/main-window.png",
        manpage,
        f"share/icons/hicolor/scalable/apps/{app_id}.svg",
        *(f"share/icons/hicolor/{size}/apps/{app_id}.png" for size in sizes),
        *(f"{args.docdir}/{name}" for name in ("README.md.gz", "copyright")),
        changelog,
    }
    # Everything the package holds, also outside /usr.
    present = {os.path.relpath(os.path.join(directory, name), prefix)
               for directory, _, files in os.walk(args.stage) for name in files}
    failures += [f"not installed: {path}" for path in sorted(expected - present)]
    failures += [f"installed but not expected: {path}" for path in sorted(present - expected)]

    if not failures:
        def unpacked(relative):
            with gzip.open(os.path.join(prefix, relative), "rt", encoding="utf-8") as text:
                return text.read()

        release = ET.parse(os.path.join(prefix, metainfo)).getroot().find("releases/release")
        if release is None or release.get("version") != args.version:
            failures.append(f"the newest release in the metainfo is not {args.version}")
        newest = unpacked(changelog).partition("\n")[0]
        if not newest.startswith(f"multiplication-drill ({args.version}) "):
            failures.append(f"the newest changelog entry is not for {args.version}: {newest!r}")
        if f"multiplication-drill {args.version}" not in unpacked(manpage):
            failures.append(f"the manual page does not carry the version {args.version}")

    for message in failures:
        print(f"FAIL: {message}")
    if failures:
        return 1
    print(f"ok: the package holds exactly {len(expected)} files, all of version {args.version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
