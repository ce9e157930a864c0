#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Benchmark of calquino-bilan: prints a Markdown table of figures; it checks nothing and fails only
when a measurement cannot be made.

    bench/bilan.py [BUILD_DIR] [--runs N]

- a class of 500 pupils with 1,000 result lines each (about 20 MB of player files): the wall-clock
  time and the CPU time (user + system, from wait4) of writing the page and the table
  (--html FILE --csv FILE), and of each alone, min and median of N runs, with the files in the
  page cache (one run before the measured ones); the CPU time changes less when other programs
  share the machine;
- peak memory (the child's maximum RSS, from wait4) for 50 and for 500 pupils of 1,000 lines, to
  show that memory follows the largest player file, not the number of pupils;
- the size of the page and of the table written;
- the same 500 pupils with a detail file of 2,000 judged answers each beside the player folder:
  the page (which reads every detail file for the grids of the sums) and the table of answers
  (--csv-details), and the peak memory of both;
- a class of 30 pupils of the same shape (1,000 results and 2,000 answers each): the page;
- one pupil's sheet (--eleve) in that class of 500, which reads that pupil alone;
- then the bounds the page keeps, each figure beside its bound: for 500 pupils x (1,000 results +
  2,000 answers) a page under 5 MB written in under 1 s, a class of 30 in under 50 ms, and a
  pupil's sheet in under 50 ms (the median wall-clock time; the CPU time beside it shows what a
  busy machine adds);
- with --before OTHER_BUILD, the page of 500 pupils and of 30 written by the other build's
  calquino-bilan too, each run of one build next to a run of the other, so that a busy machine
  weighs on both alike."""

import argparse
import datetime
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
from calquino_testkit import fixtures  # noqa: E402


def write_class(folder, pupils, lines, seed=1):
    rng = random.Random(seed)
    os.makedirs(folder)
    start = datetime.date(2022, 9, 1)
    for p in range(pupils):
        level, day, history = 1, start, [fixtures.HISTORY_TITLE]
        for i in range(lines):
            points = max(0, min(20, int(rng.gauss(6 + level, 3))))
            history.append(fixtures.result(day.strftime("%d/%m/%Y"), level, points))
            if points >= 10 and level < 8:
                level += 1
            if i % 3 == 2:
                day += datetime.timedelta(days=1)
        fixtures.write_player(folder, "Élève %03d" % p, fixtures.player_file(level, history))


def write_details(folder, pupils, answers, seed=2):
    """The detail files of the pupils of write_class, in folder."""
    rng = random.Random(seed)
    os.makedirs(folder)
    start = datetime.datetime(2022, 9, 1, 9, 0, 0)
    for p in range(pupils):
        out = []
        when = start
        for _ in range(answers):
            a, b = rng.randrange(6), rng.randrange(6)
            right = rng.random() < 0.8
            when += datetime.timedelta(seconds=rng.randrange(3, 12))
            date, level = when.strftime("%Y-%m-%dT%H:%M:%S"), rng.randrange(1, 9)
            peeks, seconds, tenth = rng.choice([0, 0, 1, 3]), rng.randrange(1, 12), rng.randrange(10)
            out.append(fixtures.answer(a, b, right, peeks, level=level, date=date, tenths=10 * seconds + tenth))
        fixtures.write_details(folder, "Élève %03d" % p, out)


def print_table(header, rows):
    """Prints a Markdown table."""
    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    print("| " + " | ".join(str(h).ljust(w) for h, w in zip(header, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |")


def run_once(argv):
    """Wall-clock seconds and peak RSS (KiB) of one run."""
    started = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.monotonic() - started
    proc.returncode = os.waitstatus_to_exitcode(status)
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if proc.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (argv, proc.returncode, err))
    return elapsed, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def measure(argv, runs):
    """Wall-clock min and median, CPU-time min and median, the highest peak RSS."""
    run_once(argv)  # the files into the page cache
    results = [run_once(argv) for _ in range(runs)]
    wall = [w for w, _, _ in results]
    cpu = [c for _, c, _ in results]
    return min(wall), statistics.median(wall), min(cpu), statistics.median(cpu), max(m for _, _, m in results)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--before", help="another build folder to measure beside this one")
    args = parser.parse_args()
    bilan = os.path.abspath(os.path.join(args.build, "bilan", "calquino-bilan"))
    if not os.access(bilan, os.X_OK):
        sys.exit("no %s: build it first" % bilan)

    scratch = tempfile.mkdtemp(prefix="bilan-bench-")
    try:
        big, small = os.path.join(scratch, "classe-500"), os.path.join(scratch, "classe-50")
        print("Writing the player files...", file=sys.stderr, flush=True)
        write_class(big, 500, 1000)
        write_class(small, 50, 1000)
        files = sum(os.path.getsize(os.path.join(big, n)) for n in os.listdir(big))
        page, table = os.path.join(scratch, "bilan.html"), os.path.join(scratch, "bilan.csv")

        both = measure([bilan, "--html", page, "--csv", table, big], args.runs)
        page_size, table_size = os.path.getsize(page), os.path.getsize(table)
        html = measure([bilan, "--html", page, big], args.runs)
        csv = measure([bilan, "--csv", table, big], args.runs)
        fifty = measure([bilan, "--html", page, "--csv", table, small], args.runs)

        print("Writing the detail files...", file=sys.stderr, flush=True)
        detailed = fixtures.player_folder(scratch)
        details_dir = fixtures.details_folder(scratch)
        write_class(detailed, 500, 1000)
        write_details(details_dir, 500, 2000)
        detail_files = sum(os.path.getsize(os.path.join(details_dir, n)) for n in os.listdir(details_dir))
        answers = os.path.join(scratch, "reponses.csv")
        with_details = measure([bilan, "--html", page, "--csv-details", answers, detailed], args.runs)
        detail_page_size, answers_size = os.path.getsize(page), os.path.getsize(answers)
        details_page = measure([bilan, "--html", page, detailed], args.runs)
        detail_page_only_size = os.path.getsize(page)

        print("Writing a class of 30...", file=sys.stderr, flush=True)
        thirty = fixtures.player_folder(os.path.join(scratch, "trente"))
        write_class(thirty, 30, 1000)
        write_details(fixtures.details_folder(os.path.join(scratch, "trente")), 30, 2000)
        thirty_page = measure([bilan, "--html", page, thirty], args.runs)
        thirty_size = os.path.getsize(page)
        sheet = os.path.join(scratch, "eleve.html")
        one_sheet = measure([bilan, "--eleve", "Élève 250", "--html", sheet, detailed], args.runs)
        sheet_size = os.path.getsize(sheet)

        compared = []
        if args.before:
            old = os.path.abspath(os.path.join(args.before, "bilan", "calquino-bilan"))
            for what, folder in (("page, 500 pupils x (1,000 results + 2,000 answers)", detailed),
                                 ("page, 30 pupils of the same shape", thirty)):
                pairs = [(measure([old, "--html", page, folder], 1), measure([bilan, "--html", page, folder], 1))
                         for _ in range(args.runs)]
                compared.append((what, statistics.median(p[0][1] for p in pairs),
                                 statistics.median(p[0][3] for p in pairs),
                                 statistics.median(p[1][1] for p in pairs),
                                 statistics.median(p[1][3] for p in pairs)))

        def ms(v):
            return "%.0f ms" % (v * 1000)

        def mib(kib):
            return "%.1f MiB" % (kib / 1024)

        def times(m):
            return "%s / %s (CPU %s / %s)" % (ms(m[0]), ms(m[1]), ms(m[2]), ms(m[3]))

        rows = [
            ("500 pupils x 1,000 results (%.1f MB of files): page and table, min / median of %d"
             % (files / 1e6, args.runs), times(both)),
            ("the same, page only (--html), min / median", times(html)),
            ("the same, table only (--csv), min / median", times(csv)),
            ("peak RSS, 500 pupils x 1,000 results, page and table", mib(both[4])),
            ("peak RSS, 50 pupils x 1,000 results, page and table", mib(fifty[4])),
            ("page written / table written", "%.1f MB / %.1f MB" % (page_size / 1e6, table_size / 1e6)),
            ("with a detail file of 2,000 answers each (%.1f MB more): page only, min / median"
             % (detail_files / 1e6), times(details_page)),
            ("the same, page and table of answers (--csv-details), min / median", times(with_details)),
            ("peak RSS, page and table of answers", mib(with_details[4])),
            ("page written / table of answers written",
             "%.1f MB / %.1f MB" % (detail_page_size / 1e6, answers_size / 1e6)),
        ]
        rows += [
            ("a class of 30 pupils of the same shape: page only, min / median", times(thirty_page)),
            ("page written for the class of 30", "%.2f MB" % (thirty_size / 1e6)),
            ("one pupil's sheet (--eleve) in the class of 500 with details, min / median", times(one_sheet)),
            ("sheet written", "%.0f kB" % (sheet_size / 1e3)),
        ]
        print_table(["calquino-bilan", "figure"], rows)
        print()

        def within(ok):
            return "within" if ok else "OVER"

        print_table(["bound", "figure", "bound", ""], [
            ("page, 500 pupils x (1,000 results + 2,000 answers): size", "%.2f MB" % (detail_page_only_size / 1e6),
             "< 5 MB", within(detail_page_only_size < 5e6)),
            ("page, 500 pupils x (1,000 results + 2,000 answers): median wall time",
             "%s (CPU %s)" % (ms(details_page[1]), ms(details_page[3])), "< 1 s", within(details_page[1] < 1)),
            ("page, 30 pupils of the same shape: median wall time",
             "%s (CPU %s)" % (ms(thirty_page[1]), ms(thirty_page[3])), "< 50 ms", within(thirty_page[1] < 0.05)),
            ("a pupil's sheet: median wall time",
             "%s (CPU %s)" % (ms(one_sheet[1]), ms(one_sheet[3])), "< 50 ms", within(one_sheet[1] < 0.05)),
        ])
        if compared:
            print()
            print_table(["median of runs side by side", "before", "after"], [
                (what, "%s (CPU %s)" % (ms(a), ms(b)), "%s (CPU %s)" % (ms(c), ms(d)))
                for what, a, b, c, d in compared])
    finally:
        shutil.rmtree(scratch, True)


if __name__ == "__main__":
    main()
