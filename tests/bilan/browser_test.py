#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The class summary opened in a real browser: headless Chromium loads the page written by
calquino-bilan and dumps the DOM it built; the table is read from that DOM. The same page at a
phone's width must not overflow sideways, and printed to PDF as the print dialog does by default
(no background graphics) every cell of the grids must still show its mark, on colours that differ
in lightness. On a class with one pupil of each kind, the watch list and the groups name exactly
those pupils, the rows' charts draw on the class's time axis (a pupil who started today at today's
end, two weeks away as two weeks without a line), a pupil's sheet prints on one A4 sheet, and a
second summary says what changed.

    browser_test.py PATH_TO_CALQUINO_BILAN"""

import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "pylib"))
import bilan_test  # noqa: E402
import page_dom  # noqa: E402
from bilan_test import NBSP, Folder, numbers, sums_grid  # noqa: E402
from calquino_testkit.chromium import browse  # noqa: E402
from calquino_testkit.fixtures import answer, player_file, result  # noqa: E402

MARKS = {"s": "✓", "c": "∴", "p": "✗", "r": "?"}


def luminance(css_colour):
    """The relative luminance of an rgb(r, g, b) colour; a transparent one shows the white paper."""
    values = re.findall(r"[\d.]+", css_colour)
    if len(values) == 4 and float(values[3]) == 0:
        values = ["255"] * 3
    channels = [float(v) / 255 for v in values[:3]]
    linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def contrast(a, b):
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def measured(page, width):
    """Loads the page in a frame of the given width, inside a page of the test's own whose script
    writes down, into its DOM, the page's width once laid out and the colours of the grid cells of
    each state (the summary itself runs no script); gives what it wrote."""
    wrapper = page + ".%d.html" % width
    with open(wrapper, "w", encoding="utf-8") as f:
        f.write("""<!DOCTYPE html><html><body style="margin:0">
<iframe id="page" src="%s" style="width:%dpx;height:900px;border:0"></iframe>
<script>
document.getElementById("page").addEventListener("load", (event) => {
  const doc = event.target.contentDocument, view = event.target.contentWindow;
  const out = {width: doc.documentElement.scrollWidth, viewport: view.innerWidth, cells: {}};
  for (const state of ["s", "c", "p", "r", "j"]) {
    const td = doc.querySelector(".grille td." + state);
    if (td) { const style = view.getComputedStyle(td); out.cells[state] = [style.backgroundColor, style.color]; }
  }
  out.page = view.getComputedStyle(doc.body).backgroundColor;
  out.boxes = {};
  for (const id of ["surveiller", "a-surveiller", "groupes", "nombre-eleves", "eleves"]) {
    const element = doc.getElementById(id);
    if (element) { const box = element.getBoundingClientRect(); out.boxes[id] = [box.top, box.bottom]; }
  }
  // where each row's chart draws, as days from today on the plot's time axis
  out.charts = {};
  for (const row of doc.querySelectorAll("#eleves > tbody > tr")) {
    const plot = row.querySelector(".courbe > svg");
    if (!plot) continue;
    // the plot's edges on the screen: its view box's, the first day and today
    const view = plot.viewBox.baseVal, ctm = plot.getScreenCTM(), days = [];
    const left = view.x * ctm.a + ctm.e, right = (view.x + view.width) * ctm.a + ctm.e;
    for (const path of row.querySelectorAll(".courbe path.points, .courbe path.un")) {
      const m = path.getScreenCTM(), length = path.getTotalLength();
      for (let i = 0; i <= 400; ++i) {
        const p = path.getPointAtLength(length * i / 400);
        days.push(((p.x * m.a + p.y * m.c + m.e - left) / (right - left) - 1) * view.width);
      }
    }
    out.charts[row.querySelector("th").firstChild.textContent] = {span: view.width, width: right - left, days: days};
  }
  document.body.setAttribute("data-mesures", JSON.stringify(out));
});
</script></body></html>""" % (os.path.basename(page), width))
    root = page_dom.parse(browse(wrapper, "--allow-file-access-from-files", "--window-size=1400,1000",
                                 "--dump-dom").decode("utf-8"))
    body = next(root.iter("body"))
    if "data-mesures" not in body.attrs:
        raise AssertionError("the page in the frame could not be measured")
    out = json.loads(body.attrs["data-mesures"])
    if out["viewport"] != width:
        raise AssertionError("the frame is %d pixels wide, not %d" % (out["viewport"], width))
    return out


class BrowserTest(unittest.TestCase):
    def setUp(self):
        folder = Folder(self)
        today = datetime.date.today().strftime("%d/%m/%Y")
        folder.add("Lou", player_file(3, ["Tes résultats :", result("01/12/2025", 1, 12), "Bravo !",
                                          result("02/12/2025", 2, 10), result("3/12/2025", 3, 6)]))
        folder.add("Élodie", player_file(1, [result("2025-12-01", 1, 4)]))
        folder.add("adam", player_file("deux", []))
        folder.add("<img src=x onerror=alert(1)>", player_file(1, []))
        folder.add("Inès", player_file(9, [result(today, 8, 14 + i % 20) for i in range(1500)]))
        folder.add_details("Lou", [answer(4, 5, True, 2), answer(4, 5, True, 1), answer(4, 5, False)] +
                           [answer(1, 1, True)] * 3 + [answer(2, 2, False)] * 3 + [answer(3, 3, True)])
        folder.add_details("Inès", [answer(4, 5, True, 2)] * 3 + [answer(1, 2, True)] * 4)
        self.folder = folder
        self.page = os.path.join(folder.base, "bilan.html")
        done = bilan_test.run(["--html", self.page, folder.path])
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_the_table_as_the_browser_builds_it(self):
        root = page_dom.parse(browse(self.page, "--dump-dom").decode("utf-8"))
        header, body = page_dom.table_rows(root)
        self.assertEqual(header, bilan_test.HEADER)
        self.assertEqual([texts[0] for texts, _ in body], ["<img src=x onerror=alert(1)>", "adam", "Élodie", "Inès", "Lou"])
        rows = {texts[0]: (texts, cells) for texts, cells in body}
        # Today's answers without a point are a period of their own.
        self.assertEqual(rows["Lou"][0][1:6], ["3", "4", datetime.date.today().strftime("%d/%m/%Y"), "6", "12"])
        self.assertEqual(rows["Élodie"][0][1:6], ["1", "1", "01/12/2025", "4", "4"])
        self.assertEqual([li.text() for li in rows["Lou"][1][0].iter("li")], ["Bravo !"])
        self.assertEqual(next(next(rows["Lou"][1][6].iter("svg")).iter("title")).text(),
                         "3 séances, de 6 à 12 points, niveaux 1, 2, 3, du 01/12/2025 au " +
                         datetime.date.today().strftime("%d/%m/%Y"))
        grid = sums_grid(rows["Lou"][1][7])
        self.assertEqual(grid[(4, 5)], ({"c"}, "∴"))
        self.assertEqual(grid[(1, 1)], ({"s"}, "✓"))
        self.assertEqual(grid[(2, 2)], ({"p", "b"}, "✗"))  # in the band of level 3, outlined
        self.assertEqual(numbers(rows["Lou"][1][7])["4+5"],
                         "4+5 : compte encore ; 0 sans regarder, 2 avec 1 ou 2 regards, 0 avec 3 regards ou plus, 1 faux")
        self.assertEqual(rows["Élodie"][0][7], "détail non disponible")
        # A level line that does not read: a pupil to check, at the top of the page.
        self.assertEqual(bilan_test.to_check(root)["adam"][0],
                         "niveau illisible" + NBSP + ": «" + NBSP + "deux" + NBSP + "» n'est pas un nombre entier.")
        self.assertEqual(bilan_test.not_pupils(root), {})
        self.assertEqual([e.tag for e in root.iter() if e.tag in ("img", "script")], [])
        self.assertEqual(root.find_id("nombre-eleves").text(), "5")

    def test_a_phone_width_and_the_colours_of_the_cells(self):
        wide, narrow = measured(self.page, 1280), measured(self.page, 390)
        self.assertLessEqual(wide["width"], 1280)
        self.assertLessEqual(narrow["width"], 390, "the page overflows a phone's width")
        cells = wide["cells"]
        self.assertEqual(set(cells), {"s", "c", "p", "r", "j"})
        page = luminance(wide["page"])
        coloured = {state: luminance(cells[state][0]) for state in ("s", "c", "p")}
        for state, (background, colour) in cells.items():
            with self.subTest(state=state):
                self.assertGreaterEqual(contrast(luminance(background), luminance(colour)), 4.5, "mark on its cell")
                if state in coloured:
                    self.assertGreaterEqual(contrast(coloured[state], page), 3, "cell against the page")
        # In black and white the three states still differ in lightness.
        ordered = sorted(coloured.values())
        for darker, lighter in zip(ordered, ordered[1:]):
            self.assertGreaterEqual(contrast(darker, lighter), 1.5, coloured)

    def test_printed_without_background_graphics_every_cell_shows_its_mark(self):
        if not shutil.which("pdftotext"):
            raise AssertionError("pdftotext is not installed (tools/install-deps installs poppler-utils)")
        root = page_dom.parse(browse(self.page, "--dump-dom").decode("utf-8"))
        expected = {mark: 0 for mark in MARKS.values()}
        for table in root.iter("table"):
            if "grille" in table.classes():
                for td in table.iter("td"):
                    for state in td.classes() & set(MARKS):
                        expected[MARKS[state]] += 1
        self.assertTrue(all(expected.values()), expected)
        pdf = os.path.join(self.folder.base, "bilan.pdf")
        browse(self.page, "--no-pdf-header-footer", "--print-to-pdf=" + pdf)  # backgrounds off, as by default
        text = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], capture_output=True, check=True,
                              timeout=60).stdout.decode("utf-8")
        for mark, count in expected.items():
            with self.subTest(mark=mark):
                if mark == "?":  # a question mark may stand in a text too
                    self.assertGreaterEqual(text.count(mark), count)
                else:
                    self.assertEqual(text.count(mark), count)


def pdf_pages(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, check=True, timeout=60).stdout.decode()
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


def pdf_text(pdf):
    return subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], capture_output=True, check=True,
                          timeout=60).stdout.decode("utf-8")


class ClassOfEachKindTest(unittest.TestCase):
    """A class with one pupil of each kind the teacher must see first: the watch list, the groups of
    need, a pupil's sheet printed on one A4 sheet, all sheets printed one page each, and a second
    summary after more play."""

    def setUp(self):
        if not shutil.which("pdfinfo"):
            raise AssertionError("pdfinfo is not installed (tools/install-deps installs poppler-utils)")
        today = datetime.date.today()
        day = lambda n: (today - datetime.timedelta(days=n)).strftime("%d/%m/%Y")  # noqa: E731
        at = lambda n, minute=0: "%sT09:%02d:00" % ((today - datetime.timedelta(days=n)).isoformat(), minute)  # noqa: E731
        self.folder = folder = Folder(self)
        # plays every day, knows 1+1: nothing to watch, in no group
        folder.add("Lou", player_file(2, [result(day(0), 1, 12)]))
        folder.add_details("Lou", [answer(1, 1, True, date=at(0))] * 3)
        # a level line that does not read
        folder.add("Adam", player_file("deux", [result(day(0), 2, 6)]))
        # the first to play, 30 days ago; away for two weeks, then stopped two weeks ago; got 4+5 wrong then
        folder.add("Jean-Baptiste", player_file(3, [result(day(n), 3, 8) for n in (30, 29, 15, 14)]))
        folder.add_details("Jean-Baptiste", [answer(4, 5, False, date=at(14))] * 3)
        # 25 periods at level 1, counts on 3+4
        folder.add("Enzo", player_file(1, [result(day(n), 1, 5) for n in range(24, -1, -1)]))
        folder.add_details("Enzo", [answer(1, 1, True, date=at(0))] * 3 + [answer(3, 4, True, 1, date=at(0))] * 3)
        # 6 periods today, every answer wrong: no point, so no history line
        folder.add("Timéo", player_file(1, []))
        folder.add_details("Timéo", [answer(2, 1, False, date=at(0, 3 * n)) for n in range(6)])
        # right, but only after 3 peeks or more
        folder.add("Chloé", player_file(1, [result(day(0), 1, 3)]))
        folder.add_details("Chloé", [answer(1, 2, True, 3, date=at(0))] * 30)
        self.page = os.path.join(folder.base, "bilan.html")
        self.sheets = os.path.join(folder.base, "fiches.html")
        done = bilan_test.run(["--html", self.page, "--fiches", self.sheets, folder.path])
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_watch_list_and_groups_name_exactly_those_pupils(self):
        root = page_dom.parse(browse(self.page, "--dump-dom").decode("utf-8"))
        watched = [li.text().replace(NBSP, " ") for li in root.find_id("a-surveiller").iter("li")]
        self.assertEqual(watched, [
            "Adam : fiche à vérifier (niveau illisible : « deux » n'est pas un nombre entier)",
            "Jean-Baptiste : pas joué depuis 14 jours",
            "Timéo : 6 séances, aucun point",
            "Enzo : niveau 1 depuis 25 séances",
            "Chloé : 30 bonnes réponses sur 30 sans point en 4 semaines : regarde sous les caches 3 fois ou plus",
        ])
        # each name leads to its row
        rows = {row.attrs.get("id"): row for row in root.iter("tr") if row.attrs.get("id", "").startswith("eleve-")}
        for li in root.find_id("a-surveiller").iter("li"):
            link = next(li.iter("a"))
            self.assertEqual(next(rows[link.attrs["href"][1:]].iter("th")).text().split("fiche")[0], link.text())
        groups = {}
        for number in (1, 2, 3):
            group = root.find_id("groupe-%d" % number)
            self.assertIsNotNone(group, number)
            names = next(p for p in group.iter("p") if "noms" in p.classes()).text()
            groups[number] = names.split(", ")
        self.assertEqual(groups, {1: ["Chloé", "Timéo"], 2: ["Enzo"], 3: ["Jean-Baptiste"]})
        # the peeks apart from the mistakes, in the row
        _, body = page_dom.table_rows(root)
        texts = {t[0]: t for t, _ in body}
        self.assertEqual(texts["Chloé"][bilan_test.HEADER.index("Réponses (4 semaines)")],
                         "0 justes sans regarder" "0 justes avec 1 ou 2 regards"
                         "30 justes avec 3 regards ou plus (sans point)" "0 fausses")
        self.assertEqual(texts["Lou"][bilan_test.HEADER.index("Sues")], "1/34")

    def test_the_first_screen_shows_the_watch_list_and_the_groups(self):
        wide = measured(self.page, 1280)["boxes"]
        self.assertLessEqual(wide["a-surveiller"][1], 800, wide)  # the whole list on a 1280 x 800 screen
        self.assertLess(wide["groupes"][0], 400, wide)  # the groups beside it
        narrow = measured(self.page, 390)["boxes"]
        self.assertEqual(min(narrow, key=lambda id: narrow[id][0]), "surveiller", narrow)  # first on a phone
        self.assertLess(narrow["a-surveiller"][1], 844, narrow)

    def test_the_rows_charts_share_the_class_time_axis(self):
        charts = measured(self.page, 1280)["charts"]
        self.assertEqual(set(charts), {"Lou", "Adam", "Jean-Baptiste", "Enzo", "Chloé"})  # Timéo has no point
        for name, chart in charts.items():
            self.assertEqual(chart["span"], 30, name)  # from Jean-Baptiste's first period to today
            self.assertGreater(chart["width"], 200, name)

        def drawn(name, first, last):
            """Whether the chart draws from the day first to the day last (days before today), within
            a third of a day, and nowhere else."""
            days = charts[name]["days"]
            return min(days) == Near(-first, 0.3) and max(days) == Near(-last, 0.3)

        # a pupil who started today stands at today's end, not across the chart
        self.assertTrue(drawn("Lou", 0, 0), charts["Lou"]["days"][:3])
        self.assertTrue(drawn("Enzo", 24, 0))
        # two weeks away show as two weeks without a line, and the two weeks since as nothing
        jb = charts["Jean-Baptiste"]["days"]
        self.assertTrue(drawn("Jean-Baptiste", 30, 14), (min(jb), max(jb)))
        self.assertEqual([d for d in jb if -28.7 < d < -15.3], [])

    def test_a_pupils_sheet_prints_on_one_sheet_and_all_sheets_one_page_each(self):
        sheet = os.path.join(self.folder.base, "chloe.html")
        done = bilan_test.run(["--eleve", "Chloé", "--html", sheet, self.folder.path])
        self.assertEqual(done.returncode, 0, done.stderr)
        root = page_dom.parse(browse(sheet, "--dump-dom").decode("utf-8"))
        self.assertEqual(root.find_id("sait").text().replace(NBSP, " "),
                         "Sait par cœur : pas encore de somme (0 somme sur 34)")
        self.assertEqual(root.find_id("entrainer").text().replace(NBSP, " "), "À s'entraîner : 1+2")
        marks = [td.text() for table in root.iter("table") if "grille" in table.classes() for td in table.iter("td")
                 if td.classes() & set(MARKS)]
        pdf = os.path.join(self.folder.base, "chloe.pdf")
        browse(sheet, "--no-pdf-header-footer", "--print-to-pdf=" + pdf)  # backgrounds off, as by default
        self.assertEqual(pdf_pages(pdf), 1)
        text = pdf_text(pdf)
        for mark in set(marks) - {"?"}:
            self.assertEqual(text.count(mark), marks.count(mark), mark)
        self.assertNotIn("vérifier", text)  # nothing for the teacher alone
        # without colour, every state of the legend still has its mark
        for mark in ("✓", "∴", "✗"):
            self.assertIn(mark, text)
        # every sheet in one file, one printed page each
        pdf = os.path.join(self.folder.base, "fiches.pdf")
        browse(self.sheets, "--no-pdf-header-footer", "--print-to-pdf=" + pdf)
        self.assertEqual(pdf_pages(pdf), 6)
        # and each row of the class page links to its pupil's sheet
        root = page_dom.parse(browse(self.page, "--dump-dom").decode("utf-8"))
        sheets = page_dom.parse(read_text(self.sheets))
        for row in root.iter("tr"):
            if row.attrs.get("id", "").startswith("eleve-"):
                link = next(next(row.iter("th")).iter("a"))
                name, anchor = link.attrs["href"].split("#")
                self.assertEqual(name, "fiches.html")
                self.assertEqual(next(sheets.find_id(anchor).iter("h1")).text(), link.text())

    def test_a_second_summary_after_more_play_says_what_changed(self):
        root = page_dom.parse(read_text(self.page))
        self.assertIn("premier bilan", root.find_id("depuis").text())
        today = datetime.date.today().strftime("%d/%m/%Y")
        self.folder.add("Enzo", player_file(2, [result(today, 1, 5)] * 25 + [result(today, 1, 12)]))
        self.folder.add("Nina", player_file(1, [result(today, 1, 4)]))
        done = bilan_test.run(["--html", self.page, self.folder.path])
        self.assertEqual(done.returncode, 0, done.stderr)
        root = page_dom.parse(browse(self.page, "--dump-dom").decode("utf-8"))
        self.assertEqual(root.find_id("niveaux-gagnes").text().replace(NBSP, " "), "Niveaux gagnés : Enzo (1 → 2)")
        self.assertEqual(root.find_id("nouveaux").text().replace(NBSP, " "), "Nouveaux élèves : Nina")
        self.assertEqual(root.find_id("commence").text().replace(NBSP, " "), "Ont commencé : Nina")


class Near(float):
    """A number equal to those within tolerance of it."""

    def __new__(cls, value, tolerance):
        near = super().__new__(cls, value)
        near.tolerance = tolerance
        return near

    def __eq__(self, other):
        return abs(float(self) - other) <= self.tolerance

    __hash__ = float.__hash__


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


if __name__ == "__main__":
    bilan_test.BILAN = os.path.abspath(sys.argv.pop(1))
    unittest.main()
