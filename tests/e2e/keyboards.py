#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end: the keys of a classroom's keyboards in the real program on a private X server.

    keyboards.py PATH/TO/calquino

- Enter held for 0.3, 1 and 2 seconds on a focused "Jouer", five times each, while two other
  processes keep both cores busy: each time the ready screen waits for a fresh Enter, the play
  clock never starts on the held key.
- Enter on the ready screen after "Niveau précédent" during play starts the play period.
- The number pad with Num Lock off (End, Down, Page Down, ...) types the answer.
- Under a French layout given to the X server, the keys of the top row type & é " ... in the
  registration box and their digits in the answer box. When the server does not take the French
  layout the test says so and leaves that part out.
- Dead keys on the French and Swiss French layouts: "^" before each digit of the answer types
  nothing (no "²" nor "¹" in the answer box), while the registration box still composes "ô".

Exit code 0 when it passed, 1 when it failed, 77 (skipped) only when Xvfb is not installed."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "pylib"))
from calquino_testkit.fixtures import HISTORY_TITLE, player_file, player_folder, write_player  # noqa: E402
from calquino_testkit.window import (BITBTN1, BUTTON5, COMBOBOX1, EDIT2, ENTRY_FACE, LIME, TABLE_WHITE,  # noqa: E402
                                     Run, caption, near)
from calquino_testkit.xsession import end_to_end, wait_for  # noqa: E402

NAME = "Lou"
COMMENCE_SPOT = (240, 180)  # inside "Commencer", away from its text; the left cover when it is gone
# The number pad's keys as they come with Num Lock off, by the digit printed on them.
NUMBER_PAD = {"0": "KP_Insert", "1": "KP_End", "2": "KP_Down", "3": "KP_Next", "4": "KP_Left",
              "5": "KP_Begin", "6": "KP_Right", "7": "KP_Home", "8": "KP_Up", "9": "KP_Prior"}
# The X keycodes of the top row, by the digit marked on the key.
TOP_ROW = {str(d % 10): 9 + d for d in range(1, 11)}
END_FACE = (48, 170, 0)
FRENCH_TOP_ROW = "&é\"'(-è_çà"
# The dead circumflex: right of P on a French keyboard, right of 0 on a Swiss one.
FRENCH_DEAD_CIRCUMFLEX = 34
SWISS_DEAD_CIRCUMFLEX = 21


class Keyboards:
    def __init__(self, x, run):
        self.x, self.run = x, run

    def menu(self, index, count=4):
        """Fichier, then its item number index (from 0) of count."""
        before = set(self.x.visible_windows())
        self.x.click(self.run.wx + 30, self.run.wy + 10)
        popup = wait_for(lambda: [w for w in self.x.visible_windows() if w not in before], 5,
                         "the menu Fichier to open")[0]
        px, py, pw, ph = self.x.geometry(popup)
        self.x.click(px + 40, py + 4 + int((ph - 8) * (index + 0.5) / count))
        wait_for(lambda: popup not in self.x.visible_windows(), 5, "the menu to close")

    def choose(self, level):
        """Types the player's name in the chooser: the player is loaded and "Jouer" enabled."""
        cx, cy, cw, ch = COMBOBOX1
        self.x.click(*self.run.entree(cx + 60, cy + ch // 2))
        time.sleep(0.2)
        self.x.key("ctrl+a")
        self.x.type(NAME)
        self.run.wait_title(caption(NAME, level), "the player to be loaded")

    def on_entry_screen(self):
        return near(self.run.shot().rgb(*self.run.entree(200, 280)), ENTRY_FACE, 4)

    def ready(self, shot=None):
        """The ready screen: the white table, and "Commencer" (grey) over the left cover."""
        shot = shot or self.run.shot()
        spot = shot.rgb(*self.run.play(*COMMENCE_SPOT))
        return (near(shot.rgb(*self.run.play(40, 50)), TABLE_WHITE, 4) and not near(spot, LIME)
                and max(spot) - min(spot) < 16 and min(spot) > 150)

    def playing(self):
        """"Commencer" gone: the first problem's closed cover shows where it was."""
        return near(self.run.shot().rgb(*self.run.play(*COMMENCE_SPOT)), LIME)

    def focus_jouer(self):
        """Gives "Jouer" the keyboard without clicking it: pressed, then released off it."""
        bx, by, bw, bh = BITBTN1
        self.x.run("xdotool", "mousemove", *map(str, self.run.entree(bx + bw // 2, by + bh // 2)),
                   "mousedown", "1")
        self.x.run("xdotool", "mousemove", *map(str, self.run.entree(200, 280)), "mouseup", "1")
        time.sleep(0.2)
        if not self.on_entry_screen():
            raise AssertionError("pressing the pointer on Jouer and releasing it off Jouer left the entry screen")

    def end_screen(self):
        """The end panel's green over the middle of the play area."""
        return near(self.run.shot().rgb(*self.run.play(215, 600)), END_FACE, 8)

    def focus_button(self, box):
        """Gives a button of the play area the keyboard without clicking it."""
        bx, by, bw, bh = box
        self.x.run("xdotool", "mousemove", *map(str, self.run.play(bx + bw // 2, by + bh // 2)),
                   "mousedown", "1")
        self.x.run("xdotool", "mousemove", *map(str, self.run.play(bx - 60, by + bh // 2)),
                   "mouseup", "1")
        time.sleep(0.2)

    def answer(self, keys):
        """Reads both cards, types their sum with keys(digit) and confirms; the score must change."""
        before = self.run.score_band()
        a = self.run.peek("Image3", (12, 120))
        b = self.run.peek("Image4", (228, 120))
        self.x.move(*self.run.play(400, 420))  # back on the table
        keys(str(a + b))
        self.x.key("Return")
        wait_for(lambda: self.run.score_band() != before, 5,
                 "the score to change after typing %d+%d=%d" % (a, b, a + b))
        return a + b


def held_enter(x, processes, kb):
    """Enter held on a focused "Jouer" while both cores are busy; returns the lines to print."""
    busy = [processes.start([sys.executable, "-c", "while True: pass"]) for _ in range(2)]
    started = {}
    try:
        for seconds in (0.3, 1.0, 2.0):
            for attempt in range(5):
                kb.focus_jouer()
                x.hold("Return", seconds)
                wait_for(lambda: near(kb.run.shot().rgb(*kb.run.play(40, 50)), TABLE_WHITE, 4), 10,
                         "the play area after Enter held %.1f s on Jouer" % seconds)
                time.sleep(1.2)  # a clock started by the held key would have hidden "Commencer"
                if not kb.ready():
                    started[seconds] = started.get(seconds, 0) + 1
                kb.menu(1)  # "Changer de joueur": back to the entry screen
                wait_for(kb.on_entry_screen, 5, "the entry screen after Changer de joueur")
                kb.choose(3)
    finally:
        for proc in busy:
            processes.end(proc)
    if started:
        raise AssertionError("Enter held on Jouer also started the play clock: %s" %
                             ", ".join("%.1f s: %d of 5" % kv for kv in sorted(started.items())))
    return "Enter held 0.3, 1 and 2 s on Jouer, five times each, both cores busy: the clock never started"


def dead_keys(x, run, kb, players):
    """A dead key before each digit of the answer: on the French layout "^" (right of P) then
    Shift and the key marked 2 would compose "²", on the Swiss French layout "^" (right of 0)
    then 1 would compose "¹". The answer box takes the digits; the registration box still
    composes ("^" then o gives "ô")."""
    def dead_then(dead, shift):
        def keys(digits):
            for d in digits:
                x.keycodes(dead)
                x.keycodes(TOP_ROW[d], shift=shift)
        return keys

    def next_problem():
        wait_for(lambda: (lambda s: run.covered("Image1", s) and run.covered("Image2", s))(run.shot()),
                 5, "the next problem under closed covers")

    next_problem()
    total = kb.answer(dead_then(FRENCH_DEAD_CIRCUMFLEX, True))
    print("French layout: ^ then Shift and each digit typed the answer %d" % total)
    x.run("setxkbmap", "-display", x.name, "-layout", "ch", "-variant", "fr", check=False)
    time.sleep(0.5)
    next_problem()
    total = kb.answer(dead_then(SWISS_DEAD_CIRCUMFLEX, False))
    print("Swiss French layout: ^ then each digit typed the answer %d" % total)

    kb.menu(1)  # "Changer de joueur"
    wait_for(kb.on_entry_screen, 5, "the entry screen after Changer de joueur")
    before = set(os.listdir(players))
    x.click(*run.centre_of(EDIT2, run.entree), repeat=2)
    time.sleep(0.2)
    x.type("L")
    x.keycodes(SWISS_DEAD_CIRCUMFLEX, 32)  # ^ then o
    x.click(*run.centre_of(BUTTON5, run.entree))
    name = wait_for(lambda: [n for n in os.listdir(players) if n not in before], 5,
                    "the player registered with a dead key")[0]
    if name != "L\u00f4":
        raise AssertionError("^ then o typed %r in the registration box, not 'L\u00f4'" % name)
    print("Swiss French layout: ^ then o typed %r in the registration box" % name)


def keyboards(x, processes, binary, scratch, log):
    folder = os.path.join(scratch, "work")
    players = player_folder(folder)
    os.makedirs(players)
    write_player(players, NAME, player_file(3, [HISTORY_TITLE]))
    run = Run(x, processes, binary, folder, log)
    kb = Keyboards(x, run)
    kb.choose(3)

    print(held_enter(x, processes, kb))

    # Enter after "Niveau précédent" during play: no control holds the keyboard
    kb.focus_jouer()
    x.key("Return")
    wait_for(kb.ready, 5, "the ready screen after Enter on Jouer")
    x.key("Return")
    wait_for(kb.playing, 5, "play to start on Enter")
    kb.menu(0)  # "Niveau précédent"
    run.wait_title(caption(NAME, 2), "level 2 after Niveau précédent")
    wait_for(kb.ready, 5, "the ready screen after Niveau précédent")
    x.key("Return")
    wait_for(kb.playing, 5, "play to start on Enter after Niveau précédent")
    print("Enter after Niveau précédent during play started the period")

    # the number pad with Num Lock off (Xvfb starts with Num Lock off)
    total = kb.answer(lambda digits: x.key(*[NUMBER_PAD[d] for d in digits]))
    print("answer %d typed on the number pad without Num Lock" % total)

    # the top row under a French layout, if the server takes one
    x.run("setxkbmap", "-display", x.name, "-layout", "fr", check=False)
    time.sleep(0.5)
    kb.menu(1)  # "Changer de joueur"
    wait_for(kb.on_entry_screen, 5, "the entry screen after Changer de joueur")
    x.click(*run.centre_of(EDIT2, run.entree), repeat=2)
    time.sleep(0.2)
    x.keycodes(*[TOP_ROW[d] for d in "123"])
    x.type("Lou")
    x.click(*run.centre_of(BUTTON5, run.entree))
    name = wait_for(lambda: [n for n in os.listdir(players) if n != NAME], 5,
                    "the player registered with the top row")[0]
    if name == FRENCH_TOP_ROW[:3] + "Lou":
        run.wait_title(caption(name, 1), "the new player to be loaded")
        x.click(*run.centre_of(BITBTN1, run.entree))
        wait_for(kb.ready, 5, "the ready screen")
        x.key("Return")
        wait_for(kb.playing, 5, "play to start")
        total = kb.answer(lambda digits: x.keycodes(*[TOP_ROW[d] for d in digits]))
        print("French layout: the top row typed %r in the registration box and the answer "
              "%d in the answer box" % (name[:3], total))
        dead_keys(x, run, kb, players)
    elif name == "123Lou":
        print("NOTE: the X server did not take the French layout (the top row typed "
              "digits in the registration box); the top row under it was not tried here")
    else:
        raise AssertionError("the top row typed %r in the registration box" % name)
    run.quit_by_menu()


if __name__ == "__main__":
    sys.exit(end_to_end(__doc__, "calquino-e2e-keys-", "e2e-keyboards-failure.png", keyboards))
