#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows installer under Wine: installed silently into a fresh Wine prefix, the game started
from its Start-menu shortcut on a private X server, a pupil registers, plays and quits; the player
file is in the class folder with CR LF line ends; started again, the whole top row under a French
layout (setxkbmap fr) types its digits in the answer box; uninstalled, the class folder stays. Then the
MSI package (--msi) installed silently with a class folder of its own into the same prefix: the
same program files, the shortcuts' working folder; with --msi-stage (the build's staged MSI files) the
next version installed over it fails while the game runs, and keeps the class folder unless CLASSE
names another; and uninstalled the same way.

    installed_plays.py dist/calquino-<version>-setup.exe [--msi dist/calquino-<version>.msi]
                       [--msi-stage <build-windows/packaging/windows/msi>] [--screenshot docs/windows.png]

The pupil's actions and the reading of the screen are those of the Linux end-to-end test
(tests/e2e). A Wine or an Xvfb that cannot start is a failure. Exit code 0 when it passed, 1 when
it failed."""

import hashlib
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "pylib"))
import pupil_plays  # noqa: E402
from calquino_testkit.window import (BITBTN1, COMBOBOX1, TABLE_WHITE, WINDOW_SIZE, caption,  # noqa: E402
                                     near)
from calquino_testkit.xsession import on_display, wait_for  # noqa: E402
from pupil_plays import first_run  # noqa: E402

START_MENU = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Calquino"
# Windows' fonts mapped to their metric twins; the text cursor does not blink (CursorBlinkRate -1,
# as Windows' accessibility settings set it), so that a box's pixels show its text alone.
FONTS_REG = r"""REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Times New Roman"="Liberation Serif"
"Arial"="Liberation Sans"
"Courier New"="Liberation Mono"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"CursorBlinkRate"="-1"
"""
# The answer box, in the play area's inner area (Edit1 inside Panel1), and the X keycodes of the
# top row by the digit marked on the key.
ANSWER_BOX = (289 + 39, 462 + 7, 124, 63)
TOP_ROW = {str(d % 10): 9 + d for d in range(1, 11)}


class InstalledGame:
    """The installed calquino.exe as a process: Wine's `start` hands a shortcut to the shell and
    returns, so the game is found among the processes by its path."""

    def __init__(self):
        self.returncode = None

    def _running(self):
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    if b"Calquino\\calquino.exe" in f.read():
                        return True
            except OSError:
                pass
        return False

    def poll(self):
        if self.returncode is None and not self._running():
            self.returncode = 0  # Wine does not pass the code on; the window's end is what counts
        return self.returncode

    def wait(self, timeout=None):
        deadline = time.monotonic() + (timeout or 3600)
        while self.poll() is None:
            if time.monotonic() > deadline:
                raise subprocess.TimeoutExpired("calquino.exe", timeout)
            time.sleep(0.2)
        return self.returncode


class WineRun(pupil_plays.Run):
    """The installed game started through its shortcut (Wine's `start` opens the .lnk file as
    Explorer does: the shortcut's program in the shortcut's working folder)."""

    def __init__(self, x, processes, wine_env, log, screenshot=None):
        self.x = x
        launcher = processes.start(["wine", "start", START_MENU + r"\Calquino.lnk"],
                                   env=wine_env, stdout=log, stderr=log)
        if launcher.wait(60) != 0:
            raise AssertionError("wine start of the shortcut ended with code %d" % launcher.returncode)
        self.proc = InstalledGame()
        wait_for(lambda: self.proc._running(), 30, "calquino.exe to start from its shortcut")
        self.window = wait_for(self._main_window, 60, "the window of calquino.exe to be mapped")
        self.wx, self.wy, width, height = x.geometry(self.window)
        if (width, height) != WINDOW_SIZE:
            raise AssertionError("window is %dx%d, expected %dx%d" % ((width, height) + WINDOW_SIZE))
        # Under Wine the window is mapped a moment before its first paint (black until then).
        wait_for(lambda: self.shot().rgb(*self.entree(200, 280)) != (0, 0, 0), 30,
                 "the window of calquino.exe to be painted")
        if screenshot:
            time.sleep(1)
            subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, self.wx, self.wy),
                            "+repage", "-strip", screenshot], env=x.env, check=True)
            print("screenshot: %s" % screenshot)


def top_row_under_french_layout(x, processes, env, log):
    """The top row of a French keyboard (& é " ' ( - è _ ç à, the digits with Shift) in the
    installed game's answer box: each key types the digit it types on the US layout, then an
    answer typed with it counts. Wine gives é, è, ç and à scan codes of its own (0x60 and
    above), with the virtual keys of their digits."""
    run = WineRun(x, processes, env, log)
    cx, cy, cw, ch = COMBOBOX1
    x.click(*run.entree(cx + 60, cy + ch // 2))
    time.sleep(0.2)
    x.key("ctrl+a")
    x.type(pupil_plays.NAME)
    run.wait_title(caption(pupil_plays.NAME, 1), "the pupil to be loaded")
    x.click(*run.centre_of(BITBTN1, run.entree))
    wait_for(lambda: near(run.shot().rgb(*run.play(40, 50)), TABLE_WHITE, 4), 5, "the ready screen")
    x.click(*run.play(*pupil_plays.COMMENCE_OVER_COVER))
    wait_for(lambda: (lambda s: run.covered("Image1", s) and run.covered("Image2", s))(run.shot()), 5,
             "the first problem with both covers closed")

    def box():
        bx, by = run.play(ANSWER_BOX[0], ANSWER_BOX[1])
        return x.shot(bx, by, ANSWER_BOX[2], ANSWER_BOX[3]).pixels

    empty = box()

    def typed(digit):
        """The answer box's pixels once the key marked digit is pressed, then empty again."""
        x.keycodes(TOP_ROW[digit])
        deadline = time.monotonic() + 2
        while box() == empty and time.monotonic() < deadline:
            time.sleep(0.05)
        time.sleep(0.2)  # (the whole digit painted)
        shown = box()
        if shown == empty:
            return shown
        x.key("BackSpace")
        wait_for(lambda: box() == empty, 5, "the answer box to be empty again after BackSpace")
        return shown

    us = {d: typed(d) for d in sorted(TOP_ROW)}
    if len(set(us.values()) | {empty}) != 11:
        raise AssertionError("on the US layout the top row did not type ten different digits (nothing for %s)"
                             % ", ".join(d for d in sorted(TOP_ROW) if us[d] == empty))
    x.run("setxkbmap", "-display", x.name, "-layout", "fr")
    time.sleep(1)
    wrong = [d for d in sorted(TOP_ROW) if typed(d) != us[d]]
    if wrong:
        raise AssertionError("on the French layout the top row's keys %s did not type their digit in the "
                             "answer box" % ", ".join(wrong))
    before = run.score_band()
    a = run.peek("Image3", (12, 120))
    b = run.peek("Image4", (228, 120))
    x.move(*run.play(400, 420))
    x.keycodes(*[TOP_ROW[d] for d in str(a + b)])
    x.key("Return")
    wait_for(lambda: run.score_band() != before, 5, "the score to change after %d+%d=%d typed on the "
             "French top row" % (a, b, a + b))
    print("French layout under Wine: the whole top row typed its digits, the answer %d counted" % (a + b))
    run.quit_by_menu()
    x.run("setxkbmap", "-display", x.name, "-layout", "us")


def wine(env, *args, timeout=120):
    out = subprocess.run(["wine"] + list(args), env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=timeout)
    subprocess.run(["wineserver", "-w"], env=env, timeout=timeout)
    return out


def digests(folder):
    """Each file under folder, by its path there, with its SHA-256."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return found


def shortcut_folder(drive_c, name="Calquino.lnk"):
    path = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Calquino", name)
    with open(path, "rb") as f:
        return f.read()


def technician_cases(env, setup, drive_c, program_files, scratch):
    """What a technician meets with the installer run silently over the installed game: the
    whole argument quoted, a class folder that cannot be made, the game running."""
    # "/CLASSE=C:\Classe 200" quoted whole, as deployment tools write each argument.
    out = wine(env, setup, "/S", "/CLASSE=C:\\Classe 200")
    if out.returncode != 0:
        raise AssertionError("the quoted /CLASSE install ended with code %d" % out.returncode)
    if "C:\\Classe 200".encode("utf-16-le") not in shortcut_folder(drive_c):
        raise AssertionError("\"/CLASSE=C:\\Classe 200\" was not taken as the class folder")
    if not os.path.isdir(os.path.join(drive_c, "Classe 200")):
        raise AssertionError("the quoted /CLASSE install did not make the class folder")

    # A class folder that cannot be made: a non-zero code, a line in the log, nothing changed.
    with open(os.path.join(drive_c, "un-fichier"), "w") as f:
        f.write("pas un dossier")
    before = digests(program_files)
    out = wine(env, setup, "/S", "/CLASSE=C:\\un-fichier\\classe")
    if out.returncode == 0:
        raise AssertionError("a silent install into a class folder that cannot be made ended with code 0")
    if "un-fichier" not in installation_log(drive_c):
        raise AssertionError("the failed install wrote no line in calquino-installation.log")
    if digests(program_files) != before or "C:\\Classe 200".encode("utf-16-le") not in shortcut_folder(drive_c):
        raise AssertionError("the failed install changed the installed program")

    # The game running: the silent upgrade fails instead of leaving the old program in place.
    game = start_game(env)
    try:
        # (not wine(): its wineserver -w would wait for the game; and no pipe for its output, which a
        # process the installer leaves running would hold open)
        out = subprocess.run(["wine", setup, "/S"], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, timeout=120)
        if out.returncode == 0:
            raise AssertionError("a silent install while the game runs ended with code 0")
    finally:
        stop_game(env, game)


def start_game(env):
    """The installed game started as a pupil would, by its Windows path (the one the running game
    is found by); the caller stops it with stop_game."""
    game = subprocess.Popen(["wine", "C:\\Program Files\\Calquino\\calquino.exe"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: InstalledGame()._running(), 30, "calquino.exe to start")
    time.sleep(2)
    return game


def stop_game(env, game):
    subprocess.run(["wine", "taskkill", "/F", "/IM", "calquino.exe"], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    game.wait(60)
    subprocess.run(["wineserver", "-w"], env=env, timeout=120)


def installation_log(drive_c):
    logs = [os.path.join(root, name) for root, _, names in os.walk(os.path.join(drive_c, "users"))
            for name in names if name == "calquino-installation.log"]
    return open(logs[0], encoding="utf-16-le").read() if logs else ""


def upgrade_while_playing(env, upgrade, drive_c, program_files):
    """The MSI's silent upgrade while a pupil plays: Windows Installer alone would leave the old
    calquino.exe until a restart and end with 3010 (success to deployment tools); the package
    fails (1603), says why and leaves the installed program as it was."""
    before = digests(program_files)
    game = start_game(env)
    try:
        # (as above)
        out = subprocess.run(["wine", "msiexec", "/i", upgrade, "/qn"], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, timeout=300)
    finally:
        stop_game(env, game)
    # (Wine passes on the low byte of msiexec's code: 1603 is 67, 3010 is 194)
    if out.returncode in (0, 3010 & 0xFF):
        raise AssertionError("the MSI's silent upgrade while the game runs ended with code %d (success)"
                             % out.returncode)
    if out.returncode != 1603 & 0xFF:
        raise AssertionError("the MSI's silent upgrade while the game runs ended with code %d, not 1603"
                             % out.returncode)
    if "Calquino 0.99.1 : Calquino est ouvert sur cet ordinateur (calquino.exe)" not in installation_log(drive_c):
        raise AssertionError("the failed upgrade wrote no line in calquino-installation.log")
    if digests(program_files) != before:
        raise AssertionError("the failed upgrade changed the installed program")


def next_msi(stage, version, scratch):
    """The MSI package built again from the build's staged files as the given version (a new
    product of the same upgrade code), as the next release's package would be."""
    folder = os.path.join(scratch, "msi-" + version)
    subprocess.run(["cp", "-r", stage, folder], check=True)
    wxs = os.path.join(folder, "calquino.wxs")
    with open(wxs, encoding="utf-8") as f:
        text = f.read()
    start = text.index('Version="') + len('Version="')
    text = text[:start] + version + text[text.index('"', start):]
    with open(wxs, "w", encoding="utf-8") as f:
        f.write(text)
    out = os.path.join(folder, "calquino-%s.msi" % version)
    subprocess.run(["wixl", "-a", "x64", "-o", out, "calquino.wxs"], cwd=folder, check=True)
    subprocess.run(["msibuild", out, "-q", CLASS_FOLDER_COMPONENT], check=True)
    return out


# The class folder's component as the build marks it (packaging/windows/CMakeLists.txt).
CLASS_FOLDER_COMPONENT = ("UPDATE `Component` SET `Attributes` = 272, `Condition` = "
                          "'NOT (CLASSFOLDER << \"\\\\\")' WHERE `Component` = 'ClassFolder'")


def msi_installs(env, msi, drive_c, program_files, installed, stage=None, scratch=None):
    """The MSI package installed silently with the class folder C:\\classe-cp: the NSIS installer's
    program files, Start-menu shortcuts working in the class folder, which it makes; uninstalled,
    the programs and shortcuts go and the class folder stays, even empty."""
    # Wine neither removes an empty folder an MSI made nor fails on a network folder it cannot
    # reach, so the class folder's permanence (16) and its condition are read in the package
    components = subprocess.run(["msiinfo", "export", msi, "Component"], stdout=subprocess.PIPE,
                                check=True).stdout.decode()
    if "\tCLASSFOLDER\t272\tNOT (CLASSFOLDER << \"\\\\\")\t" not in components:
        raise AssertionError("the class folder's component is not permanent and local: %s" % components)
    msi = "Z:" + msi.replace("/", "\\")  # msiexec reads a Windows path
    out = wine(env, "msiexec", "/i", msi, "/qn", "CLASSE=C:\\classe-cp\\")
    if out.returncode != 0:
        raise AssertionError("the MSI's silent install ended with code %d: %s" % (out.returncode, out.stdout[-500:]))
    got = digests(program_files)
    if got != installed:
        raise AssertionError("the MSI installs other files than the installer: %s"
                             % sorted(set(got.items()) ^ set(installed.items())))
    # (Wine puts a per-machine package's shortcuts in the installing user's Start menu; Windows in
    # that of every user)
    menus = [os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Calquino"),
             os.path.join(drive_c, "users", os.environ.get("USER", "root"), "AppData", "Roaming", "Microsoft",
                          "Windows", "Start Menu", "Programs", "Calquino")]
    menu = next((m for m in menus if os.path.isdir(m)), None)
    if menu is None:
        raise AssertionError("the MSI made no Start-menu folder Calquino")
    for name in ("Calquino.lnk", "Bilan de la classe.lnk"):
        with open(os.path.join(menu, name), "rb") as f:
            if "C:\\classe-cp".encode("utf-16-le") not in f.read():
                raise AssertionError("the MSI's shortcut %s does not work in the class folder" % name)
    # the shortcuts' working folder must exist for them to start
    class_folder = os.path.join(drive_c, "classe-cp")
    if not os.path.isdir(class_folder):
        raise AssertionError("the MSI did not make the class folder")
    if stage:
        upgrades = {version: "Z:" + next_msi(stage, version, scratch).replace("/", "\\")
                    for version in ("0.99.1", "0.99.2")}
        upgrade_while_playing(env, upgrades["0.99.1"], drive_c, program_files)
        # The next version installed over it without CLASSE keeps the class folder; CLASSE given
        # on the command line still wins.
        for version, given, folder in (("0.99.1", None, "C:\\classe-cp"),
                                       ("0.99.2", "C:\\ClasseM\\", "C:\\ClasseM")):
            upgrade = upgrades[version]
            out = wine(env, "msiexec", "/i", upgrade, "/qn", *(["CLASSE=" + given] if given else []))
            if out.returncode != 0:
                raise AssertionError("the MSI upgrade to %s ended with code %d" % (version, out.returncode))
            for name in ("Calquino.lnk", "Bilan de la classe.lnk"):
                with open(os.path.join(menu, name), "rb") as f:
                    if folder.encode("utf-16-le") not in f.read():
                        raise AssertionError("after the upgrade to %s the shortcut %s does not work in %s"
                                             % (version, name, folder))
            msi = upgrade
    out = wine(env, "msiexec", "/x", msi, "/qn")
    if out.returncode != 0:
        raise AssertionError("the MSI's silent uninstall ended with code %d" % out.returncode)
    if os.path.exists(os.path.join(program_files, "calquino.exe")) or os.path.exists(menu):
        raise AssertionError("the MSI's uninstall leaves the program or its shortcuts")
    if not os.path.isdir(class_folder):
        raise AssertionError("the MSI's uninstall removed the class folder, empty as it was")


def main():
    args = sys.argv[1:]
    screenshot = msi = msi_stage = None
    if "--screenshot" in args:
        i = args.index("--screenshot")
        screenshot = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    if "--msi-stage" in args:
        i = args.index("--msi-stage")
        msi_stage = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    if "--msi" in args:
        i = args.index("--msi")
        msi = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    if len(args) != 1:
        print(__doc__)
        return 2
    setup = os.path.abspath(args[0])

    def installs_plays_uninstalls(x, processes, scratch, log):
        prefix = os.path.join(scratch, "prefix")
        # (no menu builder: it would write .desktop files and icons into this user's ~/.local)
        env = dict(x.env, WINEPREFIX=prefix, WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                   LC_ALL="fr_FR.UTF-8", LANG="fr_FR.UTF-8",
                   XDG_DATA_HOME=os.path.join(scratch, "xdg-data"), XDG_CONFIG_HOME=os.path.join(scratch, "xdg-config"))
        env.pop("QT_QPA_PLATFORM", None)

        # A fresh Windows: a new prefix, Debian's Liberation fonts for Windows' own.
        if subprocess.run(["wineboot", "--init"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=180).returncode != 0:
            raise AssertionError("Wine cannot make a prefix (wineboot --init failed)")
        subprocess.run(["wineserver", "-w"], env=env, timeout=120)
        with open(os.path.join(scratch, "fonts.reg"), "w") as f:
            f.write(FONTS_REG)
        wine(env, "regedit", os.path.join(scratch, "fonts.reg"))
        drive_c = os.path.join(prefix, "drive_c")

        # The technician's silent install, with the default class folder.
        out = wine(env, setup, "/S")
        if out.returncode != 0:
            raise AssertionError("the silent install ended with code %d: %s" % (out.returncode, out.stdout[-500:]))
        program_files = os.path.join(drive_c, "Program Files", "Calquino")
        for name in ("calquino.exe", "calquino-bilan.exe", "calquino-bilanw.exe", "calquino-sim.exe", "uninstall.exe",
                     "README.txt",
                     os.path.join("translations", "qtbase_fr.qm")):
            if not os.path.isfile(os.path.join(program_files, name)):
                raise AssertionError("not installed: Program Files\\Calquino\\%s" % name)
        menu = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Calquino")
        for name in ("Calquino.lnk", "Bilan de la classe.lnk"):
            if not os.path.isfile(os.path.join(menu, name)):
                raise AssertionError("no Start-menu shortcut %s" % name)
        listed = wine(env, "reg", "query", r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Calquino")
        if b"DisplayName" not in listed.stdout or b"uninstall.exe" not in listed.stdout:
            raise AssertionError("Calquino is not among the installed programs: %r" % listed.stdout[-300:])
        # the installs leave the desktop's menus and icons alone
        for xdg in ("xdg-data", "xdg-config"):
            if os.path.isdir(os.path.join(scratch, xdg)) and digests(os.path.join(scratch, xdg)):
                raise AssertionError("the install wrote into the desktop's %s: %s"
                                     % (xdg, sorted(digests(os.path.join(scratch, xdg)))[:5]))
        class_folder = os.path.join(drive_c, "users", "Public", "Documents", "Calquino")
        if not os.path.isdir(class_folder):
            raise AssertionError("the class folder was not made: %s" % class_folder)

        # The pupil plays in the installed game, started from its shortcut: the player file goes to
        # the shortcut's working folder, the class folder.
        player_file = os.path.join(class_folder, "Eleves", "KEMU1", pupil_plays.NAME)

        def start(x_, processes_, binary, folder, log, arguments=()):
            return WineRun(x_, processes_, env, log, screenshot)

        pupil_plays.Run = start
        saved = first_run(x, processes, None, class_folder, log, player_file)
        if b"\r\n" not in saved or saved.replace(b"\r\n", b"").count(b"\n") or saved.replace(b"\r\n", b"").count(b"\r"):
            raise AssertionError("player file lines do not all end with CR LF: %r" % saved)
        top_row_under_french_layout(x, processes, env, log)
        with open(player_file, "rb") as f:
            saved = f.read()

        technician_cases(env, setup, drive_c, program_files, scratch)

        # Uninstalled: the program goes, the class folder and the pupil's file stay, each user's
        # copy of the summary page (the pupils' names and results) goes.
        installed = digests(program_files)
        del installed["uninstall.exe"]
        page = os.path.join(drive_c, "users", os.environ.get("USER", "root"), "AppData", "Local", "calquino",
                            "cache", "bilan-de-la-classe.html")
        os.makedirs(os.path.dirname(page), exist_ok=True)
        with open(page, "w") as f:
            f.write("<p>Léa : niveau 3</p>")
        out = wine(env, os.path.join(program_files, "uninstall.exe"), "/S")
        wait_for(lambda: not os.path.exists(os.path.join(program_files, "calquino.exe")), 30,
                 "the uninstaller to remove calquino.exe")
        if os.path.exists(menu):
            raise AssertionError("the Start-menu shortcuts stay after uninstalling")
        with open(player_file, "rb") as f:
            if f.read() != saved:
                raise AssertionError("uninstalling changed the player file")
        if os.path.exists(page):
            raise AssertionError("uninstalling leaves the summary page with the pupils' results")
        if msi:
            msi_installs(env, msi, drive_c, program_files, installed, msi_stage, scratch)

    def end_wine(scratch):
        if os.path.isdir(os.path.join(scratch, "prefix")):
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=os.path.join(scratch, "prefix")),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # A Wine or an Xvfb that cannot start is a failure here, not a skip.
    return on_display("calquino-wine-", "wine-failure.png", installs_plays_uninstalls, without_xvfb=1,
                      before_cleaning=end_wine)


if __name__ == "__main__":
    sys.exit(main())
