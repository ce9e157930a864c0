#!/usr/bin/env python3
"""Makes docs/bilan.png: the class summary of a made-up class of 18 pupils, six weeks of play up to
today, written by calquino-bilan and photographed by headless Chromium.

    tools/bilan-screenshot.py [BUILD_DIR] [OUTPUT_PNG]"""

import datetime
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "bilan"))
from browser_test import CHROMIUM_FLAGS, chromium  # noqa: E402

PUPILS = ["Adam", "Ambre", "Chloé", "Élodie", "Émile", "Gabriel", "Inès", "Jade", "Jules", "Léa", "Louis",
          "Lou", "Maël", "Nour", "Raphaël", "Rose", "Théo", "Zoé"]


def history(rng, today, skill):
    """Results from six weeks ago to today: two or three play periods a week."""
    level, lines = 1, ["Tes résultats :"]
    day = today - datetime.timedelta(days=42)
    while day <= today:
        if day.weekday() < 5 and rng.random() < skill["often"]:
            points = max(0, min(16, round(rng.gauss(skill["base"] + level * 0.6, 2.2))))
            lines.append("%s -> Niveau %d : %d points." % (day.strftime("%d/%m/%Y"), level, points))
            if points >= 10 and level < 8:
                level += 1
        day += datetime.timedelta(days=1)
    return level, lines


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    output = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "docs", "bilan.png"))
    bilan = os.path.abspath(os.path.join(build, "bilan", "calquino-bilan"))
    rng = random.Random(7)
    today = datetime.date.today()
    scratch = tempfile.mkdtemp(prefix="bilan-shot-")
    try:
        folder = os.path.join(scratch, "Eleves", "KEMU1")
        os.makedirs(folder)
        for name in PUPILS:
            skill = {"often": rng.uniform(0.25, 0.7), "base": rng.uniform(3.5, 7.5)}
            level, lines = history(rng, today, skill)
            if name == "Nour":  # registered today, not played yet
                level, lines = 1, ["Tes résultats :"]
            if name == "Jules":
                lines.insert(len(lines) // 2, "Compte encore sur ses doigts pour 4+5.")
            with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as f:
                f.write("\r\n".join(["*_*", str(level)] + lines) + "\r\n")
        page = os.path.join(scratch, "bilan.html")
        subprocess.run([bilan, "--html", page], cwd=scratch, check=True)
        profile = os.path.join(scratch, "profile")
        subprocess.run([chromium()] + CHROMIUM_FLAGS + ["--user-data-dir=" + profile, "--hide-scrollbars",
                                                       "--window-size=1100,1200", "--screenshot=" + output,
                                                       "file://" + page],
                       check=True, capture_output=True, timeout=120)
        print(output)
    finally:
        shutil.rmtree(scratch, True)


if __name__ == "__main__":
    main()
