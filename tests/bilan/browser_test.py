#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The class summary opened in a real browser: headless Chromium loads the page written by
calquino-bilan and dumps the DOM it built; the table is read from that DOM. The same page at a
phone's width must not overflow sideways, and printed to PDF as the print dialog does by default
(no background graphics) every cell of the grids must still show its mark, on colours that differ
in lightness.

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
                         "3 séances, de 6 à 12 points, niveaux 1, 2, 3")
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


if __name__ == "__main__":
    bilan_test.BILAN = os.path.abspath(sys.argv.pop(1))
    unittest.main()
