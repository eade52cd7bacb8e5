"""The Debian package: build it with CPack and check it, or install and remove it.

  check_deb.py build   [--cpack EXE] --cpack-config FILE --out DIR --package NAME --version VER
                       [--needs-file PATH]... [--qtpaths EXE
                       [--needs-qt-plugin TYPE/FILE]... [--needs-qt-translation FILE]...]
                       [--needs-font FAMILY]...
      Builds the .deb into DIR, checks its version and that Depends names the
      package of every file the program opens at run time (what no tool can
      see), and runs lintian on it: an error tag fails.

  check_deb.py install --out DIR --package NAME
      Installs the .deb from DIR with dpkg and removes it again. Needs root;
      exits 77 (skipped) otherwise.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys

SKIP = 77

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
    print(run("dpkg-deb", "--info", deb).stdout)
    version = run("dpkg-deb", "--field", deb, "Version").stdout.strip()
    if version != args.version:
        fail(f"Version: {version!r}, expected {args.version!r}")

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
    depends = depends_names(run("dpkg-deb", "--field", deb, "Depends").stdout)
    for path, what in needed.items():
        owner = owner_of(path)
        if owner is None:
            fail(f"no installed package holds the {what} ({path})")
        elif owner not in depends:
            fail(f"Depends lacks {owner}, which holds the {what} ({path})")
        else:
            print(f"Depends has {owner}: the {what}")

    # lintian: an error tag fails, everything else is reported.
    result = run("lintian", "--fail-on", "error", "--info", "--display-info", "--pedantic",
                 "--tag-display-limit", "0", deb, check=False)
    print(f"$ lintian {os.path.basename(deb)}\n{(result.stdout + result.stderr).strip() or '(no output)'}")
    if result.returncode != 0:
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
    finally:
        removal = run("dpkg", "--remove", args.package, check=False)
        print(removal.stdout + removal.stderr)

    if removal.returncode != 0:
        fail(f"dpkg --remove exit status {removal.returncode}")
    status = installed_status(args.package)
    if "installed" in status.split():
        fail(f"after dpkg --remove the status is {status!r}")

    if failures:
        return 1
    print(f"ok: {os.path.basename(deb)} installed and removed")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=("build", "install"))
    parser.add_argument("--out", required=True)
    parser.add_argument("--package", required=True)
    parser.add_argument("--cpack", default="cpack")
    parser.add_argument("--cpack-config")
    parser.add_argument("--version")
    parser.add_argument("--needs-file", action="append", default=[])
    parser.add_argument("--qtpaths")
    parser.add_argument("--needs-qt-plugin", action="append", default=[])
    parser.add_argument("--needs-qt-translation", action="append", default=[])
    parser.add_argument("--needs-font", action="append", default=[])
    args = parser.parse_args()
    if args.mode == "build":
        for name in ("cpack_config", "version"):
            if not getattr(args, name):
                parser.error(f"build needs --{name.replace('_', '-')}")
        if (args.needs_qt_plugin or args.needs_qt_translation) and not args.qtpaths:
            parser.error("--needs-qt-plugin and --needs-qt-translation need --qtpaths")
        return build(args)
    return install(args)


if __name__ == "__main__":
    sys.exit(main())
