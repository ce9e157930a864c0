#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows build's figures, under Wine on a private Xvfb display: the start-up of calquino.exe
(from the start of the process to its 851 x 674 window being mapped) against the floor of the
Linux benchmark (bench/floor.cpp) built the same way with the same static Qt, taking turns, with
Wine's server kept running (a warm start, as every start after the first one of a session); and
the installer's size. Prints a Markdown table; checks nothing.

    bench/windows.py WINDOWS_BUILD_DIR SETUP_EXE [--runs N]"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "pylib"))
from calquino_testkit.window import WINDOW_SIZE  # noqa: E402
from calquino_testkit.xsession import Display, Processes  # noqa: E402
from run import MapWatcher, markdown, note  # noqa: E402


def start_once(x, watcher, processes, argv, cwd, env):
    watcher.drain()
    started = time.monotonic()
    proc = processes.start(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        mapped, _ = watcher.wait_map(
            lambda window, override: not override and x.geometry(str(window))[2:] == WINDOW_SIZE, 60)
        return mapped - started
    finally:
        processes.end(proc)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("setup")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    calquino = os.path.join(build, "app", "calquino.exe")
    floor = os.path.join(build, "bench", "calquino-floor.exe")
    processes = Processes()
    scratch = tempfile.mkdtemp(prefix="calquino-bench-wine-")
    try:
        x = Display(processes)
        watcher = MapWatcher(x.name)
        env = dict(x.env, WINEPREFIX=os.path.join(scratch, "prefix"), WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="fr_FR.UTF-8")
        subprocess.run(["wineboot", "--init"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True, timeout=180)
        server = processes.start(["wineserver", "-f", "-p"], env=env)  # kept running between the starts
        times = {"calquino.exe": [], "floor": []}
        start_once(x, watcher, processes, ["wine", floor], scratch, env)  # Wine's first start, not counted
        for i in range(args.runs):
            folder = tempfile.mkdtemp(dir=scratch, prefix="class-")
            times["calquino.exe"].append(start_once(x, watcher, processes, ["wine", calquino], folder, env))
            times["floor"].append(start_once(x, watcher, processes, ["wine", floor], scratch, env))
            note("  run %d/%d: calquino.exe %.0f ms, floor %.0f ms" %
                 (i + 1, args.runs, times["calquino.exe"][-1] * 1000, times["floor"][-1] * 1000))
        processes.end(server)
        median = {k: statistics.median(v) for k, v in times.items()}
        ratio = median["calquino.exe"] / median["floor"]
        size = os.path.getsize(args.setup)
        print()
        print(markdown([
            ("Windows, under Wine %s" % subprocess.run(["wine", "--version"], stdout=subprocess.PIPE,
                                                       stderr=subprocess.DEVNULL, text=True).stdout.strip(),
             "calquino.exe", "floor"),
            ("start-up, median of %d (ms)" % args.runs, "%.0f" % (median["calquino.exe"] * 1000),
             "%.0f" % (median["floor"] * 1000)),
            ("start-up, min / max (ms)", "%.0f / %.0f" % (min(times["calquino.exe"]) * 1000,
                                                         max(times["calquino.exe"]) * 1000),
             "%.0f / %.0f" % (min(times["floor"]) * 1000, max(times["floor"]) * 1000)),
            ("start-up ratio (bound 1.2)", "%.2f %s" % (ratio, "ok" if ratio <= 1.2 else "OVER"), ""),
            ("installer %s" % os.path.basename(args.setup), "%.1f MB (%d bytes; aim 25 MB)" % (size / 1e6, size),
             ""),
        ]))
        return 0
    finally:
        processes.end_all()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
