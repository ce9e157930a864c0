#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Calquino's benchmarks. Prints a Markdown table of figures; it checks nothing and fails only when
a measurement cannot be made.

    bench/run.py [BUILD_DIR] [--runs N] [--idle-seconds S] [--idle-rounds R] [--skip-play]

- start-up: from exec to the window mapped on an Xvfb display (the MapNotify event seen on the root
  window), and RSS and PSS (/proc/PID/smaps_rollup), the threads (/proc/PID/task) and the shared
  libraries mapped (/proc/PID/maps) 5 s after the window was mapped, for calquino and for the
  floor, a minimal Qt Widgets window of the same size (bench/floor.cpp, the build's bench-floor,
  which `make bench` builds with the program's flags): one text field
  with the keyboard showing "Qui joue ?" in Times New Roman where the chooser stands, and a 456 ms
  timer that changes nothing;
- idle cost: CPU time of the process's threads (/proc/PID/task/*/schedstat, in nanoseconds) over
  30 s on the entry screen, for calquino and for the floor taking turns, median of 3 turns each,
  and while the play clock runs;
- play clock: wall-clock length of one 100-tick play period, from the Enter that presses
  "Commencer" to the "Bravo !" box being mapped;
- player data, in the headless driver calquino-sim: start-up with a player folder of 5,000 players
  (the listing) against an empty one; loading a player whose history has 100,000 lines, saving it
  with one more line (the save reloads the file), and the driver's peak RSS (VmHWM).

It ends with the four bounds that the program keeps against the floor, each a ratio or a
difference within this one run: start-up median at most 1.05 times the floor's, idle CPU on the
entry screen at most 0.05 percentage points of a core above the floor's, no thread and no library
that the floor has not, RSS median at most 1.3 times the floor's.

The whole run takes about nine minutes (the play period alone lasts 100 s)."""

import argparse
import ctypes
import ctypes.util
import os
import platform
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pylib"))
from calquino_testkit.fixtures import HISTORY_TITLE, player_file, player_folder, result  # noqa: E402
from calquino_testkit.window import (BITBTN1, BUTTON5, EDIT2, TABLE_WHITE, WINDOW_SIZE, Run,  # noqa: E402
                                     caption, near, program_env)
from calquino_testkit.xsession import Display, Processes, wait_for  # noqa: E402

SETTLE_SECONDS = 5.0
PLAYER = "Lou"


def note(text):
    print(text, file=sys.stderr, flush=True)


# --- X events --------------------------------------------------------------------------------------

class MapWatcher:
    """Listens on the root window of the display for top-level windows being mapped, and gives
    the moment each MapNotify arrived."""

    MAP_NOTIFY = 19
    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

    def __init__(self, display_name):
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError("cannot open display %s" % display_name)
        x.XSelectInput(self.display, x.XDefaultRootWindow(self.display), self.SUBSTRUCTURE_NOTIFY_MASK)
        x.XFlush(self.display)
        self.fd = x.XConnectionNumber(self.display)
        self.event = (ctypes.c_long * 24)()

    def _events(self):
        while self.x.XPending(self.display):
            self.x.XNextEvent(self.display, ctypes.byref(self.event))
            arrived = time.monotonic()
            kind = self.event[0] & 0xFFFFFFFF
            if kind == self.MAP_NOTIFY:
                # XMapEvent: type, serial, send_event, display, event, window, override_redirect
                yield arrived, self.event[5], bool(self.event[6] & 0xFFFFFFFF)

    def drain(self):
        for _ in self._events():
            pass

    def wait_map(self, accept, timeout):
        """The (time, window) of the first mapped top-level window that accept(window) takes."""
        deadline = time.monotonic() + timeout
        while True:
            for arrived, window, override in self._events():
                if accept(window, override):
                    return arrived, window
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError("no window mapped within %.0f s" % timeout)
            select.select([self.fd], [], [], left)

    def close(self):
        self.x.XCloseDisplay(self.display)


# --- /proc -------------------------------------------------------------------------------------------

def memory_kib(pid):
    values = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss"):
                values[key] = int(rest.split()[0])
    return values["Rss"], values["Pss"]


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_seconds_fine(pid):
    """CPU time of the live threads of the process, from the scheduler's nanosecond counts: the
    10 ms steps of /proc/PID/stat are too coarse for an idle window."""
    total = 0
    task = "/proc/%d/task" % pid
    for tid in os.listdir(task):
        try:
            with open(os.path.join(task, tid, "schedstat")) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def thread_names(pid):
    names = []
    task = "/proc/%d/task" % pid
    for tid in os.listdir(task):
        try:
            with open(os.path.join(task, tid, "comm")) as f:
                # the main thread bears the program's name
                names.append("(main)" if tid == str(pid) else f.read().strip())
        except OSError:
            pass
    return sorted(names)


def mapped_libraries(pid):
    """The file names of the shared libraries mapped into the process."""
    found = set()
    with open("/proc/%d/maps" % pid) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 6 and ".so" in os.path.basename(fields[5]):
                found.add(os.path.basename(fields[5]))
    return found


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM for %d" % pid)


# --- measurements ----------------------------------------------------------------------------------

def startup_once(x, watcher, processes, argv, cwd, env):
    watcher.drain()
    started = time.monotonic()
    proc = processes.start(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def ours(window, override):
            return not override and x.geometry(str(window))[2:] == WINDOW_SIZE
        mapped, _ = watcher.wait_map(ours, 30)
        time.sleep(max(0.0, mapped + SETTLE_SECONDS - time.monotonic()))
        rss, pss = memory_kib(proc.pid)
        return mapped - started, rss, pss, thread_names(proc.pid), mapped_libraries(proc.pid)
    finally:
        processes.end(proc)


def floor_idle(x, watcher, processes, floor, scratch, idle_seconds):
    """CPU over idle_seconds of the floor, measured as calquino's entry screen is."""
    env = program_env(x, os.path.join(scratch, "runtime"))
    watcher.drain()
    proc = processes.start([floor], cwd=scratch, env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        watcher.wait_map(lambda window, override: not override and x.geometry(str(window))[2:] == WINDOW_SIZE, 30)
        time.sleep(2)
        before = cpu_seconds_fine(proc.pid)
        time.sleep(idle_seconds)
        cpu = cpu_seconds_fine(proc.pid) - before
        note("  floor: %.3f s of CPU in %d s" % (cpu, idle_seconds))
        return cpu
    finally:
        processes.end(proc)


def startup(x, watcher, processes, calquino, floor, scratch, runs):
    env = program_env(x, os.path.join(scratch, "runtime"))
    results = {"calquino": [], "floor": []}
    for i in range(runs):
        folder = tempfile.mkdtemp(dir=scratch, prefix="start-")
        results["calquino"].append(startup_once(x, watcher, processes, [calquino], folder, env))
        results["floor"].append(startup_once(x, watcher, processes, [floor], scratch, env))
        shutil.rmtree(folder)
        note("  start-up run %d/%d: calquino %.0f ms, floor %.0f ms" %
             (i + 1, runs, results["calquino"][-1][0] * 1000, results["floor"][-1][0] * 1000))
    return results


def idle_and_play(x, watcher, processes, calquino, scratch, idle_seconds, play):
    """CPU over idle_seconds on the entry screen, then (when play) CPU over idle_seconds while the
    play clock runs and the wall-clock length of the whole play period."""
    folder = tempfile.mkdtemp(dir=scratch, prefix="play-")
    with open(os.path.join(scratch, "play.log"), "wb") as log:
        run = Run(x, processes, calquino, folder, log)
        pid = run.proc.pid
        try:
            time.sleep(2)
            before = cpu_seconds_fine(pid)
            time.sleep(idle_seconds)
            entry_cpu = cpu_seconds_fine(pid) - before
            note("  entry screen: %.3f s of CPU in %d s" % (entry_cpu, idle_seconds))
            if not play:
                return entry_cpu, None, None

            x.click(*run.centre_of(EDIT2, run.entree), repeat=2)
            time.sleep(0.2)
            x.type(PLAYER)
            x.click(*run.centre_of(BUTTON5, run.entree))
            run.wait_title(caption(PLAYER, 1), "the registered player")
            x.click(*run.centre_of(BITBTN1, run.entree))
            wait_for(lambda: near(run.shot().rgb(*run.play(40, 50)), TABLE_WHITE, 4), 5,
                     "the ready screen")
            x.move(*run.play(10, 400))
            time.sleep(0.5)

            def bravo(window, override):
                return x.window_name(str(window)) == "Bravo !"

            watcher.drain()
            started = time.monotonic()
            x.key("Return")
            wait_for(lambda: run.covered("Image1"), 5, "the play period to start")
            time.sleep(max(0.0, started + 5 - time.monotonic()))
            before = cpu_seconds_fine(pid)
            time.sleep(idle_seconds)
            play_cpu = cpu_seconds_fine(pid) - before
            note("  playing: %.2f s of CPU in %d s; waiting for the end of the play period" %
                 (play_cpu, idle_seconds))
            ended, _ = watcher.wait_map(bravo, 130)
            note("  play period: %.3f s" % (ended - started))
            x.key("Return")
            return entry_cpu, play_cpu, ended - started
        finally:
            processes.end(run.proc)


class Sim:
    """One calquino-sim process driven line by line. The information message (menu MenuItem2)
    changes nothing and answers at once, so it marks the end of the events sent before it."""

    def __init__(self, binary, folder):
        self.proc = subprocess.Popen([binary], cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     env=dict(os.environ, LC_ALL="C"))

    def send(self, *lines):
        self.proc.stdin.write("".join(line + "\n" for line in lines).encode())
        self.proc.stdin.flush()

    def sync(self):
        """Waits until every event sent so far has run; gives the lines they printed."""
        self.send("menu MenuItem2")
        said = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("calquino-sim ended early: %s" % said[-5:])
            line = line.decode(errors="replace").rstrip("\n")
            if line.startswith("message: ") and "Calquino" in line:
                return said
            if line.startswith("error: "):
                raise RuntimeError("calquino-sim: %s" % line)
            said.append(line)

    def timed(self, *lines):
        started = time.monotonic()
        self.send(*lines)
        self.sync()
        return time.monotonic() - started

    def close(self):
        self.proc.stdin.close()
        self.proc.stdout.read()
        self.proc.wait(30)


def history_file(history_lines):
    """A player file at level 1 whose history holds that many results."""
    return player_file(1, [HISTORY_TITLE] + [result("%02d/%02d/2025" % (1 + i % 28, 1 + i % 12), 1 + i % 8, i % 40)
                                             for i in range(history_lines)])


def player_data(sim, scratch, runs):
    empty = tempfile.mkdtemp(dir=scratch, prefix="sim-empty-")
    crowded = tempfile.mkdtemp(dir=scratch, prefix="sim-5000-")
    folder = player_folder(crowded)
    os.makedirs(folder)
    small = history_file(0)
    for i in range(5000):
        with open(os.path.join(folder, "Eleve%04d" % i), "wb") as f:
            f.write(small)
    os.makedirs(player_folder(empty))

    # the listing really holds 5,000 players
    s = Sim(sim, crowded)
    s.send("show")
    listed = sum(1 for line in s.sync() if line.startswith("ComboBox1.Items["))
    s.close()
    if listed != 5000:
        raise RuntimeError("the chooser lists %d players, not 5000" % listed)

    def start_time(where):
        started = time.monotonic()
        s = Sim(sim, where)
        s.sync()
        elapsed = time.monotonic() - started
        s.close()
        return elapsed

    listing = {"empty": [], "5000": []}
    for _ in range(runs):
        listing["empty"].append(start_time(empty))
        listing["5000"].append(start_time(crowded))
    note("  listing: empty %.1f ms, 5,000 players %.1f ms (medians)" %
         (statistics.median(listing["empty"]) * 1000, statistics.median(listing["5000"]) * 1000))

    history = history_file(100000)
    big = tempfile.mkdtemp(dir=scratch, prefix="sim-history-")
    os.makedirs(player_folder(big))
    path = os.path.join(player_folder(big), PLAYER)
    loads, saves, peaks, base_peaks = [], [], [], []
    for _ in range(max(5, runs // 2)):
        with open(path, "wb") as f:
            f.write(history)
        s = Sim(sim, big)
        s.sync()
        base_peaks.append(peak_rss_kib(s.proc.pid))
        loads.append(s.timed("set ComboBox1 " + PLAYER))
        s.send("click BitBtn1", "click commence", "show")
        somme = next(int(line.split("=", 1)[1]) for line in s.sync() if line.startswith("somme="))
        s.send("type %d\\r" % somme, "show")
        points = next(int(line.split("=", 1)[1]) for line in s.sync() if line.startswith("points="))
        if points != 1:
            raise RuntimeError("the right answer did not score")
        saves.append(s.timed("menu MenuItem6"))
        peaks.append(peak_rss_kib(s.proc.pid))
        s.close()
        with open(path, "rb") as f:
            saved = f.read()
        if not saved.startswith(history) or saved.count(b"\r\n") != 100000 + 4:
            raise RuntimeError("the saved history is not the old one plus one line")
    note("  history: load %.0f ms, save %.0f ms, peak RSS %d KiB (medians)" %
         (statistics.median(loads) * 1000, statistics.median(saves) * 1000, statistics.median(peaks)))
    return listing, loads, saves, peaks, base_peaks, len(history)


# --- the table -----------------------------------------------------------------------------------------

def machine():
    model = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        total_kib = int(f.readline().split()[1])
    system = platform.platform()
    try:
        with open("/etc/os-release") as f:
            for line in f:
                if line.startswith("PRETTY_NAME="):
                    system = line.split("=", 1)[1].strip().strip('"')
    except OSError:
        pass
    qt = subprocess.run(["pkg-config", "--modversion", "Qt6Widgets"], stdout=subprocess.PIPE,
                        text=True).stdout.strip()
    return "%d cores (nproc), %s, %.1f GiB RAM, %s, Linux %s, Qt %s, Xvfb 1280x1024x24" % (
        os.cpu_count(), model, total_kib / 1048576, system, platform.release(), qt)


def ms(v):
    return "%.0f ms" % (v * 1000)


def ms1(v):
    return "%.1f ms" % (v * 1000)


def mib(kib):
    return "%.1f MiB" % (kib / 1024)


def pct_of_core(cpu, seconds):
    return 100 * cpu / seconds


def bounds(start, entry_cpu, floor_cpu, idle_seconds, idle_rounds):
    """The four bounds of the program against the floor, each taken within this run."""
    rows = [("Bound", "calquino", "floor", "figure", "bound", "")]

    def verdict(ok):
        return "within" if ok else "OVER"

    runs = len(start["calquino"])
    a = statistics.median(r[0] for r in start["calquino"])
    b = statistics.median(r[0] for r in start["floor"])
    rows.append(("start-up, exec to window mapped, median of %d" % runs, ms(a), ms(b),
                 "%.2f x" % (a / b), "<= 1.05 x", verdict(a / b <= 1.05)))

    pa, pb = pct_of_core(entry_cpu, idle_seconds), pct_of_core(floor_cpu, idle_seconds)
    rows.append(("idle CPU over %d s, entry screen, median of %d (%% of a core)" % (idle_seconds, idle_rounds),
                 "%.3f %%" % pa, "%.3f %%" % pb, "%+.3f pp" % (pa - pb), "<= +0.05 pp",
                 verdict(pa - pb <= 0.05)))

    # threads and libraries: the last run of each, 5 s after mapping
    threads_a, threads_b = start["calquino"][-1][3], start["floor"][-1][3]
    extra = list(threads_a)
    for name in threads_b:
        if name in extra:
            extra.remove(name)
    rows.append(("threads 5 s after mapping", str(len(threads_a)), str(len(threads_b)),
                 "extra: " + (", ".join(extra) if extra else "none"), "none extra", verdict(not extra)))

    libs_a, libs_b = start["calquino"][-1][4], start["floor"][-1][4]
    more = sorted(libs_a - libs_b)
    rows.append(("shared libraries mapped 5 s after mapping", str(len(libs_a)), str(len(libs_b)),
                 "extra: " + (", ".join(more) if more else "none"), "none extra", verdict(not more)))

    ra = statistics.median(r[1] for r in start["calquino"])
    rb = statistics.median(r[1] for r in start["floor"])
    rows.append(("RSS 5 s after mapping, median of %d" % runs, mib(ra), mib(rb),
                 "%.2f x" % (ra / rb), "<= 1.30 x", verdict(ra / rb <= 1.30)))
    return markdown(rows)


def markdown(rows):
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    lines = []
    for k, r in enumerate(rows):
        lines.append("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
        if k == 0:
            lines.append("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    return "\n".join(lines)


def table(start, idle, floor_cpu, listing, history, runs, idle_seconds, idle_rounds):
    rows = [("Measure", "calquino", "floor", "ratio")]

    def both(label, index, fmt, stat):
        a = stat([r[index] for r in start["calquino"]])
        b = stat([r[index] for r in start["floor"]])
        rows.append((label, fmt(a), fmt(b), "%.2f" % (a / b)))

    for stat_name, stat in (("min", min), ("median", statistics.median)):
        both("start-up, exec to window mapped, %s of %d" % (stat_name, runs), 0, ms, stat)
    for stat_name, stat in (("min", min), ("median", statistics.median)):
        both("RSS 5 s after mapping, %s of %d" % (stat_name, runs), 1, mib, stat)
    for stat_name, stat in (("min", min), ("median", statistics.median)):
        both("PSS 5 s after mapping, %s of %d" % (stat_name, runs), 2, mib, stat)

    entry_cpu, play_cpu, period = idle
    pct = lambda cpu: "%.0f ms (%.3f %% of a core)" % (cpu * 1000, 100 * cpu / idle_seconds)
    rows.append(("idle CPU over %d s, entry screen, median of %d" % (idle_seconds, idle_rounds),
                 pct(entry_cpu), pct(floor_cpu),
                 "%.2f" % (entry_cpu / floor_cpu) if floor_cpu > 0 else ""))
    if play_cpu is not None:
        rows.append(("idle CPU over %d s, playing (clock running)" % idle_seconds, pct(play_cpu), "", ""))
        rows.append(("play clock: 100-tick period, Enter on \"Commencer\" to \"Bravo !\" mapped",
                     "%.3f s" % period, "", ""))

    if history is None:
        return markdown(rows)
    loads, saves, peaks, base_peaks, size = history
    rows.append(("calquino-sim start-up, empty player folder, min / median of %d" % runs,
                 "%s / %s" % (ms1(min(listing["empty"])), ms1(statistics.median(listing["empty"]))), "", ""))
    rows.append(("calquino-sim start-up, 5,000 players listed, min / median of %d" % runs,
                 "%s / %s" % (ms1(min(listing["5000"])), ms1(statistics.median(listing["5000"]))), "", ""))
    n = len(loads)
    rows.append(("load a history of 100,000 lines (%.1f MB), min / median of %d" % (size / 1e6, n),
                 "%s / %s" % (ms(min(loads)), ms(statistics.median(loads))), "", ""))
    rows.append(("save it with one more line (write, then reload), min / median of %d" % n,
                 "%s / %s" % (ms(min(saves)), ms(statistics.median(saves))), "", ""))
    rows.append(("calquino-sim peak RSS: after start-up / after load and save (median)",
                 "%s / %s" % (mib(statistics.median(base_peaks)), mib(statistics.median(peaks))), "", ""))

    return markdown(rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--idle-seconds", type=int, default=30)
    parser.add_argument("--idle-rounds", type=int, default=3,
                        help="turns of the program and the floor on the entry screen (median taken)")
    parser.add_argument("--skip-play", action="store_true", help="leave out the 100 s play period")
    parser.add_argument("--skip-data", action="store_true", help="leave out the player data in calquino-sim")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    calquino = os.path.join(build, "app", "calquino")
    sim = os.path.join(build, "calquino-sim")
    floor = os.path.join(build, "bench", "bench-floor")
    for binary in (calquino, sim, floor):
        if not os.access(binary, os.X_OK):
            sys.exit("no %s: build first (make bench builds every program it runs)" % binary)

    processes = Processes()
    scratch = tempfile.mkdtemp(prefix="calquino-bench-")
    watcher = None
    try:
        x = Display(processes)
        watcher = MapWatcher(x.name)
        note("start-up and memory, %d runs each" % args.runs)
        start = startup(x, watcher, processes, calquino, floor, scratch, args.runs)
        note("idle cost%s" % ("" if args.skip_play else " and play clock"))
        # The program and the floor take turns, so a machine that grows busier or quieter during
        # the run moves both; each figure is the median of its rounds.
        entry_cpus, floor_cpus = [], []
        for i in range(args.idle_rounds):
            last = i == args.idle_rounds - 1
            idle = idle_and_play(x, watcher, processes, calquino, scratch, args.idle_seconds,
                                 last and not args.skip_play)
            entry_cpus.append(idle[0])
            floor_cpus.append(floor_idle(x, watcher, processes, floor, scratch, args.idle_seconds))
        idle = (statistics.median(entry_cpus),) + idle[1:]
        floor_cpu = statistics.median(floor_cpus)
        listing, history = None, None
        if not args.skip_data:
            note("player data in calquino-sim")
            listing, *history = player_data(sim, scratch, args.runs)
        print("Machine: %s. Taken %s." % (machine(), time.strftime("%Y-%m-%d")))
        print()
        print(table(start, idle, floor_cpu, listing, history, args.runs, args.idle_seconds, args.idle_rounds))
        print()
        print(bounds(start, idle[0], floor_cpu, args.idle_seconds, args.idle_rounds))
    finally:
        if watcher:
            watcher.close()
        processes.end_all()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
