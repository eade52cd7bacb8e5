"""The Debian package: build it from debian/ and check it, install it, or run its package tests.

  check_deb.py build (--source DIR | --same-as DIR) --out DIR --package NAME --version VER [--nocheck]
                     [--recommends PACKAGE]... [--qtpaths EXE [--needs-qt-plugin TYPE/FILE]...
                     [--needs-qt-translation FILE]...] [--needs-font FAMILY]...
      Copies the source tree's files (those git tracks or would track) into
      DIR/NAME and builds the source and binary packages there with
      dpkg-buildpackage, as a distribution's build machine does: with the
      package's own tests, or with the nocheck build profile and option.
      Checks the version, that Depends names the package of every file the
      program opens by name at run time (what no tool can see) and that
      Recommends holds each --recommends, and runs lintian on the source and
      binary packages: any tag, at every level but experimental, fails, and
      so does any override. With --same-as DIR, the source package built
      into DIR is unpacked and built instead, and every .deb must be byte for
      byte the one in DIR (diffoscope shows where they differ).

  check_deb.py install --out DIR --package NAME
      Installs the .deb from DIR with dpkg and removes it again. Needs root;
      exits 77 (skipped) otherwise.

  check_deb.py autopkgtest --out DIR --package NAME
      Runs the package tests (debian/tests/control) against the built
      package with autopkgtest's null runner, on this machine, and removes
      the package again. Needs root; exits 77 (skipped) otherwise.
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


def run(*command, check=True, env=None, cwd=None):
    result = subprocess.run(list(command), capture_output=True, text=True, cwd=cwd,
                            env=dict(env or os.environ, LC_ALL="C.UTF-8"))
    if check and result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result


def the_file(out, pattern):
    found = glob.glob(os.path.join(out, pattern))
    if len(found) != 1:
        raise RuntimeError(f"expected one {pattern} in {out}, found {found}")
    return found[0]


def the_deb(out, package):
    return the_file(out, f"{package}_*.deb")


def relation_names(relations):
    names = set()
    for relation in relations.split(","):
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


def copy_source(source, tree):
    """The files of the source tree that a clone would hold, with any change
    not yet committed: what the developer is about to commit is built."""
    listed = run("git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard", check=False)
    if listed.returncode != 0:
        raise RuntimeError(f"{source} is no git checkout: {listed.stderr.strip()}")
    shutil.rmtree(os.path.dirname(tree), ignore_errors=True)
    os.makedirs(tree)
    for name in listed.stdout.split("\0"):
        path = os.path.join(source, name)
        if name and os.path.lexists(path):
            os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
            shutil.copy2(path, os.path.join(tree, name), follow_symlinks=False)


def unpack_source(first, tree):
    """The source package of the first build, unpacked in another folder, its
    files given the time of now, as a clone made now would have them."""
    shutil.rmtree(os.path.dirname(tree), ignore_errors=True)
    os.makedirs(os.path.dirname(tree))
    run("dpkg-source", "--extract", the_file(first, "*.dsc"), tree)
    for directory, _, files in os.walk(tree):
        for name in files:
            os.utime(os.path.join(directory, name), follow_symlinks=False)


def build_package(args):
    tree = os.path.join(args.out, args.package)
    if args.same_as:
        unpack_source(args.same_as, tree)
    else:
        copy_source(args.source, tree)
    # Nothing of the caller's build settings; the time is the changelog's.
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("DEB_", "DH_")) and k != "SOURCE_DATE_EPOCH"}
    command = ["dpkg-buildpackage", "-us", "-uc", f"-j{len(os.sched_getaffinity(0))}"]
    if args.nocheck:
        command.append("-Pnocheck")
        env["DEB_BUILD_OPTIONS"] = "nocheck"
    print(f"$ {' '.join(command)}   (in {tree})")
    result = subprocess.run(command, cwd=tree, env=dict(env, LC_ALL="C.UTF-8"),
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    log = result.stdout
    # The package's own tests, as dh_auto_test ran them.
    summary = [line for line in log.splitlines() if re.search(r"tests passed|tests failed|Total Test time", line)]
    print("\n".join(summary) if summary else "(no tests ran in the package build)")
    if result.returncode != 0:
        print(log[-20000:])
        fail(f"dpkg-buildpackage exit status {result.returncode}")
        return None
    if args.nocheck and summary:
        fail("the nocheck build ran tests")
    if not args.nocheck and not any("tests passed" in line for line in summary):
        fail("the package build ran no tests")
    return the_file(args.out, f"{args.package}_*.changes")


def check_relations(args, deb):
    print(run("dpkg-deb", "--info", deb).stdout)
    version = run("dpkg-deb", "--field", deb, "Version").stdout.strip()
    if version != args.version:
        fail(f"Version: {version!r}, expected {args.version!r}")

    # What the program opens by name at run time, and which package holds it here.
    needed = {}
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
    depends = relation_names(run("dpkg-deb", "--field", deb, "Depends").stdout)
    for path, what in needed.items():
        owner = owner_of(path)
        if owner is None:
            fail(f"no installed package holds the {what} ({path})")
        elif owner not in depends:
            fail(f"Depends lacks {owner}, which holds the {what} ({path})")
        else:
            print(f"Depends has {owner}: the {what}")
    recommends = relation_names(run("dpkg-deb", "--field", deb, "Recommends").stdout)
    for name in args.recommends:
        if name in recommends:
            print(f"Recommends has {name}")
        else:
            fail(f"Recommends lacks {name}")


def lintian(changes):
    # Every level a distribution looks at; experimental tags are left out,
    # as lintian itself leaves them out unless asked.
    result = run("lintian", "--pedantic", "--display-info", "--show-overrides",
                 "--tag-display-limit", "0", changes, check=False)
    output = "\n".join(line for line in (result.stdout + result.stderr).splitlines()
                       if "running with root privileges is not recommended" not in line)
    print(f"$ lintian --pedantic --display-info {os.path.basename(changes)}\n{output or '(no output)'}")
    tags = [line for line in output.splitlines() if re.match(r"[EWIPXO]: ", line)]
    if tags or result.returncode != 0:
        fail(f"lintian: {len(tags)} tags, exit status {result.returncode}")


def compare(out, other):
    debs = sorted(os.path.basename(path) for path in glob.glob(os.path.join(out, "*.deb")))
    theirs = sorted(os.path.basename(path) for path in glob.glob(os.path.join(other, "*.deb")))
    if debs != theirs:
        fail(f"the builds made different packages: {debs} and {theirs}")
    for name in sorted(set(debs) & set(theirs)):
        mine, first = os.path.join(out, name), os.path.join(other, name)
        if run("cmp", mine, first, check=False).returncode == 0:
            print(f"identical: {name}")
            continue
        fail(f"{name} differs between the two builds")
        if shutil.which("diffoscope"):
            print(run("diffoscope", "--text", "-", first, mine, check=False).stdout[-20000:])


def build(args):
    changes = build_package(args)
    if changes is None:
        return 1
    check_relations(args, the_deb(args.out, args.package))
    lintian(changes)
    if args.same_as:
        compare(args.out, args.same_as)
    if failures:
        return 1
    print(f"ok: {os.path.basename(changes)} built, relations complete, lintian silent"
          + (", the same .deb files as the first build" if args.same_as else ""))
    return 0


def installed_status(package):
    result = run("dpkg-query", "--show", "--showformat=${Status}", package, check=False)
    return result.stdout.strip() if result.returncode == 0 else "not-installed"


def may_install(package):
    """None where this process may install the package, else the reason it may not."""
    if os.geteuid() != 0:
        return "installing a package needs root"
    if shutil.which("dpkg") is None:
        return "no dpkg on this system"
    status = installed_status(package)
    if "installed" in status.split() or "config-files" in status.split():
        return f"{package} is already on this system ({status}); remove it with dpkg -r {package}"
    return None


def remove(package):
    removal = run("dpkg", "--purge", package, check=False)
    print(removal.stdout + removal.stderr)
    if removal.returncode != 0:
        fail(f"dpkg --purge exit status {removal.returncode}")
    status = installed_status(package)
    if status != "not-installed":
        fail(f"after dpkg --purge the status is {status!r}")


def install(args):
    reason = may_install(args.package)
    if reason:
        print(f"skipped: {reason}")
        return SKIP
    deb = the_deb(args.out, args.package)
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
        remove(args.package)

    if failures:
        return 1
    print(f"ok: {os.path.basename(deb)} installed and removed")
    return 0


def package_tests(args):
    reason = may_install(args.package)
    if reason:
        print(f"skipped: {reason}")
        return SKIP
    if shutil.which("autopkgtest") is None:
        fail("autopkgtest is missing; run scripts/install-deps.sh test")
        return 1
    changes = the_file(args.out, f"{args.package}_*.changes")
    # The .changes names the source package, whose debian/tests are run, and
    # the built .deb files, which autopkgtest installs before the tests.
    command = ["autopkgtest", changes, "--", "null"]
    print(f"$ {' '.join(command)}")
    try:
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                env=dict(os.environ, LC_ALL="C.UTF-8"))
        print(result.stdout)
        if result.returncode != 0:
            fail(f"autopkgtest exit status {result.returncode}")
    finally:
        # The null runner leaves what it installed: the package goes again,
        # so that the dpkg test starts from a system without it.
        remove(args.package)
    if failures:
        return 1
    print("ok: the package tests passed against the installed package, which is removed again")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=("build", "install", "autopkgtest"))
    parser.add_argument("--out", required=True)
    parser.add_argument("--package", required=True)
    parser.add_argument("--source")
    parser.add_argument("--version")
    parser.add_argument("--nocheck", action="store_true")
    parser.add_argument("--same-as")
    parser.add_argument("--recommends", action="append", default=[])
    parser.add_argument("--qtpaths")
    parser.add_argument("--needs-qt-plugin", action="append", default=[])
    parser.add_argument("--needs-qt-translation", action="append", default=[])
    parser.add_argument("--needs-font", action="append", default=[])
    args = parser.parse_args()
    if args.mode == "build":
        if not args.version or not (args.source or args.same_as):
            parser.error("build needs --version and --source or --same-as")
        if (args.needs_qt_plugin or args.needs_qt_translation) and not args.qtpaths:
            parser.error("--needs-qt-plugin and --needs-qt-translation need --qtpaths")
        return build(args)
    if args.mode == "install":
        return install(args)
    return package_tests(args)


if __name__ == "__main__":
    sys.exit(main())
