"""The Debian package: build it with CPack and check it, or install and remove it.

  check_deb.py build   [--cpack EXE] --cpack-config FILE --out DIR --package NAME --version VER
                       --changelog FILE [--needs-file PATH]... [--qtpaths EXE
                       [--needs-qt-plugin TYPE/FILE]... [--needs-qt-translation FILE]...]
                       [--needs-font FAMILY]...
      Builds the .deb into DIR, runs lintian on it (any E: line fails), and
      checks its control fields, its changelog and that Depends names the
      package of every file the program opens at run time.

  check_deb.py install --out DIR --package NAME --id APP_ID
      Installs the .deb from DIR with dpkg, checks the installed files and the
      desktop entry's command, removes the package and checks the files are
      gone. Needs root; exits 77 (skipped) otherwise.
"""

import argparse
import configparser
import glob
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
SYSTEM_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}")


def run(*command, check=True):
    result = subprocess.run(list(command), capture_output=True, text=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
    if check and result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result


def the_deb(out):
    debs = glob.glob(os.path.join(out, "*.deb"))
    if len(debs) != 1:
        raise RuntimeError(f"expected one .deb in {out}, found {debs}")
    return debs[0]


def deb_files(deb):
    """Regular files and links in the package, as absolute paths."""
    listing = run("dpkg-deb", "--contents", deb).stdout
    paths = []
    for line in listing.splitlines():
        fields = line.split(None, 5)
        if len(fields) < 6 or fields[0].startswith("d"):
            continue
        path = fields[5].split(" -> ")[0]
        paths.append(path[1:] if path.startswith("./") else path)
    return ["/" + p.lstrip("/") for p in paths]


def depends_names(depends):
    names = set()
    for relation in depends.split(","):
        for alternative in relation.split("|"):
            name = re.split(r"[\s(:\[]", alternative.strip(), maxsplit=1)[0]
            if name:
                names.add(name)
    return names


def owner_of(path):
    result = run("dpkg-query", "--search", path, check=False)
    if result.returncode != 0:
        return None
    # "libqt6gui6:amd64: /usr/lib/..."; diversions print extra lines.
    for line in result.stdout.splitlines():
        if not line.startswith("diversion "):
            return line.split(":")[0].split(",")[0].strip()
    return None


def build(args):
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    result = run(args.cpack, "-G", "DEB", "--config", args.cpack_config, "-B", args.out, check=False)
    print(result.stdout + result.stderr)
    if result.returncode != 0:
        fail(f"cpack exit status {result.returncode}")
        return 1
    deb = the_deb(args.out)
    arch = run("dpkg", "--print-architecture").stdout.strip()
    expected_name = f"{args.package}_{args.version}_{arch}.deb"
    if os.path.basename(deb) != expected_name:
        fail(f"the package file is {os.path.basename(deb)}, not {expected_name}")
    print(run("dpkg-deb", "--info", deb).stdout)

    fields = {}
    for name in ("Package", "Version", "Architecture", "Section", "Maintainer", "Depends", "Description"):
        fields[name] = run("dpkg-deb", "--field", deb, name).stdout.strip()
    for name, wanted in (("Package", args.package), ("Version", args.version), ("Architecture", arch), ("Section", "education")):
        if fields[name] != wanted:
            fail(f"{name}: {fields[name]!r}, expected {wanted!r}")
    if len(fields["Description"].splitlines()) < 2:
        fail("the Description has no long description")

    # What the program opens by name at run time, and which package holds it here.
    needed = {path: f"file {path}" for path in args.needs_file}
    if args.needs_qt_plugin:
        plugins = run(args.qtpaths, "--query", "QT_INSTALL_PLUGINS").stdout.strip()
        for name in args.needs_qt_plugin:
            needed[os.path.join(plugins, name)] = f"Qt plugin {name}"
    if args.needs_qt_translation:
        translations = run(args.qtpaths, "--query", "QT_INSTALL_TRANSLATIONS").stdout.strip()
        for name in args.needs_qt_translation:
            needed[os.path.join(translations, name)] = f"Qt translation {name}"
    for family in args.needs_font:
        found = run("fc-match", "--format=%{family}\n%{file}", family).stdout.splitlines()
        if not found or family not in found[0].split(","):
            fail(f"the font {family!r} is not installed here (fc-match gives {found[:1]}); run scripts/install-deps.sh")
            continue
        needed[found[1]] = f"font {family}"
    depends = depends_names(fields["Depends"])
    for path, what in needed.items():
        owner = owner_of(path)
        if owner is None:
            fail(f"no installed package holds the {what} ({path})")
        elif owner not in depends:
            fail(f"Depends lacks {owner}, which holds the {what} ({path})")
        else:
            print(f"Depends has {owner}: the {what}")

    # The changelog's newest entry is this very version.
    unpacked = tempfile.mkdtemp(prefix="drill-deb-")
    try:
        run("dpkg-deb", "--extract", deb, unpacked)
        changelog = os.path.join(unpacked, "usr/share/doc", args.package, "changelog.Debian.gz")
        with gzip.open(changelog, "rt", encoding="utf-8") as text:
            first = text.readline()
        if not first.startswith(f"{args.package} ({args.version}) "):
            fail(f"the package's changelog starts {first.strip()!r}, not version {args.version}")
        with open(args.changelog, encoding="utf-8") as source:
            if source.readline() != first:
                fail("the packaged changelog is not packaging/debian/changelog")
    finally:
        shutil.rmtree(unpacked, ignore_errors=True)

    # lintian: errors fail, everything else is reported.
    result = run("lintian", "--info", "--display-info", "--pedantic", "--tag-display-limit", "0", deb, check=False)
    report = (result.stdout + result.stderr).strip()
    print(f"$ lintian {os.path.basename(deb)}\n{report or '(no output)'}")
    errors = [line for line in report.splitlines() if line.startswith("E:")]
    for line in errors:
        fail(f"lintian: {line}")
    if result.returncode != 0 and not errors:
        fail(f"lintian exit status {result.returncode}")

    if failures:
        return 1
    print(f"ok: {os.path.basename(deb)} built, Depends complete, lintian shows no error")
    return 0


def installed_status(package):
    result = run("dpkg-query", "--show", "--showformat=${Status}", package, check=False)
    return result.stdout.strip() if result.returncode == 0 else "not-installed"


def install(args):
    if os.geteuid() != 0:
        print("skipped: installing a package needs root")
        return SKIP
    if shutil.which("dpkg") is None:
        print("skipped: no dpkg on this system")
        return SKIP
    deb = the_deb(args.out)
    status = installed_status(args.package)
    if "installed" in status.split() or "config-files" in status.split():
        print(f"skipped: {args.package} is already on this system ({status}); remove it with dpkg -r {args.package}")
        return SKIP
    files = deb_files(deb)
    in_the_way = [path for path in files if os.path.lexists(path)]
    if in_the_way:
        print(f"skipped: files the package holds are already here: {in_the_way[:5]}")
        return SKIP

    result = run("dpkg", "--install", deb, check=False)
    print(result.stdout + result.stderr)
    try:
        if result.returncode != 0:
            if "lock" in result.stderr and "locked" in result.stderr:
                print("skipped: another program holds the dpkg lock")
                return SKIP
            fail(f"dpkg --install exit status {result.returncode}")
            return 1
        if installed_status(args.package) != "install ok installed":
            fail(f"after dpkg --install the status is {installed_status(args.package)!r}")
        for path in files:
            if not os.path.lexists(path):
                fail(f"not installed: {path}")
        program = "/usr/bin/multiplication-drill"
        if not (os.path.isfile(program) and os.access(program, os.X_OK)):
            fail(f"{program} is not an executable file")
        missing_libraries = [line.strip() for line in run("ldd", program, check=False).stdout.splitlines() if "not found" in line]
        if missing_libraries:
            fail(f"the installed program lacks libraries: {missing_libraries}")

        entry_path = f"/usr/share/applications/{args.id}.desktop"
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        with open(entry_path, encoding="utf-8") as entry:
            parser.read_file(entry)
        command = parser["Desktop Entry"]["Exec"].split()[0]
        resolved = shutil.which(command, path=SYSTEM_PATH)
        if resolved is None:
            fail(f"the desktop entry's command {command!r} is not on the system PATH")
        elif owner_of(os.path.realpath(resolved)) != args.package:
            fail(f"the desktop entry's command {command!r} is {resolved}, which the package does not hold")
        else:
            print(f"the desktop entry's command {command!r} is {resolved}, from {args.package}")
    finally:
        removal = run("dpkg", "--remove", args.package, check=False)
        print(removal.stdout + removal.stderr)

    if removal.returncode != 0:
        fail(f"dpkg --remove exit status {removal.returncode}")
    status = installed_status(args.package)
    if "installed" in status.split():
        fail(f"after dpkg --remove the status is {status!r}")
    for path in files:
        if os.path.lexists(path):
            fail(f"left behind after dpkg --remove: {path}")

    if failures:
        return 1
    print(f"ok: {os.path.basename(deb)} installed {len(files)} files, the menu command resolves, removal left nothing")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=("build", "install"))
    parser.add_argument("--out", required=True)
    parser.add_argument("--package", required=True)
    parser.add_argument("--cpack", default="cpack")
    parser.add_argument("--cpack-config")
    parser.add_argument("--version")
    parser.add_argument("--changelog")
    parser.add_argument("--id")
    parser.add_argument("--needs-file", action="append", default=[])
    parser.add_argument("--qtpaths")
    parser.add_argument("--needs-qt-plugin", action="append", default=[])
    parser.add_argument("--needs-qt-translation", action="append", default=[])
    parser.add_argument("--needs-font", action="append", default=[])
    args = parser.parse_args()
    if args.mode == "build":
        for name in ("cpack_config", "version", "changelog"):
            if not getattr(args, name):
                parser.error(f"build needs --{name.replace('_', '-')}")
        if (args.needs_qt_plugin or args.needs_qt_translation) and not args.qtpaths:
            parser.error("--needs-qt-plugin and --needs-qt-translation need --qtpaths")
        return build(args)
    if not args.id:
        parser.error("install needs --id")
    return install(args)


if __name__ == "__main__":
    sys.exit(main())
