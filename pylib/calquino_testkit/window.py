# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's window on a private X server: where its controls lie, what its pixels show, and
one start of the program with its window found on the screen."""

import os
import subprocess

from calquino_testkit.xsession import wait_for

# The window: 851 x 674, a 20-pixel menu bar, then the inner area where the play area lies at
# left 19, top 1; the play area's own inner area starts 2 pixels right of and 16 below its corner.
WINDOW_SIZE = (851, 674)
PLAY_INNER = (19 + 2, 20 + 1 + 16)
ENTREE = (0, -15)                        # the entry panel, in the play area's inner area
EDIT2 = (65, 158, 274, 29)               # in the entry panel
BUTTON5 = (156, 196, 93, 40)
COMBOBOX1 = (36, 322, 318, 57)
BITBTN1 = (113, 405, 160, 149)
CARDS = {"Image1": (64, 110), "Image2": (464, 110)}       # in the play area's inner area
COVERS = {"Image3": (66, 109, 242, 241), "Image4": (463, 110, 240, 240)}
DOTS = ((46, 46), (192, 46), (120, 120), (46, 192), (192, 192))
GAUGE = (517 + 10, 494 + 10, 252, 87)
# The score's digits stand in the middle of the gauge; the time bar rises from the bottom and
# stays below row 66 for the first 20 seconds, so this band shows the score alone.
SCORE_BAND = (50, 4, 152, 60)

ENTRY_FACE = (221, 221, 255)
TABLE_WHITE = (255, 255, 255)
CARD_FACE = (255, 252, 252)
LIME = (226, 255, 0)


def caption(name, level):
    """The window's title while that player plays at that level."""
    return " Trouver le résoultat d'une somme. Tu es %s et tu joues au niveau %d." % (name, level)


def near(rgb, want, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, want))


def is_black(rgb):
    return max(rgb) < 70


def program_env(x, runtime):
    """The environment the program runs in on the display x: the C locale, the X11 platform, and
    its own runtime folder (made if missing)."""
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    return dict(x.env, LC_ALL="C", LANG="C", QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)


class Run:
    """One start of the program in the working folder, with the window found on screen."""

    def __init__(self, x, processes, binary, folder, log, arguments=()):
        self.x = x
        env = program_env(x, os.path.join(os.path.dirname(folder), "runtime"))
        self.proc = processes.start([binary] + list(arguments), cwd=folder, env=env, stdout=log, stderr=log)
        self.window = wait_for(self._main_window, 15, "the window of calquino to be mapped")
        self.wx, self.wy, width, height = x.geometry(self.window)
        if (width, height) != WINDOW_SIZE:
            raise AssertionError("window is %dx%d, expected %dx%d" % ((width, height) + WINDOW_SIZE))
        centred = ((x.width - width) // 2, (x.height - height) // 2)
        if (self.wx, self.wy) != centred:
            raise AssertionError("window at %d,%d, expected centred at %d,%d" % ((self.wx, self.wy) + centred))

    def _main_window(self):
        if self.proc.poll() is not None:
            raise AssertionError("calquino ended at start-up with code %d" % self.proc.returncode)
        for w in self.x.visible_windows():
            if self.x.geometry(w)[2:] == WINDOW_SIZE:
                return w
        return None

    # screen coordinates of points given in the play area's inner area, or in the entry panel
    def play(self, x, y):
        return self.wx + PLAY_INNER[0] + x, self.wy + PLAY_INNER[1] + y

    def entree(self, x, y):
        return self.play(ENTREE[0] + x, ENTREE[1] + y)

    def centre_of(self, box, origin):
        return origin(box[0] + box[2] // 2, box[1] + box[3] // 2)

    def shot(self):
        return self.x.shot(self.wx, self.wy, *WINDOW_SIZE)

    def title(self):
        return self.x.window_name(self.window)

    def wait_title(self, title, what):
        wait_for(lambda: self.title() == title, 10, "%s (title %r, now %r)" % (what, title, self.title()))

    # --- the play screen -----------------------------------------------------------------------

    def dot_pixels(self, shot, card):
        cx, cy = CARDS[card]
        return [shot.rgb(*self.play(cx + dx, cy + dy)) for dx, dy in DOTS]

    def card_if_lifted(self, card):
        """The number on the card when its cover is lifted (every dot centre black or card
        colour), else None."""
        pixels = self.dot_pixels(self.shot(), card)
        if not all(is_black(p) or near(p, CARD_FACE, 8) for p in pixels):
            return None
        return sum(1 for p in pixels if is_black(p)) or "0"

    def covered(self, card, shot=None):
        return all(near(p, LIME) for p in self.dot_pixels(shot or self.shot(), card))

    def score_band(self):
        x, y, w, h = SCORE_BAND
        gx, gy = self.play(GAUGE[0], GAUGE[1])
        shot = self.x.shot(gx + x, gy + y, w, h)
        return frozenset((i, j) for j in range(h) for i in range(w)
                         if is_black(shot.rgb(gx + x + i, gy + y + j)))

    def peek(self, cover, at):
        """Moves the pointer onto a cover and reads the card under it."""
        box = COVERS[cover]
        self.x.move(*self.play(box[0] + at[0], box[1] + at[1]))
        card = "Image1" if cover == "Image3" else "Image2"
        value = wait_for(lambda: self.card_if_lifted(card), 5,
                         "%s to lift and show %s (dot centres now %s)" %
                         (cover, card, self.dot_pixels(self.shot(), card)))
        return int(value)

    # --- the menu -----------------------------------------------------------------------------

    def quit_by_menu(self):
        """Fichier > Quitter: opens the menu with a click, then clicks its last item."""
        before = set(self.x.visible_windows())
        self.x.click(self.wx + 30, self.wy + 10)
        popup = wait_for(lambda: [w for w in self.x.visible_windows() if w not in before], 5,
                         "the menu Fichier to open")[0]
        px, py, pw, ph = self.x.geometry(popup)
        self.x.click(px + 40, py + ph - 12)
        try:
            code = self.proc.wait(10)
        except subprocess.TimeoutExpired:
            raise AssertionError("calquino still running 10 s after Fichier > Quitter")
        if code != 0:
            raise AssertionError("calquino ended with code %d" % code)
