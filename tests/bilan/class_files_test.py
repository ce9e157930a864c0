#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""calquino-bilan on class folders as the game leaves them: dates written in the short date form
of each region, files damaged or unreadable, the files Windows and macOS put in a shared folder,
an empty folder, and --open where there is no folder.

    class_files_test.py CALQUINO_BILAN BILAN_GAME_FILES CALQUINO_SIM [unittest arguments]

BILAN_GAME_FILES writes a player file through the game's own date code and player-file format, on
chosen days (tests/bilan/game_files.cpp); CALQUINO_SIM plays a real period, today."""

import datetime
import locale
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "pylib"))
import bilan_test  # noqa: E402
import page_dom  # noqa: E402
from bilan_test import NBSP, Folder, not_pupils, read, rows_by_name, to_check  # noqa: E402
from calquino_testkit import xsession  # noqa: E402
from calquino_testkit.fixtures import answer, details_folder, player_file, result  # noqa: E402

BILAN = GAME_FILES = SIM = None

# The regions the game may run in, and the text its date code writes for 3 December 2026 there.
REGIONS = [
    ("fr_FR.UTF-8", "03/12/2026"),
    ("fr_BE.UTF-8", "03/12/26"),
    ("fr_CH.UTF-8", "03. 12. 26"),
    ("fr_CA.UTF-8", "2026-12-03"),
    ("en_US.UTF-8", "12/03/2026"),
    ("de_DE.UTF-8", "03.12.2026"),
    ("C.UTF-8", "03/12/2026"),  # no region: the game's own day/month/year
]
# A pupil's results: day, level, points. 5 January and 3 December read both ways in a region that
# writes day and month as numbers; the other two tell the order.
RESULTS = [("2025-11-28", 1, 12), ("2026-01-05", 2, 21), ("2026-12-03", 2, 18), ("2026-12-15", 3, 19)]


def missing_locale(name):
    """Why the region cannot be set here, or None."""
    try:
        saved = locale.setlocale(locale.LC_TIME)
        locale.setlocale(locale.LC_TIME, name)
        locale.setlocale(locale.LC_TIME, saved)
        return None
    except locale.Error:
        return "the locale %s is not generated on this machine (tools/install-deps generates it)" % name


def env_in(region, **more):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}
    env.update(LC_ALL=region, **more)
    return env


def bilan(args, env=None, cwd=None, user=None):
    command = [BILAN] + args
    if user is not None:
        command = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + command
    return subprocess.run(command, cwd=cwd, env=env, capture_output=True, timeout=60)


def game_file(path, level, results, region):
    """Writes a player file as the game does in that region; gives the date texts it wrote."""
    args = [GAME_FILES, path, str(level)] + ["%s:%d:%d" % r for r in results]
    done = subprocess.run(args, env=env_in(region), capture_output=True, timeout=30, check=True)
    return done.stdout.decode().splitlines()


def csv_lines(done):
    assert done.returncode == 0, done.stderr.decode()
    return done.stdout.decode("utf-8-sig").split("\r\n")[1:-1]


class RegionTest(unittest.TestCase):
    """The dates of every region's short date form read back as the days they were written on."""

    def test_every_region_read_back_in_its_own_region_and_in_another(self):
        expected = ["Lou;%s;%d;%d" % r for r in RESULTS]
        for region, december3 in REGIONS:
            with self.subTest(region=region):
                why = missing_locale(region)
                if why:
                    self.skipTest(why)
                folder = Folder(self)
                texts = game_file(os.path.join(folder.path, "Lou"), 3, RESULTS, region)
                self.assertEqual(texts[2], december3, "the game's date code in %s" % region)
                for reader in (region, "C.UTF-8", "en_US.UTF-8" if region != "en_US.UTF-8" else "fr_FR.UTF-8"):
                    if missing_locale(reader):
                        continue
                    with self.subTest(read_in=reader):
                        self.assertEqual(csv_lines(bilan(["--csv", "-", folder.path], env_in(reader))), expected)
                        done = bilan([folder.path], env_in(reader))
                        _, rows, _ = rows_by_name(done.stdout.decode())
                        # level, periods (none "without a point"), last period, last and best points
                        self.assertEqual(rows["Lou"][0][1:6], ["3", "4", "15/12/2026", "19", "21"])
                        self.assertEqual(rows["Lou"][1][2].text(), "4")

    def test_the_answers_and_the_region_tell_day_and_month_apart(self):
        # One result only, on 3 December, saved in the United States: 12/03/2026.
        for reason in ("en_US.UTF-8", "fr_FR.UTF-8"):
            why = missing_locale(reason)
            if why:
                self.skipTest(why)
        folder = Folder(self)
        for name in ("Avec", "Sans"):
            self.assertEqual(game_file(os.path.join(folder.path, name), 2, [("2026-12-03", 2, 18)], "en_US.UTF-8"),
                             ["12/03/2026"])
        folder.add_details("Avec", [answer(1, 1, True, date="2026-12-03T09:14:03")])
        lines = csv_lines(bilan(["--csv", "-", folder.path], env_in("fr_FR.UTF-8")))
        # The answers say 3 December; without them, a French computer's region reads 12 March.
        self.assertEqual(lines, ["Avec;2026-12-03;2;18", "Sans;2026-03-12;2;18"])
        lines = csv_lines(bilan(["--csv", "-", folder.path], env_in("en_US.UTF-8")))
        self.assertEqual(lines, ["Avec;2026-12-03;2;18", "Sans;2026-12-03;2;18"])

    def test_a_date_that_does_not_read_is_a_result_all_the_same(self):
        folder = Folder(self)
        folder.add("Lou", player_file(2, [result("le 3", 1, 12), result("15/12/2026", 2, 7)]))
        _, rows, _ = rows_by_name(bilan([folder.path]).stdout.decode())
        self.assertEqual(rows["Lou"][0][1:6], ["2", "2", "15/12/2026", "7", "12"])
        self.assertEqual(rows["Lou"][1][2].text(), "2dont 1 à la date illisible")
        self.assertEqual(rows["Lou"][1][0].text(), "Lou")  # not a note
        self.assertEqual(csv_lines(bilan(["--csv", "-", folder.path])), ["Lou;;1;12", "Lou;2026-12-15;2;7"])
        folder.add("Lou", player_file(2, [result("le 3", 1, 12)]))
        _, rows, _ = rows_by_name(bilan([folder.path]).stdout.decode())
        self.assertEqual(rows["Lou"][0][1:4], ["2", "1", "date illisible"])

    def test_a_period_played_in_the_game_in_switzerland(self):
        region = "fr_CH.UTF-8"
        why = missing_locale(region)
        if why:
            self.skipTest(why)
        folder = Folder(self)
        sim = subprocess.Popen([SIM], cwd=folder.base, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               env=env_in(region))
        self.addCleanup(lambda: sim.poll() is None and sim.kill())

        def send(*lines):
            sim.stdin.write("".join(line + "\n" for line in lines).encode())
            sim.stdin.flush()

        def show():
            send("show")
            values = {}
            for line in iter(sim.stdout.readline, b""):
                line = line.decode().rstrip("\n")
                if line == "---":
                    return values
                name, _, value = line.partition("=")
                values[name] = value
            self.fail("calquino-sim ended early")

        send("dblclick Edit2", "set Edit2 Lou", "click Button5", "click BitBtn1", "click commence")
        for _ in range(3):  # three right answers, without a peek: 3 points
            send("type %s\\r" % show()["somme"], "tick Timer3 7")
        send("tick Timer2 100", "menu MenuItem4")
        sim.stdin.close()
        sim.stdout.read()
        self.assertEqual(sim.wait(30), 0)
        today = datetime.date.today()
        written = read(os.path.join(folder.path, "Lou")).decode().split("\r\n")[3]
        self.assertEqual(written, today.strftime("%d. %m. %y") + " -> Niveau 1 : 3 points.")
        for reader in (region, "C.UTF-8"):
            with self.subTest(read_in=reader):
                self.assertEqual(csv_lines(bilan(["--csv", "-", folder.path], env_in(reader))),
                                 ["Lou;%s;1;3" % today.isoformat()])
                root = page_dom.parse(bilan([folder.path], env_in(reader)).stdout.decode())
                self.assertEqual(root.find_id("seances-semaine").text(), "1")


class DamagedTest(unittest.TestCase):
    """A player file the summary cannot read whole is a pupil to check; other files are no pupils."""

    def test_damaged_and_unreadable_pupils_and_the_files_of_other_systems(self):
        folder = Folder(self)
        for name in ("Lou", "Zoé", "Fermé", "Inès"):
            game_file(os.path.join(folder.path, name), 2, [("2026-12-01", 1, 12), ("2026-12-02", 2, 5)], "C.UTF-8")
        # the level line damaged (by a disk, an editor): the rest of the file still gives its results
        path = os.path.join(folder.path, "Zoé")
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(data.replace(b"\r\n2\r\n", b"\r\n\x00\x00\r\n", 1))
        os.chmod(os.path.join(folder.path, "Fermé"), 0)
        # an editor's backup, a note, and what Windows and macOS leave in a shared folder
        shutil.copy(os.path.join(folder.path, "Lou"), os.path.join(folder.path, "Lou~"))
        folder.add("Notes", "Penser à rappeler Inès\r\n4+5 ?\r\n".encode())
        for system in ("desktop.ini", "Thumbs.db", ".DS_Store", "._Lou", "Icon\r"):
            folder.add(system, b"\x00\x05\x16\x07\x00\x02 binary \xff")
        os.mkfifo(os.path.join(folder.path, "Tuyau"))
        # the summary run by an account that is not root, as a teacher is: root reads every file
        user = None
        if os.geteuid() == 0:
            if shutil.which("setpriv") is None:
                self.skipTest("run as root without setpriv: no account to run the summary as")
            user = 65534  # nobody
            for here, folders, _ in os.walk(folder.base):
                os.chmod(here, 0o755)

        done = bilan([folder.path], user=user)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        html_text = done.stdout.decode()
        root = page_dom.parse(html_text)
        self.assertEqual(root.find_id("nombre-eleves").text(), "4")
        checks = to_check(root)
        self.assertEqual({name: reason for name, (reason, _) in checks.items()}, {
            "Fermé": "la fiche ne peut pas être lue" + NBSP + ": accès refusé.",
            "Zoé": "niveau illisible" + NBSP + ": «" + NBSP + "\ufffd\ufffd" + NBSP + "» n'est pas un nombre entier."})
        self.assertIn("droit de lire ce fichier", checks["Fermé"][1])
        self.assertIn("écrire le niveau de l'élève", checks["Zoé"][1])
        # at the top of the page, before the class's figures
        self.assertLess(html_text.index('id="a-verifier"'), html_text.index('id="nombre-eleves"'))
        header, rows, order = rows_by_name(html_text)
        self.assertEqual(order, ["Fermé", "Inès", "Lou", "Zoé"])
        self.assertEqual(rows["Zoé"][0][1:6], ["?", "2", "02/12/2026", "5", "12"])
        self.assertEqual(rows["Fermé"][0][1:6], ["?", "0", "", "", ""])
        self.assertEqual(rows["Zoé"][1][1].text(), "?illisible")
        self.assertEqual(rows["Zoé"][1][0].text(), "Zoéfiche à vérifier")
        self.assertEqual(not_pupils(root), {
            "Lou~": "copie de sauvegarde d'un éditeur de texte",
            "Notes": "ne commence pas par la ligne «" + NBSP + "*_*" + NBSP + "» d'une fiche d'élève",
            "Tuyau": "pas un fichier ordinaire (un tube, un périphérique…)"})
        self.assertNotIn("Penser", html_text)
        for system in ("desktop.ini", "Thumbs.db", ".DS_Store", "._Lou"):
            self.assertNotIn(system, html_text)
            self.assertNotIn(system, done.stderr.decode())
        # the results the damaged file still gives are in the table
        self.assertIn("Zoé;2026-12-02;2;5", csv_lines(bilan(["--csv", "-", folder.path], user=user)))


class PendingTest(unittest.TestCase):
    """Results a program could not save wait in Eleves/EnAttente: they are their pupil's."""

    def test_pending_results_count_and_the_folders_beside_are_no_pupils(self):
        folder = Folder(self)
        game_file(os.path.join(folder.path, "Lou"), 1, [("2026-12-01", 1, 8)], "C.UTF-8")
        game_file(os.path.join(folder.path, "Zoé"), 3, [("2026-12-01", 3, 4)], "C.UTF-8")
        for results in ([("2026-12-02", 1, 12)], [("2026-12-03", 2, 6), ("2026-12-03", 2, 21)]):
            level = str(results[-1][1])
            subprocess.run([GAME_FILES, "--pending", folder.path + os.sep, "Lou", level] +
                           ["%s:%d:%d" % r for r in results], env=env_in("C.UTF-8"), check=True, timeout=30)
        pending = os.path.join(folder.base, "Eleves", "EnAttente")
        self.assertEqual(len(os.listdir(pending)), 2)
        # the lock folder with a lock in it, and a save's temporary file in the player folder
        os.makedirs(os.path.join(folder.base, "Eleves", "Verrous"))
        lock = os.path.join(folder.base, "Eleves", "Verrous", "Zoé")
        with open(lock, "w") as f:
            f.write("pc\n1234\n")
        shutil.copy(os.path.join(folder.path, "Zoé"),
                    os.path.join(folder.path, ".calquino-pc-1234-0123456789abcdef.tmp"))

        done = bilan([folder.path])
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertEqual(done.stderr, b"")
        root = page_dom.parse(done.stdout.decode())
        header, rows, order = rows_by_name(done.stdout.decode())
        self.assertEqual(order, ["Lou", "Zoé"])
        self.assertEqual(not_pupils(root), {})
        # Séances, last period, last points and their level, best points; the level the pending save writes
        self.assertEqual(rows["Lou"][0][1:6], ["2", "4", "03/12/2026", "21", "21"])
        self.assertEqual(next(next(rows["Lou"][1][6].iter("svg")).iter("title")).text(),
                         "4 séances, de 6 à 21 points, niveaux 1, 2, du 01/12/2026 au " +
                         datetime.date.today().strftime("%d/%m/%Y"))
        self.assertEqual(csv_lines(bilan(["--csv", "-", folder.path])),
                         ["Lou;2026-12-01;1;8", "Lou;2026-12-02;1;12", "Lou;2026-12-03;2;6", "Lou;2026-12-03;2;21",
                          "Zoé;2026-12-01;3;4"])
        # the summary of the parent folder lists none of the folders beside the player folder
        done = bilan([os.path.dirname(folder.path.rstrip(os.sep))])
        self.assertEqual(page_dom.parse(done.stdout.decode()).find_id("nombre-eleves").text(), "0")


class FolderTest(unittest.TestCase):
    """An empty folder, the parent folder given by mistake, and --open where nothing is found."""

    def test_an_empty_folder_and_the_parent_folder(self):
        folder = Folder(self)
        done = bilan([folder.path])
        self.assertEqual(done.returncode, 0)
        section = page_dom.parse(done.stdout.decode()).find_id("aucun-eleve")
        self.assertIsNotNone(section)
        self.assertIn("ne contient aucune fiche d'élève", section.text())
        self.assertIn("aucune fiche d'élève dans le dossier", done.stderr.decode())
        # started from the menu in a folder where no pupil plays: what to do, with the Path= line
        done = bilan([], cwd=folder.base)
        self.assertIn("Path=", page_dom.parse(done.stdout.decode()).find_id("aucun-eleve").text())

        folder.add("Lou", player_file(1, []))
        parent = os.path.dirname(folder.path)
        done = bilan([parent])
        self.assertEqual(done.returncode, 0)
        text = page_dom.parse(done.stdout.decode()).find_id("aucun-eleve").text()
        self.assertIn("Il contient le dossier «" + NBSP + "KEMU1" + NBSP + "»", text)
        self.assertIn("KEMU1", done.stderr.decode())
        # a folder with pupils says nothing of the kind
        self.assertIsNone(page_dom.parse(bilan([folder.path]).stdout.decode()).find_id("aucun-eleve"))

    def fake_browser(self, base):
        tools = os.path.join(base, "bin")
        os.mkdir(tools)
        opened = os.path.join(base, "opened")
        with open(os.path.join(tools, "xdg-open"), "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$@" > "%s"\n' % opened)
        os.chmod(os.path.join(tools, "xdg-open"), 0o755)
        return tools, opened

    def test_open_with_no_folder_opens_a_page_that_says_what_to_do(self):
        base = tempfile.mkdtemp(prefix="bilan-open-")
        self.addCleanup(shutil.rmtree, base, True)
        tools, opened = self.fake_browser(base)
        env = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"], XDG_CACHE_HOME=os.path.join(base, "cache"))
        done = bilan(["--open"], env=env, cwd=base)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(len(done.stderr.decode().splitlines()), 1, done.stderr)
        self.assertIn("dossier", done.stderr.decode())
        for _ in range(100):  # the browser is started without waiting for it
            if os.path.exists(opened) and read(opened):
                break
            time.sleep(0.05)
        page = read(opened, False).strip()
        root = page_dom.parse(read(page, False))
        title = next(root.find_id("probleme").iter("h2")).text()
        self.assertEqual(title, "Le dossier des élèves est introuvable")
        self.assertNotIn("fichier", title)
        self.assertIn("Eleves/KEMU1", root.find_id("cherche").text())
        self.assertIn(os.path.realpath(base), root.find_id("ou").text())
        self.assertIn("Path=", root.find_id("que-faire").text())

        # A folder given that is not there: the page names it, where it was looked for.
        absent = os.path.join(base, "Classe", "KEMU1")
        os.remove(opened)
        self.assertEqual(bilan(["--open", absent], env=env, cwd=base).returncode, 1)
        for _ in range(100):
            if os.path.exists(opened) and read(opened):
                break
            time.sleep(0.05)
        root = page_dom.parse(read(read(opened, False).strip(), False))
        self.assertIn(absent, root.find_id("cherche").text())



class BoxTest(unittest.TestCase):
    """--open's last resort, on a private X server: a message box when no browser can be started."""

    def test_open_with_no_page_and_no_browser_shows_a_box(self):
        base = tempfile.mkdtemp(prefix="bilan-box-")
        self.addCleanup(shutil.rmtree, base, True)
        empty = os.path.join(base, "bin")  # no xdg-open: no browser can be started
        os.mkdir(empty)
        processes = xsession.Processes()
        self.addCleanup(processes.end_all)
        try:
            x = xsession.Display(processes)
        except xsession.XvfbUnavailable as e:
            self.skipTest(str(e))
        env = dict(x.env, PATH=empty, XDG_CACHE_HOME=os.path.join(base, "cache"))
        env.pop("QT_QPA_PLATFORM", None)
        proc = processes.start([BILAN, "--open"], cwd=base, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        xsession.wait_for(lambda: x.visible_windows("^Bilan de la classe$"), 20, "the message box")
        self.assertIsNone(proc.poll(), "the box waits for the teacher")
        x.key("Return")
        self.assertEqual(proc.wait(20), 1)
        stderr = proc.stderr.read().decode()
        self.assertIn("introuvable", stderr)


if __name__ == "__main__":
    BILAN, GAME_FILES, SIM = (os.path.abspath(sys.argv.pop(1)) for _ in range(3))
    bilan_test.BILAN = BILAN
    unittest.main()
