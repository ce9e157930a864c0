#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""calquino-bilan run as a process on fixture player folders.

    bilan_test.py PATH_TO_CALQUINO_BILAN [unittest arguments, e.g. a test class]"""

import datetime
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "pylib"))
import page_dom  # noqa: E402
# The problem table and the levels' bands are the testkit's: a copy written apart from the rules'
# code, so the grids are checked against a second reading of the table.
from calquino_testkit.fixtures import (BANDS, PAIRS, answer, details_folder, player_file,  # noqa: E402
                                       player_folder, result, write_details, write_player)

BILAN = None
HEADER = ["Élève", "Niveau", "Séances", "Dernière séance", "Derniers points", "Meilleurs points", "Progression",
          "Sommes", "Sues", "Réponses (4 semaines)"]


NBSP = "\u00a0"
# The class of each state of a cell and the mark it shows.
STATES = {"sait": ("s", "✓"), "compte": ("c", "∴"), "pasencore": ("p", "✗"), "peu": ("r", "?"), "jamais": ("j", ""),
          "horsjeu": ("x", "–")}


def sums_grid(cell):
    """The pupil's grid in the "Sommes" cell: {(a, b): (classes, text)}."""
    return grid_cells(next(cell.iter("table")))


def grid_cells(table):
    out = {}
    for a, tr in enumerate(list(table.iter("tr"))[1:]):
        for b, td in enumerate(td for td in tr.children if not isinstance(td, str) and td.tag == "td"):
            out[(a, b)] = (td.classes(), td.text())
    return out


def numbers(cell):
    """The lines of the numbers under a grid, by sum: {"4+5": text}."""
    details = next(cell.iter("details"))
    return {li.text().split(NBSP)[0]: li.text().replace(NBSP, " ") for li in details.iter("li")}


def to_check(root):
    """The pupils whose file needs the teacher, at the top: {name: (reason, what to do)}."""
    section = root.find_id("a-verifier")
    if section is None:
        return {}
    out = {}
    for li in section.iter("li"):
        name = next(li.iter("strong")).text()
        reason, todo = li.text()[len(name) + 3:].split("Que faire" + NBSP + ": ")
        out[name] = (reason, todo)
    return out


def not_pupils(root):
    """The files listed apart: {name: reason}."""
    section = root.find_id("pas-eleves")
    if section is None:
        return {}
    return {next(li.iter("strong")).text(): li.text().split(NBSP + ": ", 1)[1] for li in section.iter("li")}


class Folder:
    """A throw-away player folder."""

    def __init__(self, test):
        self.base = tempfile.mkdtemp(prefix="bilan-test-")
        test.addCleanup(shutil.rmtree, self.base, True)
        self.path = player_folder(self.base)
        os.makedirs(self.path)

    def add(self, name, data):
        write_player(self.path, name, data)

    def add_details(self, name, lines, header=True):
        """The pupil's detail file, beside the player folder."""
        write_details(details_folder(self.base), name, lines, header)

    def snapshot(self):
        out = {}
        for name in sorted(os.listdir(self.path)):
            full = os.path.join(self.path, name)
            st = os.lstat(full)
            data = read(full) if stat.S_ISREG(st.st_mode) else None
            out[name] = (st.st_mode, st.st_mtime_ns, data)
        return out


def read(path, binary=True):
    with open(path, "rb") as f:
        data = f.read()
    return data if binary else data.decode("utf-8")


def run(args, cwd=None, env=None, timeout=30):
    return subprocess.run([BILAN] + args, cwd=cwd, env=env, capture_output=True, timeout=timeout)


def page_of(test, folder):
    done = run([folder.path])
    test.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
    return done.stdout.decode("utf-8")  # strict: the page is valid UTF-8


def rows_by_name(html_text):
    header, body = page_dom.table_rows(page_dom.parse(html_text))
    return header, {texts[0]: (texts, cells) for texts, cells in body}, [texts[0] for texts, _ in body]


class RowsTest(unittest.TestCase):
    """The row of a pupil for files of every shape the game's reader accepts."""

    def test_rows_of_every_file_shape(self):
        folder = Folder(self)
        two = [result("14/12/2025", 1, 12), result("15/12/2025", 2, 3)]
        folder.add("CrLf", player_file(2, ["Tes résultats :"] + two))
        folder.add("Lf", player_file(2, ["Tes résultats :"] + two, "\n"))
        folder.add("Cr", player_file(2, ["Tes résultats :"] + two, "\r"))
        folder.add("Mixed", b"*_*\r\n2\nTes r\xc3\xa9sultats :\r" + two[0].encode() + b"\r\n" + two[1].encode())
        folder.add("CtrlZ", player_file(2, two) + b"\x1a" + result("16/12/2025", 2, 9).encode() + b"\r\n")
        folder.add("CtrlZInLine", player_file(2, two[:1]) + two[1].encode() + b"\x1agarbage\r\n")
        folder.add("NoTitle", player_file(1, [result("03/01/2026", 1, 5)]))
        folder.add("BadLevel", player_file("abc", ["Tes résultats :", result("03/01/2026", 1, 5)]))
        folder.add("EmptyFile", b"")
        folder.add("LevelOnly", b"*_*\r\n$A")
        folder.add("Notes", player_file(3, ["Tes résultats :", result("2/1/2026", 3, 7), "Très bien, Lou !", "",
                                            result("05.01.2026", 3, 11), "14/12/25 -> Niveau 3 : 4 points.",
                                            "31/02/2026 -> Niveau 3 : 4 points.", result("6/1/2026", "x", 4),
                                            result("2026-01-09", 3, 8)]))
        folder.add("Dates", player_file(4, [result("9/1/2026", 4, 1), result("10.1.2026", 4, 2),
                                            result("11-01-2026", 4, 3), result("2026-01-12", 4, 4),
                                            result("13/01/2026", 4, 0)]))
        before = folder.snapshot()

        header, rows, _ = rows_by_name(page_of(self, folder))
        self.assertEqual(header, HEADER)
        expected = {
            # name: level, sessions, last session, last points, best points
            "CrLf": ["2", "2", "15/12/2025", "3", "12"],
            "Lf": ["2", "2", "15/12/2025", "3", "12"],
            "Cr": ["2", "2", "15/12/2025", "3", "12"],
            "Mixed": ["2", "2", "15/12/2025", "3", "12"],
            "CtrlZ": ["2", "2", "15/12/2025", "3", "12"],
            "CtrlZInLine": ["2", "2", "15/12/2025", "3", "12"],
            "NoTitle": ["1", "1", "03/01/2026", "5", "5"],
            "LevelOnly": ["10", "0", "", "", ""],
            # 14/12/25 and 31/02/2026 are results too: the first in 2025, the second with a date
            # that does not read; 2/1/2026 is 2 January, as the pupil's 14/12/25 shows.
            "Notes": ["3", "5", "09/01/2026", "8", "11"],
            "BadLevel": ["?", "1", "03/01/2026", "5", "5"],
            "EmptyFile": ["?", "0", "", "", ""],
            "Dates": ["4", "5", "13/01/2026", "0", "4"],
        }
        for name, values in expected.items():
            with self.subTest(name=name):
                self.assertEqual(rows[name][0][1:6], values)
        self.assertEqual(set(rows), set(expected))
        # The level the last points were scored at, and a level past 8, in a small note.
        self.assertEqual(rows["CrLf"][1][4].text(), "3au niveau 2")
        self.assertEqual(rows["LevelOnly"][1][1].text(), "10a réussi le niveau 8")
        self.assertEqual(rows["Notes"][1][2].text(), "5dont 1 à la date illisible")
        # Player files whose level line does not read, or that are empty, are pupils to check.
        root = page_dom.parse(page_of(self, folder))
        self.assertEqual(not_pupils(root), {})
        self.assertEqual({name: reason for name, (reason, _) in to_check(root).items()}, {
            "BadLevel": "niveau illisible" + NBSP + ": «" + NBSP + "abc" + NBSP + "» n'est pas un nombre entier.",
            "EmptyFile": "la fiche est vide."})
        self.assertEqual(root.find_id("nombre-eleves").text(), "12")

        # Lines that are not results are shown under the name as notes, the title and empty lines
        # left out.
        notes = [li.text() for li in rows["Notes"][1][0].iter("li")]
        self.assertEqual(notes, ["Très bien, Lou !", "6/1/2026 -> Niveau x : 4 points."])
        self.assertEqual(list(rows["CrLf"][1][0].iter("li")), [])

        self.assertEqual(folder.snapshot(), before, "the player files were touched")

    def test_progression_chart_shows_the_points_on_the_class_time_axis(self):
        today = datetime.date.today()
        day = lambda n: (today - datetime.timedelta(days=n)).strftime("%d/%m/%Y")  # noqa: E731
        folder = Folder(self)
        folder.add("Lou", player_file(3, ["Tes résultats :", result(day(30), 1, 4), result(day(29), 1, 12),
                                          result(day(10), 2, 10), result(day(0), 3, 6)]))
        folder.add("Zoé", player_file(1, [result(day(5), 1, 2)]))
        # three periods a day for 400 days, the first of the class
        folder.add("Léa", player_file(2, [result(day(399 - i // 3), 1, 4 + i % 30) for i in range(1200)]))
        html_text = page_of(self, folder)
        _, rows, _ = rows_by_name(html_text)
        svg = next(rows["Lou"][1][6].iter("svg"))
        self.assertEqual(next(svg.iter("title")).text(),
                         "4 séances, de 4 à 12 points, niveaux 1, 2, 3, du %s au %s" % (day(30), day(0)))
        # Days before today across, from the class's first period; the points upwards, on the scale of
        # the whole class: 0 to 40 for Léa's best of 33.
        plot = next(s for s in svg.iter("svg"))
        self.assertEqual(plot.attrs["viewbox"], "-399 -40 399 40")
        self.assertEqual([t.text() for t in next(g for g in svg.iter("g")).iter("text")], ["0", "10", "40"])
        paths = {" ".join(p.classes()): p.attrs["d"] for p in plot.iter("path")}
        # two days in a row joined; alone after more than a week without play: dots
        self.assertEqual(paths, {"points": "M-30-4l1-8", "un": "M-10-10h0M0-6h0"})
        self.assertEqual(len(list(svg.iter("rect"))), 3)  # one band per level
        self.assertEqual(len([p for p in svg.iter("line") if "changement" in p.classes()]), 2)
        one = next(rows["Zoé"][1][6].iter("svg"))
        self.assertEqual(next(one.iter("title")).text(), "1 séance, de 2 à 2 points, niveau 1, du %s au %s" % (day(5), day(0)))
        self.assertEqual(next(p for p in one.iter("path") if p.classes() == {"un"}).attrs["d"], "M-5-2h0")
        # 1,200 results over 400 days draw at most one column per pixel: two days a column.
        long_path = next(p for p in next(next(rows["Léa"][1][6].iter("svg")).iter("svg")).iter("path")
                         if p.classes() == {"points"}).attrs["d"]
        self.assertEqual((long_path.count("l"), long_path.count("m")), (199, 0))
        self.assertLess(len(long_path), 240 * 16)
        # A level's number shows where its band is 12 pixels wide or more: 20 days on this axis.
        self.assertIn(",.n18 { display: none; }", html_text)

class ClassTest(unittest.TestCase):
    """The class at a glance and the order of the rows."""

    def test_french_order(self):
        folder = Folder(self)
        for name in ["Lou", "zoé", "Élodie", "adam", "Émile", "eva", "Zoe"]:
            folder.add(name, player_file(1, []))
        _, _, order = rows_by_name(page_of(self, folder))
        self.assertEqual(order, ["adam", "Élodie", "Émile", "eva", "Lou", "Zoe", "zoé"])

    def test_counts_of_the_week_the_month_and_the_levels(self):
        today = datetime.date.today()
        monday = today - datetime.timedelta(days=today.weekday())
        days = [today, today - datetime.timedelta(days=1), today - datetime.timedelta(days=6),
                today - datetime.timedelta(days=7), today.replace(day=1), today.replace(day=1) - datetime.timedelta(days=1),
                today - datetime.timedelta(days=400)]
        week = sum(1 for d in days if monday <= d <= monday + datetime.timedelta(days=6))
        month = sum(1 for d in days if (d.year, d.month) == (today.year, today.month))
        folder = Folder(self)
        folder.add("Lou", player_file(2, [result(d.strftime("%d/%m/%Y"), 2, 5) for d in days]))
        folder.add("Adam", player_file(2, [result(today.isoformat(), 2, 5)]))
        for name, level in [("A8", 8), ("A9", 9), ("A1", 1), ("Zero", 0), ("Bad", "trois")]:
            folder.add(name, player_file(level, []))
        os.mkfifo(os.path.join(folder.path, "Tuyau"))
        root = page_dom.parse(page_of(self, folder))
        self.assertEqual(root.find_id("nombre-eleves").text(), "7")  # Bad is a pupil to check; the pipe no pupil
        self.assertEqual(root.find_id("seances-semaine").text(), str(week + 1))
        self.assertEqual(root.find_id("seances-mois").text(), str(month + 1))
        bars = next(root.find_id("niveaux").iter("title")).text().replace(NBSP, " ")
        self.assertEqual(bars, "Élèves par niveau : niveau 1 : 1, niveau 2 : 2, niveau 3 : 0, niveau 4 : 0, "
                               "niveau 5 : 0, niveau 6 : 0, niveau 7 : 0, niveau 8 : 2")
        self.assertIn("2 élèves sans niveau de 1 à 8", root.find_id("nombre-eleves").parent.parent.text())
        self.assertEqual(set(not_pupils(root)), {"Tuyau"})
        self.assertEqual(set(to_check(root)), {"Bad"})
        # The pupils past level 8 said plainly; the legend names no colour, as printed in black and white.
        caption = next(root.find_id("niveaux").parent.iter("figcaption")).text()
        self.assertEqual(caption, "Élèves par niveau. 1 élève a fini le niveau 8" + NBSP +
                         ": sa fiche dit niveau 9, il est compté au niveau 8.")
        legend = [p.text() for p in root.iter("p") if p.text().startswith("Progression")][0]
        self.assertIn("la ligne pointillée marque 10 points", legend)
        self.assertNotIn("vert", legend)

    def test_a_period_without_a_point_counts_from_the_answers(self):
        today = datetime.date.today()
        long_ago = today - datetime.timedelta(days=400)
        stamp = today.isoformat() + "T09:00:00"
        folder = Folder(self)
        folder.add("Lou", player_file(1, [result(long_ago.strftime("%d/%m/%Y"), 1, 4)]))
        folder.add_details("Lou", [answer(1, 1, False, date=stamp, level=1)] * 3)
        root = page_of(self, folder)
        _, rows, _ = rows_by_name(root)
        self.assertEqual(rows["Lou"][0][2:4], ["2", today.strftime("%d/%m/%Y")])
        self.assertEqual(rows["Lou"][1][2].text(), "2dont 1 sans point")
        self.assertEqual(rows["Lou"][0][4], "4")  # the last points stay those of the history
        root = page_dom.parse(root)
        self.assertEqual(root.find_id("seances-semaine").text(), "1")
        self.assertEqual(root.find_id("seances-mois").text(), "1")

    def test_files_that_are_not_pupils(self):
        folder = Folder(self)
        folder.add("Zoé", player_file(2, [result("01/12/2025", 2, 6)]))
        folder.add("Zoé~", player_file(2, [result("01/12/2025", 2, 6)]))
        folder.add("Notes de la maîtresse", "Penser à Zoé\r\nlundi : 4+5\r\n".encode())
        folder.add("Fermé", player_file(1, []))
        os.chmod(os.path.join(folder.path, "Fermé"), 0)
        folder.add_details("Notes de la maîtresse", [answer(1, 1, True)])
        os.remove(os.path.join(folder.path, "Fermé"))  # an unreadable pupil: DamagedTest
        unreadable = {}
        done = run([folder.path])
        self.assertEqual(done.returncode, 0)
        root = page_dom.parse(done.stdout.decode())
        self.assertEqual(root.find_id("nombre-eleves").text(), "1")
        self.assertEqual(not_pupils(root), dict({
            "Notes de la maîtresse": "ne commence pas par la ligne «" + NBSP + "*_*" + NBSP + "» d'une fiche d'élève",
            "Zoé~": "copie de sauvegarde d'un éditeur de texte"}, **unreadable))
        self.assertNotIn("Penser", done.stdout.decode())  # without the file's bytes
        self.assertEqual(rows_by_name(done.stdout.decode())[2], ["Zoé"])
        self.assertEqual(sorted(done.stderr.decode().splitlines()),
                         sorted("calquino-bilan\xa0: %s\xa0: %s" % item for item in not_pupils(root).items()))
        # In neither table: the tables hold the pupils of the page.
        for option, lines in (("--csv", 2), ("--csv-details", 1)):
            with self.subTest(option=option):
                table = run([option, "-", folder.path]).stdout.decode("utf-8-sig")
                self.assertEqual(len(table.splitlines()), lines, table)
                self.assertNotIn("maîtresse", table)


class EscapingTest(unittest.TestCase):
    def test_texts_from_the_files_make_no_element(self):
        folder = Folder(self)
        name = "<img src=x onerror=alert(1)>"
        folder.add(name, player_file(1, ["<script>alert('note')</script>", result("01/12/2025", 1, 3)]))
        folder.add("Niveau", player_file("<b>1</b>", []))
        folder.add(b"Bad\xffByte & \"co\"", player_file(1, []))
        folder.add("Octets", b"*_*\r\n1\r\nnote \xc3\x28 \x01 fin\r\n")
        html_text = page_of(self, folder)
        root = page_dom.parse(html_text)
        self.assertEqual([e.tag for e in root.iter() if e.tag in ("img", "script", "b")], [])
        _, rows, _ = rows_by_name(html_text)
        self.assertIn(name, rows)
        self.assertEqual([li.text() for li in rows[name][1][0].iter("li")], ["<script>alert('note')</script>"])
        self.assertEqual(to_check(root)["Niveau"][0], "niveau illisible" + NBSP + ": «" + NBSP + "<b>1</b>" + NBSP +
                         "» n'est pas un nombre entier.")
        self.assertIn("Bad\ufffdByte & \"co\"", rows)
        self.assertEqual([li.text() for li in rows["Octets"][1][0].iter("li")], ["note \ufffd( \ufffd fin"])


class TableTest(unittest.TestCase):
    def test_csv_bytes(self):
        folder = Folder(self)
        folder.add("Lou", player_file(2, ["Tes résultats :", result("14/12/2025", 1, 12), "note",
                                          result("5.1.2026", 2, 3)]))
        folder.add("Élodie", player_file("x", [result("2026-01-02", 1, 0)]))
        folder.add('Ana; "la grande"', player_file(1, [result("1-2-2026", 1, 4)]))
        folder.add("Sans", player_file(1, ["Tes résultats :"]))
        expected = ('\ufeffeleve;date;niveau;points\r\n'
                    '"Ana; ""la grande""";2026-02-01;1;4\r\n'
                    'Élodie;2026-01-02;1;0\r\n'  # a pupil to check: the results still count
                    'Lou;2025-12-14;1;12\r\n'
                    'Lou;2026-01-05;2;3\r\n').encode()
        done = run(["--csv", "-", folder.path])
        self.assertEqual((done.returncode, done.stdout), (0, expected))
        self.assertEqual(done.stderr.decode(), "calquino-bilan" + NBSP + ": Élodie" + NBSP + ": fiche à vérifier, niveau "
                         "illisible" + NBSP + ": «" + NBSP + "x" + NBSP + "» n'est pas un nombre entier\n")

        # Both outputs at once, to files; nothing on standard output.
        page, table = os.path.join(folder.base, "bilan.html"), os.path.join(folder.base, "bilan.csv")
        done = run(["--html", page, "--csv=" + table, folder.path])
        self.assertEqual((done.returncode, done.stdout), (0, b""))
        self.assertEqual(read(table), expected)
        self.assertEqual(rows_by_name(read(page, False))[2], ['Ana; "la grande"', "Élodie", "Lou", "Sans"])


class DetailsTest(unittest.TestCase):
    """The grid of the 36 sums from the detail files, for each pupil and for the class."""

    def test_pupil_grid_from_the_recent_answers_of_each_sum(self):
        folder = Folder(self)
        folder.add("Adam", player_file(3, ["Tes résultats :", result("01/12/2025", 3, 5)]))
        old = (datetime.date.today() - datetime.timedelta(days=40)).isoformat() + "T09:00:00"
        lines = [answer(4, 5, False)] * 5 + [answer(4, 5, True)] * 10           # only the last 10 count
        lines += [answer(2, 3, True)] * 3 + [answer(2, 3, False)] * 2           # 3 right of 5
        lines += [answer(1, 2, False)] * 2 + [answer(1, 2, True, 1), answer(1, 2, True, 3)]  # no majority
        lines += [answer(3, 1, True)] * 2                                       # too few
        lines += [answer(3, 3, False)] * 3 + [answer(3, 3, True)]
        lines += [answer(0, 4, True, date=old)] * 5                             # too old
        torn = answer(5, 5, True)[:-1]                                          # a torn last line
        folder.add_details("Adam", lines + ["pas une ligne\n", torn], header=False)
        _, rows, _ = rows_by_name(page_of(self, folder))
        cell = rows["Adam"][1][7]
        self.assertEqual(next(cell.iter("table")).attrs["aria-label"], "Sommes d'Adam")
        grid = sums_grid(cell)
        self.assertEqual(len(grid), 36)
        expected = {
            (4, 5): ("sait", "sait ; 10 sans regarder, 0 avec 1 ou 2 regards, 0 avec 3 regards ou plus, 0 faux"),
            (2, 3): ("sait", "sait ; 3 sans regarder, 0 avec 1 ou 2 regards, 0 avec 3 regards ou plus, 2 faux"),
            # right after 3 peeks or more scores nothing, and still counts
            (1, 2): ("compte", "compte encore ; 0 sans regarder, 1 avec 1 ou 2 regards, 1 avec 3 regards ou plus, "
                               "2 faux"),
            (3, 1): ("peu", "pas assez de réponses ; 2 sans regarder, 0 avec 1 ou 2 regards, "
                            "0 avec 3 regards ou plus, 0 faux"),
            (3, 3): ("pasencore", "pas encore ; 1 sans regarder, 0 avec 1 ou 2 regards, 0 avec 3 regards ou plus, "
                                  "3 faux"),
            (0, 4): ("peu", "pas assez de réponses ; 0 sans regarder, 0 avec 1 ou 2 regards, 0 avec 3 regards ou "
                            "plus, 0 faux (5 réponses en tout)"),
            (0, 5): ("jamais", None),
            (5, 5): ("horsjeu", None),  # the game never asks it
        }
        listed = numbers(cell)
        first, last = BANDS[3]
        band = set(PAIRS[first:last])
        for (a, b), (state, text) in expected.items():
            with self.subTest(sum=(a, b)):
                classes, mark = grid[(a, b)]
                css, shown = STATES[state]
                self.assertEqual((classes - {"b"}, mark), ({css}, shown))
                self.assertEqual(listed.get("%d+%d" % (a, b)), text and "%d+%d : %s" % (a, b, text))
        self.assertEqual({ab for ab, (classes, _) in grid.items() if "b" in classes}, band)
        self.assertEqual(len(listed), 6)

    def test_level_band_outlined_for_every_level(self):
        folder = Folder(self)
        for level in list(range(1, 9)) + [9, 0]:
            folder.add("L%d" % level, player_file(level, []))
            folder.add_details("L%d" % level, [answer(1, 1, True)])
        _, rows, _ = rows_by_name(page_of(self, folder))
        for level in list(range(1, 9)) + [9, 0]:
            with self.subTest(level=level):
                first, last = BANDS.get(min(level, 8), (0, 0))
                grid = sums_grid(rows["L%d" % level][1][7])
                self.assertEqual({ab for ab, (classes, _) in grid.items() if "b" in classes}, set(PAIRS[first:last]))

    def test_pupils_without_details_and_unreadable_details(self):
        folder = Folder(self)
        for name in ["Adam", "Lou", "Zoé", "Élodie"]:
            folder.add(name, player_file(1, []))
        folder.add("Inès", player_file(1, [result("01/12/2025", 1, 3)]))  # played, no detail file
        folder.add_details("Lou", [])  # the header only
        folder.add_details("Élodie", [answer(1, 1, True)[:-1]])  # one torn line
        os.mkdir(os.path.join(details_folder(folder.base), "Zoé.tsv"))
        done = run([folder.path])
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stderr.decode(), "calquino-bilan\xa0: Zoé (détail des réponses)\xa0: c'est un dossier\n")
        html_text = done.stdout.decode()
        _, rows, _ = rows_by_name(html_text)
        for name in ["Adam", "Lou", "Élodie"]:
            self.assertEqual(rows[name][0][7], "pas encore de détail")
            self.assertEqual(list(rows[name][1][7].iter("table")), [])
        self.assertEqual(rows["Inès"][0][7], "détail non disponible")
        self.assertEqual(rows["Zoé"][0][7], "détail illisible" + NBSP + ": c'est un dossier")
        self.assertEqual(page_dom.parse(html_text).find_id("sommes-classe").text(), "pas encore de détail")

    def test_class_grid_and_the_sums_to_practise(self):
        folder = Folder(self)
        knows, counts, wrong = [answer(0, 0, True)] * 3, [answer(0, 0, True, 2)] * 3, [answer(0, 0, False)] * 3

        def on(a, b, lines):
            return [line.replace("\t0\t0\t", "\t%d\t%d\t" % (a, b), 1) for line in lines]

        pupils = {  # pupil: lines
            "A": on(4, 5, knows) + on(2, 2, knows) + on(1, 1, wrong),
            "B": on(4, 5, counts) + on(2, 2, knows) + on(1, 1, wrong) + on(3, 4, counts),
            "C": on(4, 5, counts) + on(2, 2, knows) + on(1, 1, knows) + on(3, 4, counts),
            "D": on(4, 5, wrong) + on(2, 2, counts) + [answer(0, 5, True, 1)],
        }
        for name, lines in pupils.items():
            folder.add(name, player_file(5, []))
            folder.add_details(name, lines)
        folder.add("E", player_file(5, []))  # no detail file: not counted
        root = page_dom.parse(page_of(self, folder))
        listed = [li.text().replace(NBSP, " ") for li in root.find_id("a-travailler").iter("li")]
        # Beside each sum, the names of the pupils who do not know it yet.
        self.assertEqual(listed, [
            "4+5 : 3 élèves sur 4 ne la savent pas encore (2 comptent, 1 se trompe) → B, C, D",
            "3+4 : 2 élèves sur 2 ne la savent pas encore (2 comptent, 0 se trompe) → B, C",  # the larger share first
            "1+1 : 2 élèves sur 3 ne la savent pas encore (0 compte, 2 se trompent) → A, B",
        ])
        grid = grid_cells(root.find_id("sommes-classe"))
        # Each cell: what most pupils with enough recent answers show (a tie goes to the weaker), and
        # how many of how many; with fewer than 3 such pupils, "?" and no state of theirs.
        shown = {ab: (classes, text.replace(NBSP, " ")) for ab, (classes, text) in grid.items()
                 if not classes & {"j", "x"}}
        self.assertEqual(shown, {(4, 5): ({"c"}, "∴ 2/4"), (2, 2): ({"s"}, "✓ 3/4"), (1, 1): ({"p"}, "✗ 2/3"),
                                 (3, 4): ({"r"}, "?"), (0, 5): ({"r"}, "?")})
        self.assertEqual({ab for ab, (classes, _) in grid.items() if "x" in classes}, {(0, 0), (5, 5)})
        lines = [li.text().replace(NBSP, " ") for li in root.find_id("nombres-classe").iter("li")]
        self.assertIn("4+5 : compte encore, 2 sur 4 ; 0 sans assez de réponses ; 1 élève sait, "
                      "2 comptent encore, 1 se trompe", lines)
        self.assertIn("3+4 : pas assez d'élèves (2 sur 3 au moins) ; 0 sans assez de réponses ; 0 élève sait, "
                      "2 comptent encore, 0 se trompe", lines)
        self.assertIn("0+5 : pas assez d'élèves (0 sur 3 au moins) ; 1 sans assez de réponses ; 0 élève sait, "
                      "0 compte encore, 0 se trompe", lines)
        self.assertEqual(len(lines), 5)
        # 2+2: every pupil who has met it recently knows it, but D counts: not acquired by all.
        self.assertEqual(root.find_id("acquises").text(), "Aucune pour l'instant.")

    def test_csv_of_the_answers(self):
        folder = Folder(self)
        folder.add("Lou", player_file(2, []))
        folder.add("=1+1", player_file(1, []))
        folder.add("-Zoé; la grande", player_file(1, []))
        folder.add("Sans", player_file(1, []))
        folder.add_details("Lou", [answer(4, 5, True, 0, "09", level=2, date="2026-01-05T09:14:03", tenths=47),
                                   answer(2, 3, False, 3, "-6", level=2, date="2026-01-05T09:14:09", tenths=121)])
        folder.add_details("=1+1", [answer(1, 1, True, 1, "+2", level=1, date="2026-01-06T10:00:00", tenths=5)])
        folder.add_details("-Zoé; la grande", [answer(0, 1, False, 0, "@", level=1, date="2026-01-07T11:00:00",
                                                      tenths=0)])
        expected = ("\ufeffeleve;date;niveau;a;b;reponse;juste;regards;secondes\r\n"
                    "\"\u200b-Zoé; la grande\";2026-01-07 11:00:00;1;0;1;\u200b@;0;0;0,0\r\n"
                    "\u200b=1+1;2026-01-06 10:00:00;1;1;1;\u200b+2;1;1;0,5\r\n"
                    "Lou;2026-01-05 09:14:03;2;4;5;09;1;0;4,7\r\n"
                    "Lou;2026-01-05 09:14:09;2;2;3;\u200b-6;0;3;12,1\r\n").encode()
        done = run(["--csv-details", "-", folder.path])
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, expected, b""))
        done = run(["--csv", "-", "--csv-details", "-", folder.path])
        self.assertEqual(done.returncode, 2)


class FormulaGuardTest(unittest.TestCase):
    def test_text_that_a_spreadsheet_would_compute_stays_text(self):
        folder = Folder(self)
        names = {  # file name: field in both tables
            # a zero-width space in front, which the office suites do not show (an apostrophe shows)
            '=HYPERLINK("x";"y")': '"\u200b=HYPERLINK(""x"";""y"")"',
            "+33 Léa": "\u200b+33 Léa", "-Lou": "\u200b-Lou", "@Zoé": "\u200b@Zoé", "\tTab": "\u200b\tTab",
            "\rCr": "\"\u200b\rCr\"",
            "Ana-Lou": "Ana-Lou", "Émile=": "Émile=",
        }
        for name in names:
            folder.add(name, player_file(1, [result("01/12/2025", 1, 3)]))
            folder.add_details(name, [answer(1, 1, True, typed="2", level=1, date="2026-01-05T09:14:03")])
        table = run(["--csv", "-", folder.path])
        details = run(["--csv-details", "-", folder.path])
        self.assertEqual((table.returncode, details.returncode), (0, 0))
        self.assertEqual(sorted(table.stdout.decode("utf-8-sig").split("\r\n")[1:-1]),
                         sorted(field + ";2025-12-01;1;3" for field in names.values()))
        self.assertEqual(sorted(details.stdout.decode("utf-8-sig").split("\r\n")[1:-1]),
                         sorted(field + ";2026-01-05 09:14:03;1;1;1;2;1;0;4,2" for field in names.values()))


class CommandTest(unittest.TestCase):
    """Exit codes, the default folder, --open."""

    def test_exit_codes(self):
        folder = Folder(self)
        folder.add("Lou", player_file(1, []))
        os.mkdir(os.path.join(folder.path, "Dossier"))
        plain_file = os.path.join(folder.path, "Lou")
        out = os.path.join(folder.base, "out.html")
        cases = [
            # arguments, exit code, what standard output starts with, whether the usage is on stderr
            ([folder.path], 0, b"<!DOCTYPE html>", False),
            (["--help"], 0, "Usage\xa0: calquino-bilan".encode(), False),
            (["--version"], 0, b"calquino-bilan ", False),
            ([os.path.join(folder.base, "absent")], 1, b"", False),
            ([plain_file], 1, b"", False),
            (["--html", out, os.path.join(folder.base, "absent")], 1, b"", False),
            (["--html", os.path.join(folder.base, "no", "such", "folder.html"), folder.path], 1, b"", False),
            (["--pdf", folder.path], 2, b"", True),
            (["--html"], 2, b"", True),
            ([folder.path, folder.path], 2, b"", True),
            ([""], 2, b"", True),
            (["--html", "-", "--csv", "-", folder.path], 2, b"", True),
            (["--open=yes", folder.path], 2, b"", True),
        ]
        for args, code, stdout_start, usage in cases:
            with self.subTest(args=args):
                done = run(args)
                self.assertEqual(done.returncode, code, done.stderr)
                self.assertTrue(done.stdout.startswith(stdout_start), done.stdout[:80])
                if stdout_start == b"":
                    self.assertEqual(done.stdout, b"")
                stderr = done.stderr.decode()
                if code == 1:
                    self.assertEqual(len(stderr.splitlines()), 1, stderr)
                self.assertEqual("Usage\xa0: calquino-bilan" in stderr, usage, stderr)
        self.assertFalse(os.path.exists(out), "a page was written for a folder that cannot be listed")
        self.assertEqual(sorted(os.listdir(folder.base)), ["Eleves"])

    def test_one_pupils_sheet(self):
        folder = Folder(self)
        folder.add("Lou", player_file(2, [result("01/12/2025", 1, 12)]))
        folder.add("Notes", b"pas une fiche\r\n")
        done = run(["--eleve", "Lou", folder.path])
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        root = page_dom.parse(done.stdout.decode())
        self.assertEqual([h1.text() for h1 in root.iter("h1")], ["Lou"])
        self.assertIn("1 séance de jeu, soit 2 minutes", root.text())
        for args, code, message in [
            (["--eleve", "Zoé"], 1, "aucune fiche d'élève «\xa0Zoé\xa0»"),
            (["--eleve", "Notes"], 1, "Notes\xa0: ne commence pas"),
            (["--eleve", "Lou", "--csv", "-"], 2, "--eleve ne va qu'avec --html"),
            (["--eleve="], 2, "le nom de l'élève est vide"),
        ]:
            with self.subTest(args=args):
                done = run(args + [folder.path])
                self.assertEqual((done.returncode, done.stdout), (code, b""))
                self.assertIn(message, done.stderr.decode())

    def test_outputs_through_a_link_and_into_a_pipe(self):
        folder = Folder(self)
        folder.add("Lou", player_file(2, [result("01/12/2025", 2, 6)]))
        # A link keeps pointing to its file, which gets the table.
        real, link = os.path.join(folder.base, "vrai.csv"), os.path.join(folder.base, "lien.csv")
        with open(real, "w") as f:
            f.write("old")
        os.symlink("vrai.csv", link)
        done = run(["--csv", link, folder.path])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.islink(link))
        self.assertTrue(read(real).endswith(b"Lou;2025-12-01;2;6\r\n"))
        # A pipe is written into, never replaced by a file.
        pipe = os.path.join(folder.base, "tuyau")
        os.mkfifo(pipe)
        received = []
        reader = threading.Thread(target=lambda: received.append(read(pipe)))
        reader.start()
        done = run(["--csv", pipe, folder.path])
        reader.join(30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(stat.S_ISFIFO(os.lstat(pipe).st_mode))
        self.assertTrue(received and received[0].endswith(b"Lou;2025-12-01;2;6\r\n"), received)
        self.assertEqual(sorted(os.listdir(folder.base)), ["Eleves", "lien.csv", "tuyau", "vrai.csv"])

    def test_default_folder_and_a_pipe_that_is_never_waited_on(self):
        folder = Folder(self)
        folder.add("Lou", player_file(2, [result("01/12/2025", 2, 6)]))
        os.mkfifo(os.path.join(folder.path, "Tuyau"))
        done = run([], cwd=folder.base, timeout=10)
        self.assertEqual(done.returncode, 0)
        _, rows, order = rows_by_name(done.stdout.decode())
        self.assertEqual(order, ["Lou"])
        self.assertEqual(rows["Lou"][0][1:3], ["2", "1"])
        reason = "pas un fichier ordinaire (un tube, un périphérique…)"
        self.assertEqual(not_pupils(page_dom.parse(done.stdout.decode())), {"Tuyau": reason})
        self.assertEqual(done.stderr.decode(), "calquino-bilan" + NBSP + ": Tuyau" + NBSP + ": " + reason + "\n")

    def test_open_writes_the_page_to_the_cache_and_hands_it_to_the_browser(self):
        folder = Folder(self)
        folder.add("Lou", player_file(2, [result("01/12/2025", 2, 6)]))
        tools = os.path.join(folder.base, "bin")
        os.mkdir(tools)
        opened = os.path.join(folder.base, "opened")
        with open(os.path.join(tools, "xdg-open"), "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$@" > "%s"\n' % opened)
        os.chmod(os.path.join(tools, "xdg-open"), 0o755)
        env = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"],
                   XDG_CACHE_HOME=os.path.join(folder.base, "cache"))
        done = run(["--open"], cwd=folder.base, env=env)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
        page = os.path.join(folder.base, "cache", "calquino", "bilan-de-la-classe.html")
        for _ in range(100):  # the browser is started without waiting for it
            if os.path.exists(opened) and read(opened):
                break
            time.sleep(0.05)
        self.assertEqual(read(opened, False), page + "\n")
        self.assertEqual(rows_by_name(read(page, False))[2], ["Lou"])


if __name__ == "__main__":
    BILAN = os.path.abspath(sys.argv.pop(1))
    unittest.main()
