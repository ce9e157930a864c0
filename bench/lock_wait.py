#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Benchmark of the player's lock on a network share: prints figures; it checks nothing and fails
only when a measurement cannot be made.

    bench/lock_wait.py [BUILD_DIR] [--saver PATH] [--rounds N] [--padding LINES]

Two computers (two sshfs mounts of one folder served by an sshd of its own on the loopback, as the
reliability tests make it: tests/reliability/share.py) save one pupil as fast as they can, N saves
each (300 by default), starting together. calquino-reliability-saver prints the steady clock
before and after each save; the time of a save is the wait for the lock plus the save itself
(read, write, flush, rename, give the lock up). Printed: the median and the 99th percentile of
those times for both savers together, and the same for the saves of one saver alone (the save
without any wait), so that the wait shows as the difference; the saves that failed are counted.
--saver runs another build's saver (an earlier version's, to compare); its command line must be
the same (BASE NAME WRITER PADDING ROUNDS GO).
"""

import argparse
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "reliability"))
import share  # noqa: E402


def run_savers(saver, bases, rounds, padding):
    go = os.path.join(bases[0], "go")
    processes = []
    for i, base in enumerate(bases):
        os.makedirs(os.path.join(base, "Eleves", "KEMU1"), exist_ok=True)
        p = subprocess.Popen([saver, base, "Lou", f"w{i}", str(padding), str(rounds),
                              os.path.join(base, "go")], stdout=subprocess.PIPE, text=True)
        if p.stdout.readline().strip() != "ready":
            sys.exit(f"saver {i} did not start")
        processes.append(p)
    open(go, "w").close()
    times, failed = [], 0
    for p in processes:
        for line in p.stdout:
            words = line.split()
            if words and words[0] == "saved":
                times.append((int(words[3]) - int(words[2])) / 1000.0)
            elif words and words[0] == "error:":
                failed += 1
        p.wait()
    return times, failed


def percentile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(q * (len(ordered) - 1))))]


def figures(label, times, failed):
    print(f"| {label} | {len(times)} | {statistics.median(times):.1f} | {percentile(times, 0.99):.1f} "
          f"| {max(times):.1f} | {failed} |", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--saver")
    parser.add_argument("--rounds", type=int, default=300)
    parser.add_argument("--padding", type=int, default=20)
    args = parser.parse_args()
    saver = os.path.abspath(args.saver or os.path.join(args.build, "tests", "reliability",
                                                      "calquino-reliability-saver"))
    if not os.access(saver, os.X_OK):
        sys.exit(f"no saver at {saver}: build the target calquino-reliability-saver")
    with share.mounted() as (_, mounts):
        os.makedirs(os.path.join(mounts[0], "alone"))
        os.makedirs(os.path.join(mounts[0], "two"))
        print(f"\nSaves of one pupil on the sshfs mount, {args.rounds} per saver ({saver}), in ms\n")
        print("| savers | saves | median | 99th percentile | longest | failed |")
        print("|---|---|---|---|---|---|")
        figures("one alone", *run_savers(saver, [os.path.join(mounts[0], "alone")], args.rounds,
                                         args.padding))
        figures("two at once", *run_savers(saver, [os.path.join(m, "two") for m in mounts[:2]],
                                           args.rounds, args.padding))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except SystemExit as end:
        # no share on this machine (said on standard output): nothing measured, `make bench` goes on
        sys.exit(0 if end.code == share.SKIPPED else end.code)
