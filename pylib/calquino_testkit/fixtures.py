# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Player files and detail files, as the game writes them, for tests, benchmarks and tools.

A player file is the title line "*_*", the level, then the history lines, each ended by CR LF. A
detail file holds one line per judged answer, tab-separated, under a header line. Both folders lie
below the folder the game is started in."""

import datetime
import os

# The problem table (the index of each sum a + b) and, by level, the band of indices it draws
# from (first included, last excluded). Written out here again on purpose, not read from the
# rules' code: the tests of the class summary check its grids against this second reading, and
# the tools draw made-up classes from it.
PAIRS = [(0, 0), (1, 0), (1, 1), (0, 1), (2, 0), (0, 2), (2, 1), (1, 2), (2, 2), (3, 0), (0, 3), (3, 1), (1, 3), (3, 2),
         (2, 3), (4, 0), (0, 4), (4, 1), (1, 4), (5, 0), (0, 5), (3, 3), (4, 2), (2, 4), (5, 1), (1, 5), (4, 3), (3, 4),
         (5, 2), (2, 5), (4, 4), (5, 3), (3, 5), (5, 4), (4, 5), (5, 5)]
BANDS = {1: (1, 8), 2: (4, 12), 3: (7, 20), 4: (10, 25), 5: (12, 29), 6: (16, 32), 7: (20, 35), 8: (4, 35)}

HISTORY_TITLE = "Tes résultats :"  # the first history line of a registered player
DETAIL_HEADER = "date\tniveau\ta\tb\treponse\tjuste\tregards\tsecondes\n"


def player_folder(base):
    """The player folder below the folder the game is started in."""
    return os.path.join(base, "Eleves", "KEMU1")


def details_folder(base):
    """The folder of the detail files, beside the player folder."""
    return os.path.join(base, "Eleves", "Details")


def result(date, level, points):
    """A result line of the history."""
    return "%s -> Niveau %s : %s points." % (date, level, points)


def player_file(level, history, ending="\r\n"):
    """A player file's bytes: the title line, the level and the history lines."""
    lines = ["*_*", str(level)] + list(history)
    return "".join(line + ending for line in lines).encode()


def answer(a, b, right, peeks=0, typed=None, level=3, date=None, tenths=42):
    """One line of a detail file, today at 09:14:03 unless a date is given; typed is the right sum
    or the sum plus one unless given."""
    if date is None:
        date = datetime.date.today().isoformat() + "T09:14:03"
    if typed is None:
        typed = str(a + b if right else a + b + 1)
    return "%s\t%s\t%d\t%d\t%s\t%d\t%d\t%d.%d\n" % (date, level, a, b, typed, 1 if right else 0, peeks,
                                                       tenths // 10, tenths % 10)


def write_player(folder, name, data):
    """Writes a player file (bytes) of that name (text, or bytes for a name that is not UTF-8)."""
    with open(os.path.join(folder.encode(), name.encode() if isinstance(name, str) else name), "wb") as f:
        f.write(data)


def write_details(folder, name, lines, header=True):
    """Writes the pupil's detail file in folder (made if missing): the header, then the lines."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".tsv"), "wb") as f:
        f.write(((DETAIL_HEADER if header else "") + "".join(lines)).encode())
