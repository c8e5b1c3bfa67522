"""Installs the Debian package with apt-get as a user would, into a
throwaway copy of this machine (an overlay of the root file system that ends
with the test), and checks that every file is where xscreensaver and
mate-screensaver look and that the installed program runs.

test_package.py PACKAGE.deb [--machine]

--machine: where no throwaway root can be made (no root, no overlay), install
onto the machine itself and remove the package (and whatever it pulled in)
afterwards; CI uses it. Without it the test is skipped there.
"""

import os
import shutil
import subprocess
import sys

import check_install
import e2elib

# Every file of the package, as dpkg -L lists them (directories left out).
FILES = {
    "/usr/bin/strolla2",
    "/usr/libexec/xscreensaver/strolla2",
    "/usr/share/applications/screensavers/strolla2.desktop",
    "/usr/share/xscreensaver/config/strolla2.xml",
    "/usr/share/strolla2/help/orvek.hlp",
    "/usr/share/strolla2/help/control.hlp",
    "/usr/share/man/man6/strolla2.6.gz",
    "/usr/share/doc/strolla2/changelog.gz",
    "/usr/share/doc/strolla2/copyright",
}

APT = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=600", "--no-install-recommends"]


def installed_packages():
    out = subprocess.check_output(["dpkg-query", "-W", "-f", "${Package}:${Architecture} ${Status}\n"], text=True)
    return {line.split()[0] for line in out.splitlines() if line.endswith("install ok installed")}


def check_package(checks, deb):
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    result = subprocess.run(APT + ["install", "./" + os.path.basename(deb)], cwd=os.path.dirname(deb), env=env,
                            capture_output=True, text=True)
    if not checks.check(result.returncode == 0, "apt-get install ./%s" % os.path.basename(deb)):
        print(result.stdout + result.stderr)
        return
    listed = subprocess.check_output(["dpkg", "-L", "strolla2"], text=True).split()
    files = {path for path in listed if not os.path.isdir(path)}
    checks.check(files == FILES, "the package holds exactly its files (%s more, %s missing)"
                 % (sorted(files - FILES), sorted(FILES - files)))
    check_install.check_installed(checks, "/usr")
    checks.check(shutil.which("strolla2") == "/usr/bin/strolla2", "strolla2 is on the PATH, as the desktop entry runs it")
    if shutil.which("man"):
        page = subprocess.run(["man", "-w", "6", "strolla2"], capture_output=True, text=True).stdout.strip()
        checks.check(page == "/usr/share/man/man6/strolla2.6.gz", "man finds the page (%s)" % page)
    status = subprocess.run(["dpkg-query", "-W", "-f", "${Status}", "strolla2"], capture_output=True, text=True).stdout
    checks.check(status == "install ok installed", "dpkg has it installed (%s)" % status)


def main(argv):
    if not argv or not argv[0].endswith(".deb") or not os.path.isfile(argv[0]):
        print("usage: test_package.py PACKAGE.deb [--machine]", file=sys.stderr)
        return 2
    deb = os.path.realpath(argv[0])
    checks = e2elib.Checks()
    if e2elib.enter_throwaway_root(keep=[os.path.dirname(deb), os.path.dirname(os.path.realpath(__file__))]):
        check_package(checks, deb)
        return checks.status()
    if "--machine" not in argv or os.geteuid() != 0:
        print("SKIP: no throwaway root to install into (--machine installs onto this machine as root)")
        return e2elib.SKIP
    if "strolla2:%s" % subprocess.check_output(["dpkg", "--print-architecture"], text=True).strip() \
            in installed_packages():
        print("SKIP: strolla2 is installed on this machine already; the test leaves it alone")
        return e2elib.SKIP
    before = installed_packages()
    try:
        check_package(checks, deb)
    finally:
        added = sorted(installed_packages() - before)
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        if added:
            subprocess.call(APT + ["purge"] + added, env=env, stdout=subprocess.DEVNULL)
        checks.check(installed_packages() == before, "the machine has the packages it had (removed %s)" % added)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
