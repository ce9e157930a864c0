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
HEADER = ["Élève", "Niveau", "Séances", "Dernière séance", "Derniers points", "Meilleurs points", "Progression",
          "Sommes"]
DETAIL_HEADER = "date\tniveau\ta\tb\treponse\tjuste\tregards\tsecondes\n"
# The problem table, and the band of indices of each level.
PAIRS = [(0, 0), (1, 0), (1, 1), (0, 1), (2, 0), (0, 2), (2, 1), (1, 2), (2, 2), (3, 0), (0, 3), (3, 1), (1, 3), (3, 2),
         (2, 3), (4, 0), (0, 4), (4, 1), (1, 4), (5, 0), (0, 5), (3, 3), (4, 2), (2, 4), (5, 1), (1, 5), (4, 3), (3, 4),
         (5, 2), (2, 5), (4, 4), (5, 3), (3, 5), (5, 4), (4, 5), (5, 5)]
BANDS = {1: (1, 8), 2: (4, 12), 3: (7, 20), 4: (10, 25), 5: (12, 29), 6: (16, 32), 7: (20, 35), 8: (4, 35)}


def result(date, level, points):
    return "%s -> Niveau %s : %s points." % (date, level, points)


def player_file(level, history, ending="\r\n"):
    lines = ["*_*", str(level)] + list(history)
    return "".join(line + ending for line in lines).encode()


def answer(a, b, right, peeks=0, typed=None, level=3, date="2026-01-05T09:14:03", tenths=42):
    """One line of a detail file."""
    if typed is None:
        typed = str(a + b if right else a + b + 1)
    return "%s\t%s\t%d\t%d\t%s\t%d\t%d\t%d.%d\n" % (date, level, a, b, typed, 1 if right else 0, peeks,
                                                       tenths // 10, tenths % 10)


def sums_grid(cell):
    """The pupil's grid in the "Sommes" cell: {(a, b): (classes, tooltip, text alternative)}."""
    table = next(cell.iter("table"))
    return grid_cells(table)


def grid_cells(table):
    out = {}
    for a, tr in enumerate(list(table.iter("tr"))[1:]):
        for b, td in enumerate(td for td in tr.children if not isinstance(td, str) and td.tag == "td"):
            span = next(e for e in td.iter("span") if e.attrs.get("class") == "va")
            out[(a, b)] = (set(td.attrs.get("class", "").split()), td.attrs.get("title"), span.text())
    return out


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

    def add_details(self, name, lines, header=True):
        """The pupil's detail file, beside the player folder."""
        folder = os.path.join(self.base, "Eleves", "Details")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".tsv"), "wb") as f:
            f.write(((DETAIL_HEADER if header else "") + "".join(lines)).encode())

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


class DetailsTest(unittest.TestCase):
    """The grid of the 36 sums from the detail files, for each pupil and for the class."""

    def test_pupil_grid_counts_the_last_twenty_answers_of_each_sum(self):
        folder = Folder(self)
        folder.add("Lou", player_file(3, ["Tes résultats :"]))
        lines = [answer(4, 5, False)] * 5 + [answer(4, 5, True)] * 20            # only the last 20 count
        lines += [answer(2, 3, True)] * 2 + [answer(2, 3, True, 3)] * 3 + [answer(2, 3, False, 1)]
        lines += [answer(1, 2, False)] * 2 + [answer(1, 2, True, 1)] * 2         # a tie: the weaker
        lines += [answer(3, 1, True, 2), answer(3, 1, True)]
        lines += [answer(2, 3, True, 1)] * 25 + [answer(2, 3, False)] * 10        # 2+3 again: 10 of 20 wrong
        torn = answer(5, 5, True)[:-1]                                             # a torn last line
        folder.add_details("Lou", lines + ["pas une ligne\n", torn], header=False)
        _, rows, _ = rows_by_name(page_of(self, folder))
        grid = sums_grid(rows["Lou"][1][7])
        self.assertEqual(len(grid), 36)
        expected = {
            (4, 5): ("sait", "4+5 : sait ; 20 justes sans regarder, 0 juste en regardant, 0 faux"),
            (2, 3): ("pasencore", "2+3 : pas encore ; 0 juste sans regarder, 10 justes en regardant, 10 faux"),
            (1, 2): ("pasencore", "1+2 : pas encore ; 0 juste sans regarder, 2 justes en regardant, 2 faux"),
            (3, 1): ("compte", "3+1 : compte encore ; 1 juste sans regarder, 1 juste en regardant, 0 faux"),
            (5, 5): ("jamais", "5+5 : jamais posée"),
            (0, 0): ("jamais", "0+0 : jamais posée"),
        }
        first, last = BANDS[3]
        band = set(PAIRS[first:last])
        for (a, b), (state, text) in expected.items():
            with self.subTest(sum=(a, b)):
                classes, title, alternative = grid[(a, b)]
                if (a, b) in band:
                    text += " ; au niveau actuel"
                self.assertEqual((classes - {"bande"}, title, alternative), ({state}, text, text))
        self.assertEqual({ab for ab, (classes, _, _) in grid.items() if "bande" in classes}, band)
        self.assertEqual({ab for ab, (classes, _, _) in grid.items() if "jamais" not in classes},
                         {(4, 5), (2, 3), (1, 2), (3, 1)})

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
                self.assertEqual({ab for ab, (classes, _, _) in grid.items() if "bande" in classes},
                                 set(PAIRS[first:last]))

    def test_pupils_without_details_and_unreadable_details(self):
        folder = Folder(self)
        for name in ["Adam", "Lou", "Zoé", "Élodie"]:
            folder.add(name, player_file(1, []))
        folder.add_details("Lou", [])  # the header only
        folder.add_details("Élodie", [answer(1, 1, True)[:-1]])  # one torn line
        os.mkdir(os.path.join(folder.base, "Eleves", "Details", "Zoé.tsv"))
        done = run([folder.path])
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stderr.decode(), "calquino-bilan : Zoé (détail des réponses) : Access denied\n")
        html_text = done.stdout.decode()
        _, rows, _ = rows_by_name(html_text)
        for name in ["Adam", "Lou", "Élodie"]:
            self.assertEqual(rows[name][0][7], "pas encore de détail")
            self.assertEqual(list(rows[name][1][7].iter("table")), [])
        self.assertEqual(rows["Zoé"][0][7], "Access denied")
        self.assertEqual(page_dom.parse(html_text).find_id("sommes-classe").text(), "pas encore de détail")

    def test_class_grid_and_the_sums_most_pupils_still_count(self):
        folder = Folder(self)
        counts = {  # pupil: lines
            "A": [answer(4, 5, True, 1), answer(3, 4, True, 2), answer(2, 2, True), answer(1, 1, False)] +
                 [answer(4, 4, True)] * 20,
            "B": [answer(4, 5, True, 1), answer(3, 4, True, 1), answer(2, 2, True, 1), answer(4, 4, True, 1)],
            "C": [answer(4, 5, True, 3), answer(3, 4, True), answer(4, 4, True, 2)],
            "D": [answer(4, 5, False), answer(0, 5, True, 1)],
        }
        for name, lines in counts.items():
            folder.add(name, player_file(5, []))
            folder.add_details(name, lines)
        folder.add("E", player_file(5, []))  # no detail file: not counted
        root = page_dom.parse(page_of(self, folder))
        listed = [li.text() for li in root.find_id("regardent-encore").iter("li")]
        self.assertEqual(listed, [
            "4+5 : 3 élèves sur 4 regardent encore",
            "3+4 : 2 élèves sur 3 regardent encore",
            "4+4 : 2 élèves sur 3 regardent encore",
            "0+5 : 1 élève sur 1 regarde encore",   # the larger share first
            "2+2 : 1 élève sur 2 regarde encore",
        ])
        table = root.find_id("sommes-classe")
        grid = grid_cells(table)
        self.assertEqual(grid[(4, 5)][2], "4+5 : compte encore ; 3 élèves sur 4 regardent encore ; 0 réponse juste "
                                          "sans regarder, 3 réponses justes en regardant, 1 réponse fausse")
        self.assertEqual(grid[(1, 1)][2], "1+1 : pas encore ; 0 élève sur 1 regarde encore ; 0 réponse juste sans "
                                          "regarder, 0 réponse juste en regardant, 1 réponse fausse")
        self.assertEqual(grid[(5, 5)][2], "5+5 : jamais posée")
        # The colour is what most pupils show, however many answers each gave (a tie: the weaker).
        self.assertEqual({ab: classes for ab, (classes, _, _) in grid.items() if "jamais" not in classes},
                         {(4, 5): {"compte"}, (3, 4): {"compte"}, (4, 4): {"compte"}, (2, 2): {"compte"},
                          (0, 5): {"compte"}, (1, 1): {"pasencore"}})
        shown = {ab: td for ab, td in zip(grid, (td for tr in list(table.iter("tr"))[1:]
                                                 for td in tr.children if not isinstance(td, str) and td.tag == "td"))}
        self.assertEqual(shown[(4, 5)].text(skip_class="va"), "3")
        self.assertEqual(shown[(1, 1)].text(skip_class="va"), "")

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
        expected = ("eleve;date;niveau;a;b;reponse;juste;regards;secondes\r\n"
                    "\"'-Zoé; la grande\";2026-01-07 11:00:00;1;0;1;'@;0;0;0,0\r\n"
                    "'=1+1;2026-01-06 10:00:00;1;1;1;'+2;1;1;0,5\r\n"
                    "Lou;2026-01-05 09:14:03;2;4;5;09;1;0;4,7\r\n"
                    "Lou;2026-01-05 09:14:09;2;2;3;'-6;0;3;12,1\r\n").encode()
        done = run(["--csv-details", "-", folder.path])
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, expected, b""))
        done = run(["--csv", "-", "--csv-details", "-", folder.path])
        self.assertEqual(done.returncode, 2)


class FormulaGuardTest(unittest.TestCase):
    def test_text_that_a_spreadsheet_would_compute_stays_text(self):
        folder = Folder(self)
        names = {  # file name: field in both tables
            '=HYPERLINK("x";"y")': '"\'=HYPERLINK(""x"";""y"")"',
            "+33 Léa": "'+33 Léa", "-Lou": "'-Lou", "@Zoé": "'@Zoé", "\tTab": "'\tTab", "\rCr": "\"'\rCr\"",
            "Ana-Lou": "Ana-Lou", "Émile=": "Émile=",
        }
        for name in names:
            folder.add(name, player_file(1, [result("01/12/2025", 1, 3)]))
            folder.add_details(name, [answer(1, 1, True, typed="2", level=1, date="2026-01-05T09:14:03")])
        table = run(["--csv", "-", folder.path])
        details = run(["--csv-details", "-", folder.path])
        self.assertEqual((table.returncode, details.returncode), (0, 0))
        self.assertEqual(sorted(table.stdout.decode().split("\r\n")[1:-1]),
                         sorted(field + ";2025-12-01;1;3" for field in names.values()))
        self.assertEqual(sorted(details.stdout.decode().split("\r\n")[1:-1]),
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
