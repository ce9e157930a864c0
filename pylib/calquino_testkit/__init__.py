# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the Python tests, the benchmarks and the tools share, in one place:

- xsession: a private X server (Xvfb) driven by xdotool, and its screenshots;
- window: the program's window on that server, where its controls lie and what its pixels show;
- chromium: headless Chromium on a page;
- fixtures: player files and detail files, and the problem table they are drawn from.

A script puts the folder above this package on its path and imports from it by name:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
    from calquino_testkit.xsession import Display, Processes

(with one ".." more for a script two folders down, as under tests/)."""
