#!/usr/bin/env python3
"""The class summary opened in a real browser: headless Chromium loads the page written by
calquino-bilan and dumps the DOM it built; the table is read from that DOM.

    browser_test.py PATH_TO_CALQUINO_BILAN"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bilan_test  # noqa: E402
import page_dom  # noqa: E402
from bilan_test import Folder, answer, player_file, result, sums_grid  # noqa: E402

CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync"]


def chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise AssertionError("chromium is not installed (tools/install-deps installs it)")


def browse(page, *action):
    """Runs headless Chromium on the page with a fresh profile; gives its standard output."""
    profile = tempfile.mkdtemp(prefix="bilan-chromium-")
    try:
        done = subprocess.run([chromium()] + CHROMIUM_FLAGS + ["--user-data-dir=" + profile] + list(action) +
                              ["file://" + os.path.abspath(page)],
                              capture_output=True, timeout=120, env=dict(os.environ, LANG="fr_FR.UTF-8"))
    finally:
        shutil.rmtree(profile, True)
    if done.returncode != 0:
        raise AssertionError("chromium failed (%d): %s" % (done.returncode, done.stderr.decode(errors="replace")[-2000:]))
    return done.stdout


class BrowserTest(unittest.TestCase):
    def test_the_table_as_the_browser_builds_it(self):
        folder = Folder(self)
        folder.add("Lou", player_file(3, ["Tes résultats :", result("01/12/2025", 1, 12), "Bravo !",
                                          result("02/12/2025", 2, 10), result("3/12/2025", 3, 6)]))
        folder.add("Élodie", player_file(1, [result("2025-12-01", 1, 4)]))
        folder.add("adam", player_file("deux", []))
        folder.add("<img src=x onerror=alert(1)>", player_file(1, []))
        folder.add_details("Lou", [answer(4, 5, True, 2), answer(4, 5, True, 1), answer(4, 5, False)])
        page = os.path.join(folder.base, "bilan.html")
        done = bilan_test.run(["--html", page, folder.path])
        self.assertEqual(done.returncode, 0, done.stderr)

        root = page_dom.parse(browse(page, "--dump-dom").decode("utf-8"))
        header, body = page_dom.table_rows(root)
        self.assertEqual(header, bilan_test.HEADER)
        self.assertEqual([texts[0] for texts, _ in body], ["<img src=x onerror=alert(1)>", "adam", "Élodie", "Lou"])
        rows = {texts[0]: (texts, cells) for texts, cells in body}
        self.assertEqual(rows["Lou"][0][1:6], ["3", "3", "03/12/2025", "6", "12"])
        self.assertEqual(rows["adam"][0][1:6], ['"deux" is an invalid integer', "0", "", "", ""])
        self.assertEqual(rows["Élodie"][0][1:6], ["1", "1", "01/12/2025", "4", "4"])
        self.assertEqual([li.text() for li in rows["Lou"][1][0].iter("li")], ["Bravo !"])
        self.assertEqual(next(next(rows["Lou"][1][6].iter("svg")).iter("title")).text(),
                         "3 séances, de 6 à 12 points, niveaux 1, 2, 3")
        grid = sums_grid(rows["Lou"][1][7])
        self.assertEqual(grid[(4, 5)], ({"compte"}, "4+5 : compte encore ; 0 juste sans regarder, 2 justes en "
                                        "regardant, 1 faux", "4+5 : compte encore ; 0 juste sans regarder, 2 justes "
                                        "en regardant, 1 faux"))
        self.assertEqual(rows["Élodie"][0][7], "pas encore de détail")
        self.assertEqual([li.text() for li in root.find_id("regardent-encore").iter("li")],
                         ["4+5 : 1 élève sur 1 regarde encore"])
        self.assertEqual([e.tag for e in root.iter() if e.tag in ("img", "script")], [])
        self.assertEqual(root.find_id("nombre-eleves").text(), "4")


if __name__ == "__main__":
    bilan_test.BILAN = os.path.abspath(sys.argv.pop(1))
    unittest.main()
