"""Installs the build into a temporary prefix and checks what desktops read:
the program in bin and in the daemons' directory, the xscreensaver entry, the
screensavers desktop entry and the manual page; and that the installed
program finds its help files.

check_install.py BUILD_DIR
"""

import configparser
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import e2elib


def help_dump(program):
    """The window tree of `program` /c on the headless host once Help is pressed."""
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "script")
        with open(script, "w") as f:
            f.write("click-id 110\ndump %s\nkey Escape\nkey Escape\n" % os.path.join(work, "tree"))
        env = dict(os.environ, STROLLA2_HOST="headless", STROLLA2_WINDIR=work, XDG_RUNTIME_DIR=work,
                   STROLLA2_SCRIPT=script)
        subprocess.run([program, "/c"], env=env, timeout=60, check=False, stdout=subprocess.DEVNULL)
        tree = os.path.join(work, "tree")
        return open(tree, encoding="utf-8").read() if os.path.exists(tree) else ""


def desktop_entry(path):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path)
    return entry["Desktop Entry"]


def check_installed(checks, prefix, man_dir="share/man/man6"):
    """What xscreensaver and the desktops read, under `prefix`."""
    for program in ("bin/strolla2", "libexec/xscreensaver/strolla2"):
        path = os.path.join(prefix, program)
        checks.check(os.path.isfile(path) and os.access(path, os.X_OK), "%s is installed" % program)

    xml_path = os.path.join(prefix, "share/xscreensaver/config/strolla2.xml")
    if checks.check(os.path.isfile(xml_path), "the xscreensaver entry is installed"):
        root = ET.parse(xml_path).getroot()
        checks.check(root.tag == "screensaver" and root.get("name") == "strolla2", "it names the program")
        checks.check(root.get("_label") == "Strolla2", "it lists the saver as Strolla2")
        args = [c.get("arg") for c in root.findall("command")]
        checks.check(args == ["/s"], "it starts the saver mode (%s)" % args)
        description = " ".join((root.findtext("_description") or "").split())
        checks.check("text drifts" in description and '"strolla2 /c"' in description,
                     "its description is the saver's and says that strolla2 /c sets it up")

    desktop_path = os.path.join(prefix, "share/applications/screensavers/strolla2.desktop")
    if checks.check(os.path.isfile(desktop_path), "the screensavers desktop entry is installed"):
        d = desktop_entry(desktop_path)
        checks.check(d.get("Name") == "Strolla2", "it is called Strolla2")
        checks.check(d.get("Exec") == "strolla2 /s", "it runs the saver mode")
        checks.check("Screensaver" in d.get("Categories", "").split(";"), "it is a screensaver")
        # mate-screensaver leaves out what is hidden; OnlyShowIn keeps it out
        # of the other desktops' application menus instead.
        checks.check(d.get("NoDisplay", "false") != "true" and d.get("OnlyShowIn") == "MATE;",
                     "mate-screensaver may list it, and only MATE's menus show it")

    for name in ("orvek.hlp", "control.hlp"):
        checks.check(os.path.isfile(os.path.join(prefix, "share/strolla2/help", name)), "%s is installed" % name)
    for program in ("bin/strolla2", "libexec/xscreensaver/strolla2"):
        checks.check("HelpText id=100 text=\"Setting up Strolla2\\n" in help_dump(os.path.join(prefix, program)),
                     "%s shows its help from the installed file" % program)

    man_path = os.path.join(prefix, man_dir)
    pages = [name for name in os.listdir(man_path) if name.startswith("strolla2.6")] if os.path.isdir(man_path) else []
    if checks.check(len(pages) == 1, "the manual page is installed (%s)" % pages):
        text = subprocess.run(["zcat", "-f", os.path.join(man_path, pages[0])], capture_output=True, text=True).stdout
        checks.check("XSCREENSAVER_WINDOW" in text and "fonts\\-liberation" in text and "\\-window\\-id" in text,
                     "it explains daemons, their arguments and fonts")


def main(build_dir):
    checks = e2elib.Checks()
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.check_call(["cmake", "--install", build_dir, "--prefix", prefix],
                              stdout=subprocess.DEVNULL)
        check_installed(checks, prefix)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
