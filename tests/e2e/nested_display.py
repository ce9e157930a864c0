#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end: a held Enter in the real program on a nested X server, which sends every repeat of
a held key as a release and a press with the same timestamp, whatever the program asks for.

    nested_display.py PATH/TO/calquino

The program runs on Xephyr, whose screen is a window on the test's private Xvfb; the keys are
typed on Xvfb's keyboard into that window, as on a remote or nested display.

- Enter held for 0.3, 1 and 2 seconds on a focused "Jouer", five times each, first on an idle
  machine, then while two other processes keep both cores busy: the play clock never starts on
  the held key.
- Enter held in the answer box across the end of a play period: the end box "Bravo !" is still
  shown 1 s after the key comes up, and a fresh Enter closes it.
- Enter held 2 s on the focused "Continuer" of the end screen, with both cores busy: the ready
  screen waits for a fresh Enter. (The end screen comes only after a 100-second period, so it is
  held once.)

Exit code 0 when it passed, 1 when it failed, 77 (skipped) only when Xvfb is not installed."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "pylib"))
from calquino_testkit.fixtures import HISTORY_TITLE, player_file, player_folder, write_player  # noqa: E402
from calquino_testkit.window import TABLE_WHITE, Run, near  # noqa: E402
from calquino_testkit.xsession import Display, end_to_end, wait_for  # noqa: E402
from keyboards import NAME, Keyboards  # noqa: E402

PERIOD_SECONDS = 100
CONTINUER = (192 + 105, -2 + 111, 187, 69)  # in the play area's inner area
END_BOX = "Bravo !"


def holds_on_jouer(x, kb, host, busy):
    """Enter held on a focused "Jouer"; the count of holds that started the clock, by length."""
    started = {}
    for seconds in (0.3, 1.0, 2.0):
        for _ in range(5):
            kb.focus_jouer()
            host.hold("Return", seconds)
            wait_for(lambda: near(kb.run.shot().rgb(*kb.run.play(40, 50)), TABLE_WHITE, 4), 10,
                     "the play area after Enter held %.1f s on Jouer (%s)" % (seconds, busy))
            time.sleep(1.2)  # a clock started by the held key would have hidden "Commencer"
            if not kb.ready():
                started[seconds] = started.get(seconds, 0) + 1
            kb.menu(1)  # "Changer de joueur": back to the entry screen
            wait_for(kb.on_entry_screen, 5, "the entry screen after Changer de joueur")
            kb.choose(3)
    return started


def boxes(x):
    return [w for w in x.visible_windows() if x.window_name(w) == END_BOX]


def nested(x, processes, binary, scratch, log):
    host = x
    x = Display(processes, host=host)
    # No window manager on the host: its keyboard goes to the window under its pointer, Xephyr's.
    host.move(host.width // 2, host.height // 2)
    folder = os.path.join(scratch, "work")
    players = player_folder(folder)
    os.makedirs(players)
    write_player(players, NAME, player_file(3, [HISTORY_TITLE]))
    run = Run(x, processes, binary, folder, log)
    kb = Keyboards(x, run)
    kb.choose(3)

    failures = []
    started = holds_on_jouer(x, kb, host, "idle")
    if started:
        failures.append("idle: " + ", ".join("%.1f s: %d of 5" % kv for kv in sorted(started.items())))
    print("Enter held 0.3, 1 and 2 s on Jouer, five times each, idle: %d starts" % sum(started.values()))
    busy = [processes.start([sys.executable, "-c", "while True: pass"]) for _ in range(2)]
    try:
        started = holds_on_jouer(x, kb, host, "both cores busy")
        if started:
            failures.append("both cores busy: " +
                            ", ".join("%.1f s: %d of 5" % kv for kv in sorted(started.items())))
        print("Enter held 0.3, 1 and 2 s on Jouer, five times each, both cores busy: %d starts" %
              sum(started.values()))

        # a period to its end, with Enter held in the answer box as it ends
        kb.focus_jouer()
        host.key("Return")
        wait_for(kb.ready, 5, "the ready screen after Enter on Jouer")
        host.key("Return")
        wait_for(kb.playing, 5, "play to start on Enter")
        begun = time.monotonic()
        time.sleep(max(0.0, begun + PERIOD_SECONDS - 3 - time.monotonic()))
        host.run("xdotool", "keydown", "Return")
        try:
            wait_for(lambda: boxes(x) or (kb.run.title() and kb.end_screen()), 15,
                             "the end of the period while Enter is held")
            time.sleep(1.0)
        finally:
            host.run("xdotool", "keyup", "Return")
        time.sleep(1.0)
        if not boxes(x):
            failures.append("Enter held across the end of the period closed the end box")
        else:
            print("Enter held across the end of a period: the end box still shown 1 s after the release")
            host.key("Return")
            wait_for(lambda: not boxes(x), 5, "a fresh Enter to close the end box")

        # "Continuer" of the end screen, given the keyboard without being clicked
        wait_for(kb.end_screen, 5, "the end screen")
        kb.focus_button(CONTINUER)
        host.hold("Return", 2.0)
        wait_for(kb.ready, 10, "the ready screen after Enter held on Continuer")
        time.sleep(1.2)
        if not kb.ready():
            failures.append("Enter held 2 s on Continuer started the clock")
        else:
            print("Enter held 2 s on Continuer, both cores busy: the clock did not start")
    finally:
        for proc in busy:
            processes.end(proc)
    if failures:
        raise AssertionError("; ".join(failures))
    run.quit_by_menu()


if __name__ == "__main__":
    sys.exit(end_to_end(__doc__, "calquino-e2e-nested-", "e2e-nested-failure.png", nested))
