#!/usr/bin/env python3
"""End-to-end: a pupil registers, plays one problem and quits, in the real program on a private X
server; a second start in the same folder lists the pupil.

    pupil_plays.py PATH/TO/calquino

The pupil's actions go through xdotool and everything the test knows about the screen comes from
screenshots: the cards are read from the five dot centres of each card picture, the score from the
gauge. Exit code 0 when it passed, 1 when it failed, 77 (skipped) only when Xvfb is not installed."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import Display, Processes, XvfbUnavailable, wait_for  # noqa: E402

SKIPPED = 77
NAME = "Lou"
CAPTION = " Trouver le résoultat d'une somme. Tu es %s et tu joues au niveau 1." % NAME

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
COMMENCE_OVER_COVER = (260, 200)        # inside "Commencer" and inside the left cover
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


def near(rgb, want, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, want))


def is_black(rgb):
    return max(rgb) < 70


class Run:
    """One start of the program in the working folder, with the window found on screen."""

    def __init__(self, x, processes, binary, folder, log, arguments=()):
        self.x = x
        env = dict(x.env, LC_ALL="C", LANG="C", QT_QPA_PLATFORM="xcb",
                   XDG_RUNTIME_DIR=os.path.join(os.path.dirname(folder), "runtime"))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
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


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    binary = os.path.abspath(sys.argv[1])
    # a test runner's timeout ends the test with SIGTERM: still end the programs and the server
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit("FAILED: ended by SIGTERM"))
    started = time.monotonic()
    processes = Processes()
    scratch = tempfile.mkdtemp(prefix="calquino-e2e-")
    folder = os.path.join(scratch, "work")
    os.mkdir(folder)
    player_file = os.path.join(folder, "Eleves", "KEMU1", NAME)
    log_path = os.path.join(scratch, "calquino.log")
    x = None
    try:
        try:
            x = Display(processes)
        except XvfbUnavailable as e:
            print("SKIPPED: %s" % e)
            return SKIPPED
        # The first start is under another name: the application title (the error box's) is
        # still the program file's own name.
        link = os.path.join(scratch, "autre-nom.bin")
        os.symlink(binary, link)
        with open(log_path, "wb") as log:
            saved = first_run(x, processes, link, folder, log, player_file)
            second_run(x, processes, binary, folder, log, player_file, saved)
        print("passed in %.1f s on display %s" % (time.monotonic() - started, x.name))
        return 0
    except AssertionError as e:
        print("FAILED: %s" % e)
        if x is not None:
            # what the screen showed when the test gave up, beside the test's working folder
            shot = os.path.abspath("e2e-failure.png")
            if subprocess.run(["import", "-window", "root", shot], env=x.env).returncode == 0:
                print("screen at the failure: %s" % shot)
        try:
            with open(log_path, "rb") as f:
                text = f.read().decode(errors="replace").strip()
            if text:
                print("calquino said:\n" + text)
        except OSError:
            pass
        return 1
    finally:
        processes.end_all()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
