#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the Debian package as a distribution and a school's technician would:

    check_package.py dist/calquino_<version>_<arch>.deb

its control fields (name, version and architecture as in the file name, Depends computed from the
binaries plus the fonts, Qt's platform plugins and Qt's French texts), lintian without an error,
the files it puts in place, desktop-file-validate silent on the menu entries, appstreamcli
validate on the metainfo, the changelog, the metainfo's releases and `calquino-bilan --version`
naming the same releases as the package's version, the icons at their sizes, and the installed
tree unpacked with
dpkg-deb -x starting the program on a private Xvfb display, the player folder appearing below the
folder it was started in, and the two tools running. Prints one line per check and a closing
count; exit code 1 when a check failed."""

import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "pylib"))
from calquino_testkit.fixtures import player_folder  # noqa: E402
from calquino_testkit.window import WINDOW_SIZE  # noqa: E402
from calquino_testkit.xsession import Display, Processes, wait_for  # noqa: E402
import release_log  # noqa: E402

ID = "fr.calquino.calquino"
ICON_SIDES = (16, 32, 48, 64, 128, 256)
EXPECTED_FILES = [
    "usr/bin/calquino",
    "usr/bin/calquino-sim",
    "usr/bin/calquino-bilan",
    "usr/libexec/calquino/calquino-bilan-boite",
    "usr/share/applications/%s.desktop" % ID,
    "usr/share/applications/%s.bilan.desktop" % ID,
    "usr/share/metainfo/%s.metainfo.xml" % ID,
    "usr/share/icons/hicolor/scalable/apps/%s.svg" % ID,
    "usr/share/man/man1/calquino.1.gz",
    "usr/share/man/man1/calquino-sim.1.gz",
    "usr/share/man/man1/calquino-bilan.1.gz",
    "usr/share/doc/calquino/copyright",
    "usr/share/doc/calquino/changelog.gz",
] + ["usr/share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, ID) for s in ICON_SIDES]

passed, failed = 0, 0


def check(ok, what, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print("ok      %s" % what)
    else:
        failed += 1
        print("FAILED  %s%s" % (what, ("\n        " + detail.strip().replace("\n", "\n        ")) if detail else ""))
    return ok


def run(*argv, **kwargs):
    return subprocess.run(list(argv), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=kwargs.pop("timeout", 300), **kwargs)


def desktop_entry(path):
    keys = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep:
                keys[key] = value
    return keys


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def check_control(deb):
    name = os.path.basename(deb)
    fields = {}
    for field in ("Package", "Version", "Architecture", "Depends", "Section", "Maintainer"):
        fields[field] = run("dpkg-deb", "-f", deb, field).stdout.strip()
    arch = run("dpkg", "--print-architecture").stdout.strip()
    check(name == "calquino_%s_%s.deb" % (fields["Version"], arch) and fields["Package"] == "calquino",
          "file name is calquino_<version>_<arch>.deb", "%s for %s" % (name, fields))
    depends = [d.strip().split(" ")[0] for d in fields["Depends"].split(",")]
    wanted = ["fonts-liberation2", "qt6-translations-l10n", "qt6-qpa-plugins", "libqt6widgets6",
              "libqt6core6", "libc6"]
    check(all(w in depends for w in wanted), "Depends has the shared libraries and the run-time packages",
          fields["Depends"])
    check(fields["Section"] == "education", "Section is education", fields["Section"])


def check_lintian(deb):
    out = run("lintian", "--fail-on", "error", "--allow-root", deb, timeout=600)
    errors = [l for l in out.stdout.splitlines() if l.startswith("E:")]
    check(out.returncode == 0 and not errors, "lintian reports no error", out.stdout)


def check_files(deb, tree):
    listed = run("dpkg-deb", "-c", deb).stdout
    paths = {line.split()[-1].lstrip("./") for line in listed.splitlines() if line.strip()}
    missing = [p for p in EXPECTED_FILES if p not in paths]
    check(not missing, "the package holds every expected file", "missing: %s" % missing)
    stray = [p for p in paths if p and not p.startswith("usr/")]
    check(not stray, "nothing outside /usr", "%s" % stray)
    for page in ("calquino", "calquino-sim", "calquino-bilan"):
        path = os.path.join(tree, "usr/share/man/man1/%s.1.gz" % page)
        try:
            with gzip.open(path, "rt", encoding="utf-8") as f:
                head = f.read(400)
            # the page opens with its licence comment lines, then its title
            title = "\n".join(l for l in head.split("\n") if not l.startswith('.\\"'))
            ok = title.startswith(".TH %s 1" % page.upper())
        except OSError as e:
            ok, head = False, str(e)
        check(ok, "man page %s(1) is a compressed page" % page, head)
    copyright_path = os.path.join(tree, "usr/share/doc/calquino/copyright")
    text = open(copyright_path, encoding="utf-8").read() if os.path.exists(copyright_path) else ""
    check(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
          and "License: GPL-3+" in text, "copyright file is machine-readable, GPL-3+")


def check_desktop_entries(tree):
    folder = os.path.join(tree, "usr/share/applications")
    for entry in sorted(os.listdir(folder)):
        path = os.path.join(folder, entry)
        out = run("desktop-file-validate", path)
        check(out.returncode == 0 and not out.stdout.strip(), "desktop-file-validate is silent on %s" % entry,
              out.stdout)
        keys = desktop_entry(path)
        program = keys.get("Exec", "").split(" ")[0]
        check(os.path.exists(os.path.join(tree, "usr/bin", program)), "%s starts a program of the package" % entry,
              keys.get("Exec", ""))
        check("Education" in keys.get("Categories", "").split(";"), "%s is under Education" % entry)
        check(keys.get("Icon") == ID, "%s shows the program icon" % entry, keys.get("Icon", ""))
    main = desktop_entry(os.path.join(folder, ID + ".desktop"))
    check(main.get("Name") == "Calquino" and "élèves" in main.get("Comment", ""),
          "the menu entry is named and explained in French", str(main))


def check_metainfo(tree):
    path = os.path.join(tree, "usr/share/metainfo/%s.metainfo.xml" % ID)
    out = run("appstreamcli", "validate", "--no-net", path)
    check(out.returncode == 0, "appstreamcli validate --no-net succeeds", out.stdout)
    root = ET.parse(path).getroot()
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    summaries = {s.get(lang, "en") for s in root.findall("summary")}
    paragraphs = {p.get(lang, "en") for p in root.findall("description/p")}
    check(root.findtext("id") == ID and root.findtext("project_license") == "GPL-3.0-or-later"
          and root.find("content_rating") is not None
          and root.findtext("launchable") == ID + ".desktop"
          and {"en", "fr"} <= summaries and {"en", "fr"} <= paragraphs,
          "metainfo has its id, licence, content rating, launchable, English and French texts")


def check_release_log(deb, tree):
    """One release log: the changelog is written from the metainfo's releases at build time; the
    package's version, the newest of them and what calquino-bilan prints must be the same."""
    metainfo = os.path.join(tree, "usr/share/metainfo/%s.metainfo.xml" % ID)
    changelog = release_log.read_changelog(os.path.join(tree, "usr/share/doc/calquino/changelog.gz"))
    printed = run(os.path.join(tree, "usr/bin/calquino-bilan"), "--version", timeout=30).stdout
    found = release_log.disagreements(changelog, metainfo, printed)
    newest = release_log.metainfo_releases(metainfo)[:1]
    version = run("dpkg-deb", "-f", deb, "Version").stdout.strip()
    if [v for v, _ in newest] != [version]:
        found.append("the package's version is %s, the newest release %s" % (version, newest))
    check(not found, "changelog, metainfo releases, --version and the package's version agree",
          "\n".join(found))


def check_icons(tree):
    for side in ICON_SIDES:
        path = os.path.join(tree, "usr/share/icons/hicolor/%dx%d/apps/%s.png" % (side, side, ID))
        check(png_size(path) == (side, side), "icon of %d px is %d x %d" % (side, side, side),
              str(png_size(path)))
    svg = ET.parse(os.path.join(tree, "usr/share/icons/hicolor/scalable/apps/%s.svg" % ID)).getroot()
    check(svg.tag.endswith("svg") and svg.get("viewBox") == "0 0 99 99", "the scalable icon is an SVG drawing")


def check_programs_start(tree):
    """The unpacked programs, run from the tree: the game's window comes up and its player folder
    appears; the driver and the class summary run."""
    work = tempfile.mkdtemp(prefix="calquino-package-")
    processes = Processes()
    try:
        display = Display(processes)
        game = processes.start([os.path.join(tree, "usr/bin/calquino")], cwd=work, env=display.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            windows = wait_for(lambda: game.poll() is None and display.visible_windows("^Calquino"), 20,
                               "the window of the unpacked program")
            size = display.geometry(windows[0])[2:]
            check(size == WINDOW_SIZE, "the unpacked program shows its window, %d x %d" % WINDOW_SIZE, str(size))
        except AssertionError as e:
            err = game.stderr.read().decode(errors="replace") if game.poll() is not None else ""
            check(False, "the unpacked program shows its window", "%s %s" % (e, err))
        check(os.path.isdir(player_folder(work)),
              "the player folder is made below the folder it was started in")
        processes.end(game)
        sim = run(os.path.join(tree, "usr/bin/calquino-sim"), "--seed", "1", cwd=work, input="show\n",
                  timeout=30)
        check(sim.returncode == 0 and "---" in sim.stdout, "calquino-sim runs from the tree", sim.stdout[-500:])
        bilan = run(os.path.join(tree, "usr/bin/calquino-bilan"), "--csv", os.path.join(work, "bilan.csv"),
                    cwd=work, timeout=30)
        check(bilan.returncode == 0 and os.path.exists(os.path.join(work, "bilan.csv")),
              "calquino-bilan runs from the tree", bilan.stdout[-500:])
    finally:
        processes.end_all()
        shutil.rmtree(work, ignore_errors=True)


def main():
    debs = sys.argv[1:]
    if len(debs) != 1 or not os.path.isfile(debs[0]):
        print("FAILED  exactly one package is given: %s" % debs)
        print("package: 0 passed, 1 failed")
        return 1
    deb = debs[0]
    tree = tempfile.mkdtemp(prefix="calquino-tree-")
    try:
        out = run("dpkg-deb", "-x", deb, tree)
        if check(out.returncode == 0, "dpkg-deb -x unpacks the package", out.stdout):
            check_control(deb)
            check_files(deb, tree)
            check_desktop_entries(tree)
            check_metainfo(tree)
            check_release_log(deb, tree)
            check_icons(tree)
            check_programs_start(tree)
            check_lintian(deb)
    finally:
        shutil.rmtree(tree, ignore_errors=True)
    print("package: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
