#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end: a pupil registers, plays one problem and quits, in the real program on a private X
server; a second start in the same folder lists the pupil.

    pupil_plays.py PATH/TO/calquino

The pupil's actions go through xdotool and everything the test knows about the screen comes from
screenshots: the cards are read from the five dot centres of each card picture, the score from the
gauge. Exit code 0 when it passed, 1 when it failed, 77 (skipped) only when Xvfb is not installed."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "pylib"))
from calquino_testkit.fixtures import player_folder  # noqa: E402
from calquino_testkit.window import (BITBTN1, BUTTON5, COMBOBOX1, EDIT2, ENTRY_FACE, TABLE_WHITE,  # noqa: E402
                                     Run, caption, near)
from calquino_testkit.xsession import end_to_end, wait_for  # noqa: E402

NAME = "Lou"
CAPTION = caption(NAME, 1)
COMMENCE_OVER_COVER = (260, 200)        # inside "Commencer" and inside the left cover


def expected_file(dates, points):
    header = b"*_*\r\n1\r\nTes r\xc3\xa9sultats :\r\n"
    return [header + ("%s -> Niveau 1 : %d points.\r\n" % (d, points)).encode() for d in dates]


def first_run(x, processes, binary, folder, log, player_file):
    run = Run(x, processes, binary, folder, log)
    shot = run.shot()
    if not near(shot.rgb(*run.entree(200, 280)), ENTRY_FACE, 4):
        raise AssertionError("the entry screen is not on show: %s" % (shot.rgb(*run.entree(200, 280)),))

    # Register: double-click the registration box, type the name, "Inscrire".
    x.click(*run.centre_of(EDIT2, run.entree), repeat=2)
    time.sleep(0.2)
    x.type(NAME)
    x.click(*run.centre_of(BUTTON5, run.entree))
    run.wait_title(CAPTION, "the registered player to be loaded")
    wait_for(lambda: os.path.exists(player_file), 5, "the player file")
    with open(player_file, "rb") as f:
        registered = f.read()
    if registered != b"*_*\r\n1\r\nTes r\xc3\xa9sultats :\r\n":
        raise AssertionError("player file after registration: %r" % registered)

    # "Jouer": the ready screen shows the white card table.
    x.click(*run.centre_of(BITBTN1, run.entree))
    wait_for(lambda: near(run.shot().rgb(*run.play(40, 50)), TABLE_WHITE, 4), 5, "the ready screen")

    # "Commencer" lies over the middle of the left cover: clicked there, it vanishes from under a
    # pointer that does not move, and the cover the first problem closed stays closed.
    x.click(*run.play(*COMMENCE_OVER_COVER))
    wait_for(lambda: (lambda s: run.covered("Image1", s) and run.covered("Image2", s))(run.shot()), 5,
             "the first problem with both covers closed")
    time.sleep(0.5)
    if not run.covered("Image1"):
        raise AssertionError("the left cover lifted under a pointer that did not move after Commencer")
    score_before = wait_for(run.score_band, 5, "the score 0 in the gauge")

    # Peek under each cover once (2 peeks: a right answer still scores), resting on the second.
    a = run.peek("Image3", (12, 120))
    b = run.peek("Image4", (228, 120))
    wait_for(lambda: run.covered("Image1"), 5, "the left cover to close when the pointer left it")
    print("cards read from the screen: %d and %d" % (a, b))

    # "3." opens the error box over the resting pointer; OK closes it. Neither counts a peek, so
    # the right answer then still scores.
    before = set(x.visible_windows())
    x.type("3.")
    x.key("Return")
    box = wait_for(lambda: [w for w in x.visible_windows() if w not in before], 5, "the error box for 3.")[0]
    if x.window_name(box) != "calquino":
        raise AssertionError("the error box is titled %r" % x.window_name(box))
    x.key("Return")
    wait_for(lambda: box not in x.visible_windows(), 5, "the error box to close on OK")
    time.sleep(0.3)
    x.key("BackSpace", "BackSpace")
    x.type(str(a + b))
    x.key("Return")
    wait_for(lambda: run.score_band() != score_before, 5,
             "the score in the gauge to change after answering %d+%d=%d" % (a, b, a + b))

    dates = [time.strftime("%d/%m/%Y")]
    run.quit_by_menu()
    dates.append(time.strftime("%d/%m/%Y"))
    with open(player_file, "rb") as f:
        saved = f.read()
    if saved not in expected_file(dates, 1):
        raise AssertionError("player file after quitting:\n  got      %r\n  expected %r" %
                             (saved, expected_file(dates, 1)[-1]))
    return saved


def second_run(x, processes, binary, folder, log, player_file, saved):
    # The program reads no command line: Qt's options for the window's place and size and for a
    # right-to-left layout change nothing (Run checks the size and the centring, quit_by_menu
    # finds "Fichier" on the left).
    run = Run(x, processes, binary, folder, log, ["-qwindowgeometry", "300x200+0+0", "-reverse"])
    if run.title() == CAPTION:
        raise AssertionError("a fresh start already names the player")
    # Open the chooser's list with its arrow and pick its first entry: the player listed.
    cx, cy, cw, ch = COMBOBOX1
    before = set(x.visible_windows())
    x.click(*run.entree(cx + cw - 10, cy + ch // 2))
    popup = wait_for(lambda: [w for w in x.visible_windows() if w not in before], 5,
                     "the chooser's list to drop down")[0]
    px, py, pw, ph = x.geometry(popup)
    x.click(px + pw // 2, py + 20)
    run.wait_title(CAPTION, "the player chosen from the list to be loaded")
    run.quit_by_menu()
    with open(player_file, "rb") as f:
        if f.read() != saved:
            raise AssertionError("a run without points changed the player file")
    entries = sorted(os.listdir(os.path.dirname(player_file)))
    if entries != [NAME]:
        raise AssertionError("stray entries in the player folder: %s" % entries)


def play(x, processes, binary, scratch, log):
    folder = os.path.join(scratch, "work")
    os.mkdir(folder)
    player_file = os.path.join(player_folder(folder), NAME)
    # The first start is under another name: the application title (the error box's) is still
    # the program file's own name.
    link = os.path.join(scratch, "autre-nom.bin")
    os.symlink(binary, link)
    saved = first_run(x, processes, link, folder, log, player_file)
    second_run(x, processes, binary, folder, log, player_file, saved)


if __name__ == "__main__":
    sys.exit(end_to_end(__doc__, "calquino-e2e-", "e2e-failure.png", play))
