#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes docs/bilan.png, docs/bilan-telephone.png, docs/bilan-print.png and docs/bilan-eleve-print.png:
the class summary of a made-up class of 21 pupils, six weeks of play up to today (the player files and
the detail files of every answer, a pupil of each kind the watch list names), written by
calquino-bilan and photographed by headless Chromium at 1280 x 800 and at a phone's 390 pixels;
then the same page, and one pupil's sheet, printed to PDF as the print dialog does by default (no
background graphics), the first page in shades of grey, as a black-and-white printer gives it.

    tools/bilan-screenshot.py [BUILD_DIR] [OUTPUT_DIR]"""

import datetime
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pylib"))
from calquino_testkit.chromium import browse  # noqa: E402
from calquino_testkit.fixtures import (BANDS, HISTORY_TITLE, PAIRS, answer, details_folder, player_file,  # noqa: E402
                                       player_folder, result, write_details, write_player)

PUPILS = ["Adam", "Ambre", "Chloé", "Élodie", "Émile", "Enzo", "Gabriel", "Inès", "Jade", "Jean-Baptiste", "Jules",
          "Léa", "Louis", "Lou", "Maël", "Nour", "Raphaël", "Rose", "Théo", "Timéo", "Zoé"]
# The pupils a teacher must see first: one who stopped playing two weeks ago, one who stays at level 1,
# one who never scores, one who answers right but only after three peeks or more; and, for the charts
# on their time axis, one who started this week and one who did not play for two weeks in between.
KINDS = {"Jean-Baptiste": {"until": 14}, "Enzo": {"often": 0.95, "start": 0.02, "learning": 0.0},
         "Timéo": {"wrong": True}, "Chloé": {"peeker": True}, "Rose": {"since": 3, "often": 0.9},
         "Maël": {"away": (24, 11)}}


def play_period(rng, level, known, learning, start, skill=None):
    """One play period of 100 seconds at a level: the detail lines and the points. known[index] is
    how well the pupil knows a sum (0 to 1); it grows with every answer."""
    skill = skill or {}
    lines, points, clock, recent = [], 0, 1.0, []
    first, last = BANDS[level]
    while True:
        index = rng.choice([i for i in range(first, last) if i not in recent[-4:]])
        recent.append(index)
        a, b = PAIRS[index]
        if rng.random() < known[index]:
            peeks, right = (0 if rng.random() < 0.9 else 1), rng.random() < 0.97
            seconds = rng.uniform(1.2, 3.5)
        elif rng.random() < 0.75:  # counts the dots under the covers
            peeks, right = rng.choice([1, 2, 2, 3, 4]), rng.random() < 0.85
            seconds = rng.uniform(5.0, 12.0)
        else:
            peeks, right = 0, rng.random() < 0.3
            seconds = rng.uniform(1.5, 6.0)
        if skill.get("peeker") and right:
            peeks = rng.choice([3, 3, 4, 5])
        if skill.get("wrong"):
            right = False
        if clock + seconds > 100:
            return lines, points
        clock += seconds
        typed = a + b if right else max(0, a + b + rng.choice([-2, -1, 1, 1, 2]))
        when = start + datetime.timedelta(seconds=clock)
        lines.append(answer(a, b, right, peeks, str(typed), level, when.strftime("%Y-%m-%dT%H:%M:%S"),
                            round(seconds * 10)))
        if right and peeks < 3:
            points += 1
        known[index] += learning * (1 - known[index]) * (1.5 if peeks == 0 else 1)
        clock += 0.7 if right else 2.8


def history(rng, today, skill):
    """Play periods from six weeks ago to today, two or three a week: the history lines and the
    detail lines."""
    level, lines, details = 1, [HISTORY_TITLE], []
    known = [min(0.9, skill["start"] * (2.0 if a + b <= 3 else 1.0)) for a, b in PAIRS]
    day = today - datetime.timedelta(days=skill.get("since", 42))
    last = today - datetime.timedelta(days=skill.get("until", 0))
    away = skill.get("away", (-1, -1))
    while day <= last:
        playing = not away[1] <= (today - day).days <= away[0]
        if day.weekday() < 5 and playing and rng.random() < skill["often"]:
            start = datetime.datetime.combine(day, datetime.time(9, 0)) + datetime.timedelta(minutes=rng.randrange(360))
            answers, points = play_period(rng, level, known, skill["learning"], start, skill)
            details += answers
            if points:  # the game writes no line for a period without a point
                lines.append(result(day.strftime("%d/%m/%Y"), level, points))
            if points >= 10 and level < 8:
                level += 1
        day += datetime.timedelta(days=1)
    return level, lines, details


def grey_page(pdf, png, page=1):
    subprocess.run(["pdftoppm", "-gray", "-png", "-r", "110", "-f", str(page), "-l", str(page), "-singlefile", pdf,
                    png[:-len(".png")]], check=True, timeout=120)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    docs = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "docs"))
    shots = {name: os.path.join(docs, name + ".png")
             for name in ("bilan", "bilan-telephone", "bilan-print", "bilan-eleve-print")}
    bilan = os.path.abspath(os.path.join(build, "bilan", "calquino-bilan"))
    rng = random.Random(7)
    today = datetime.date.today()
    scratch = tempfile.mkdtemp(prefix="bilan-shot-")
    try:
        folder = player_folder(scratch)
        os.makedirs(folder)
        for name in PUPILS:
            skill = {"often": rng.uniform(0.45, 0.8), "start": rng.uniform(0.02, 0.2),
                     "learning": rng.uniform(0.04, 0.16)}
            skill.update(KINDS.get(name, {}))
            level, lines, details = history(rng, today, skill)
            if name == "Nour":  # registered today, not played yet
                level, lines = 1, [HISTORY_TITLE]
            else:
                write_details(details_folder(scratch), name, details)
            if name == "Jules":
                lines.insert(len(lines) // 2, "Compte encore sur ses doigts pour 4+5.")
            write_player(folder, name, player_file(level, lines))
        page = os.path.join(scratch, "bilan.html")
        sheets = os.path.join(scratch, "fiches.html")
        subprocess.run([bilan, "--html", page, "--fiches", sheets], cwd=scratch, check=True)
        # The first screen of a laptop, and of a phone.
        browse(page, "--hide-scrollbars", "--window-size=1280,800", "--screenshot=" + shots["bilan"], lang=None)
        browse(page, "--hide-scrollbars", "--window-size=390,844", "--screenshot=" + shots["bilan-telephone"],
               lang=None)
        pdf = os.path.join(scratch, "bilan.pdf")
        browse(page, "--no-pdf-header-footer", "--print-to-pdf=" + pdf, lang=None)
        grey_page(pdf, shots["bilan-print"])
        # A pupil's sheet, printed as the print dialog does by default (no background graphics).
        pupil = os.path.join(scratch, "eleve.html")
        subprocess.run([bilan, "--eleve", "Inès", "--html", pupil], cwd=scratch, check=True)
        pdf = os.path.join(scratch, "eleve.pdf")
        browse(pupil, "--no-pdf-header-footer", "--print-to-pdf=" + pdf, lang=None)
        grey_page(pdf, shots["bilan-eleve-print"])
        for shot in shots.values():
            print(shot)
        if os.environ.get("BILAN_SHOT_KEEP"):
            shutil.copytree(scratch, os.environ["BILAN_SHOT_KEEP"], dirs_exist_ok=True)
    finally:
        shutil.rmtree(scratch, True)


if __name__ == "__main__":
    main()
