#!/usr/bin/env python3
"""calquino-bilan run as a process on fixture player folders.

    bilan_test.py PATH_TO_CALQUINO_BILAN [unittest arguments, e.g. a test class]"""

import datetime
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_dom  # noqa: E402

BILAN = None
HEADER = ["Élève", "Niveau", "Séances", "Dernière séance", "Derniers points", "Meilleurs points", "Progression"]


def result(date, level, points):
    return "%s -> Niveau %s : %s points." % (date, level, points)


def player_file(level, history, ending="\r\n"):
    lines = ["*_*", str(level)] + list(history)
    return "".join(line + ending for line in lines).encode()


class Folder:
    """A throw-away player folder."""

    def __init__(self, test):
        self.base = tempfile.mkdtemp(prefix="bilan-test-")
        test.addCleanup(shutil.rmtree, self.base, True)
        self.path = os.path.join(self.base, "Eleves", "KEMU1")
        os.makedirs(self.path)

    def add(self, name, data):
        with open(os.path.join(self.path.encode(), name.encode() if isinstance(name, str) else name), "wb") as f:
            f.write(data)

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
            "BadLevel": ['"abc" is an invalid integer', "1", "03/01/2026", "5", "5"],
            "EmptyFile": ['"" is an invalid integer', "0", "", "", ""],
            "LevelOnly": ["10", "0", "", "", ""],
            "Notes": ["3", "3", "09/01/2026", "8", "11"],
            "Dates": ["4", "5", "13/01/2026", "0", "4"],
        }
        for name, values in expected.items():
            with self.subTest(name=name):
                self.assertEqual(rows[name][0][1:6], values)
        self.assertEqual(set(rows), set(expected))

        # Lines that are not results are shown under the name as notes, the title and empty lines
        # left out.
        notes = [li.text() for li in rows["Notes"][1][0].iter("li")]
        self.assertEqual(notes, ["Très bien, Lou !", "14/12/25 -> Niveau 3 : 4 points.",
                                 "31/02/2026 -> Niveau 3 : 4 points.", "6/1/2026 -> Niveau x : 4 points."])
        self.assertEqual(list(rows["CrLf"][1][0].iter("li")), [])

        self.assertEqual(folder.snapshot(), before, "the player files were touched")

    def test_progression_chart_shows_the_points_and_the_levels(self):
        folder = Folder(self)
        folder.add("Lou", player_file(3, ["Tes résultats :", result("01/12/2025", 1, 4), result("02/12/2025", 1, 12),
                                          result("03/12/2025", 2, 10), result("04/12/2025", 3, 6)]))
        folder.add("Zoé", player_file(1, [result("01/12/2025", 1, 2)]))
        _, rows, _ = rows_by_name(page_of(self, folder))
        svg = next(rows["Lou"][1][6].iter("svg"))
        self.assertEqual(next(svg.iter("title")).text(), "4 séances, de 4 à 12 points, niveaux 1, 2, 3")
        points = next(svg.iter("polyline")).attrs["points"].split()
        self.assertEqual(len(points), 4)
        heights = [float(p.split(",")[1]) for p in points]
        self.assertTrue(heights[1] < heights[2] < heights[3] < heights[0], heights)  # higher is more points
        self.assertEqual(len(list(svg.iter("rect"))), 3)  # one band per level
        self.assertEqual(len([l for l in svg.iter("line") if "changement" in l.attrs.get("class", "")]), 2)
        one = next(rows["Zoé"][1][6].iter("svg"))
        self.assertEqual(next(one.iter("title")).text(), "1 séance, de 2 à 2 points, niveau 1")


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
        self.assertEqual(root.find_id("nombre-eleves").text(), "8")
        self.assertEqual(root.find_id("seances-semaine").text(), str(week + 1))
        self.assertEqual(root.find_id("seances-mois").text(), str(month + 1))
        bars = next(root.find_id("niveaux").iter("title")).text()
        self.assertEqual(bars, "Élèves par niveau : niveau 1 : 1, niveau 2 : 2, niveau 3 : 0, niveau 4 : 0, "
                               "niveau 5 : 0, niveau 6 : 0, niveau 7 : 0, niveau 8 : 2")
        self.assertIn("3 élèves sans niveau de 1 à 8 lisible", root.find_id("nombre-eleves").parent.parent.text())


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
        self.assertEqual(rows["Niveau"][0][1], '"<b>1</b>" is an invalid integer')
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
        expected = ('eleve;date;niveau;points\r\n'
                    '"Ana; ""la grande""";2026-02-01;1;4\r\n'
                    'Élodie;2026-01-02;1;0\r\n'
                    'Lou;2025-12-14;1;12\r\n'
                    'Lou;2026-01-05;2;3\r\n').encode()
        done = run(["--csv", "-", folder.path])
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, expected, b""))

        # Both outputs at once, to files; nothing on standard output.
        page, table = os.path.join(folder.base, "bilan.html"), os.path.join(folder.base, "bilan.csv")
        done = run(["--html", page, "--csv=" + table, folder.path])
        self.assertEqual((done.returncode, done.stdout), (0, b""))
        self.assertEqual(read(table), expected)
        self.assertEqual(rows_by_name(read(page, False))[2], ['Ana; "la grande"', "Élodie", "Lou", "Sans"])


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
            (["--help"], 0, "Usage : calquino-bilan".encode(), False),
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
                self.assertEqual("Usage : calquino-bilan" in stderr, usage, stderr)
        self.assertFalse(os.path.exists(out), "a page was written for a folder that cannot be listed")
        self.assertEqual(sorted(os.listdir(folder.base)), ["Eleves"])

    def test_default_folder_and_a_pipe_that_is_never_waited_on(self):
        folder = Folder(self)
        folder.add("Lou", player_file(2, [result("01/12/2025", 2, 6)]))
        os.mkfifo(os.path.join(folder.path, "Tuyau"))
        done = run([], cwd=folder.base, timeout=10)
        self.assertEqual(done.returncode, 0)
        _, rows, order = rows_by_name(done.stdout.decode())
        self.assertEqual(order, ["Lou", "Tuyau"])
        self.assertEqual(rows["Lou"][0][1:3], ["2", "1"])
        self.assertEqual(rows["Tuyau"][0][1:6], ["Access denied", "", "", "", ""])
        self.assertEqual(done.stderr.decode(), "calquino-bilan : Tuyau : Access denied\n")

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
