#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The committed pictures are what their generator draws, byte for byte.

    pictures_drawn_again.py GENERATOR PICTURES

GENERATOR is calquino-pictures (window/pictures/generate.cpp), PICTURES the folder of the committed
pictures. The generator draws every picture into a fresh folder; each file it writes must be in
PICTURES with the same bytes, and every PNG and SVG of PICTURES must be one it writes. A drawing
changed in generate.cpp without its pictures (or the reverse) fails here: draw them again with
`build/window/calquino-pictures window/pictures` and commit both. Exit code 1 on a difference."""

import os
import subprocess
import sys
import tempfile


def main():
    generator, pictures = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="calquino-pictures-") as drawn:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        subprocess.run([generator, drawn], env=env, check=True)
        made = set(os.listdir(drawn))
        committed = {name for name in os.listdir(pictures) if name.endswith((".png", ".svg"))}
        faults = ["%s: committed, but the generator no longer draws it" % name
                  for name in sorted(committed - made)]
        faults += ["%s: drawn, but not committed" % name for name in sorted(made - committed)]
        for name in sorted(made & committed):
            with open(os.path.join(drawn, name), "rb") as new, open(os.path.join(pictures, name), "rb") as old:
                if new.read() != old.read():
                    faults.append("%s: the committed file differs from the one drawn now" % name)
    for fault in faults:
        print(fault)
    print("%d pictures drawn, %d differences" % (len(made), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
