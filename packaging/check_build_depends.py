"""debian/control's Build-Depends against what the project's own script installs.

  check_build_depends.py --source DIR --install-deps SCRIPT

For each case below, a dpkg database is made that holds only the packages of
one profile of scripts/install-deps.sh and a few more, with everything they
depend on as installed here, and dpkg-checkbuilddeps runs against it:

  - the test profile and debhelper: every Build-Depends holds;
  - the run profile, debhelper and dpkg-dev, with the nocheck profile: every
    Build-Depends but those marked <!nocheck> holds;
  - the same without the nocheck profile: some test-only one is missing, so
    the second case shows that the marks take those out.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

failures = []


def installed_stanzas():
    packages, provided = {}, {}
    with open("/var/lib/dpkg/status", encoding="utf-8") as status:
        for stanza in status.read().split("\n\n"):
            name = re.search(r"^Package: (\S+)", stanza, re.M)
            if not name or not re.search(r"^Status: install ok installed$", stanza, re.M):
                continue
            packages[name.group(1)] = stanza
            provides = re.search(r"^Provides: (.*)$", stanza, re.M)
            for entry in (provides.group(1).split(",") if provides else []):
                provided.setdefault(entry.split()[0], name.group(1))
    return packages, provided


def closure(roots, packages, provided):
    """The named packages and all they depend on, as installed here, with
    the essential and required ones that every Debian system has."""
    base = [name for name, stanza in packages.items()
            if re.search(r"^(Essential: yes|Priority: required)$", stanza, re.M)]
    held = set()
    todo = list(roots) + base
    while todo:
        name = todo.pop()
        real = name if name in packages else provided.get(name)
        if real is None:
            failures.append(f"{name} is not installed here; run scripts/install-deps.sh test")
            continue
        if real in held:
            continue
        held.add(real)
        for field in ("Pre-Depends", "Depends"):
            found = re.search(rf"^{field}: (.*)$", packages[real], re.M)
            for relation in (found.group(1).split(",") if found else []):
                choices = [choice.split()[0].split(":")[0] for choice in relation.split("|")]
                present = [choice for choice in choices if choice in packages or choice in provided]
                if present:
                    todo.append(present[0])
    return held


def check(source, roots, profile_args, expect_pass, what, packages, provided):
    with tempfile.TemporaryDirectory(prefix="drill-dpkg-") as admin:
        os.makedirs(os.path.join(admin, "updates"))
        held = closure(roots, packages, provided)
        with open(os.path.join(admin, "status"), "w", encoding="utf-8") as status:
            status.write("\n\n".join(packages[name] for name in sorted(held)) + "\n")
        result = subprocess.run(["dpkg-checkbuilddeps", f"--admindir={admin}", *profile_args],
                                cwd=source, capture_output=True, text=True)
        report = (result.stdout + result.stderr).strip()
        passed = result.returncode == 0
        print(f"{what}: {'passes' if passed else report}")
        if passed != expect_pass:
            failures.append(f"{what}: dpkg-checkbuilddeps {'passes' if passed else 'fails'}"
                            f", expected it to {'pass' if expect_pass else 'fail'}")


def profile(script, name):
    return subprocess.run(["sh", script, name, "--list"], check=True, capture_output=True,
                          text=True).stdout.split()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--install-deps", required=True)
    args = parser.parse_args()
    packages, provided = installed_stanzas()
    run, test = profile(args.install_deps, "run"), profile(args.install_deps, "test")
    check(args.source, test + ["debhelper"], [], True, "test profile and debhelper", packages, provided)
    check(args.source, run + ["debhelper", "dpkg-dev"], ["-Pnocheck"], True,
          "run profile, debhelper and dpkg-dev, -Pnocheck", packages, provided)
    check(args.source, run + ["debhelper", "dpkg-dev"], [], False,
          "run profile, debhelper and dpkg-dev, with the tests", packages, provided)
    for message in failures:
        print(f"FAIL: {message}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
