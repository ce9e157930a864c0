#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The faults of a classroom, each played on a real network share (share.py: an sshd of its own on
the loopback, three sshfs mounts standing for three computers).

    faults.py SCENARIO SAVER SIM STOP_SHIM

SAVER is calquino-reliability-saver (its "marks" mode saves one result line "mark <writer>
<round>" per save, as a play period's result is saved), SIM the headless driver calquino-sim,
STOP_SHIM the library that stops a saver at one system call of its save. The scenarios:

  clocks       a computer's clock 30 s ahead, 2 h ahead, 5 min behind (faketime), two computers
               saving one pupil in loops
  hostnames    two computers cloned from one disk image: one host name, each in its own UTS and
               PID namespace (unshare), both process number 1, saving one pupil in loops
  frozen       a computer frozen for 15 s (SIGSTOP) at each point of a save, the rename included,
               while another saves in a loop
  takeover     two computers finding one abandoned lock together, 100 times (10 pupils at once,
               10 times)
  crash        a saver killed while it holds the lock, the next computer's clock 5 min behind
  cleanup      the start-up clean-up of a computer whose clock is 1 h ahead, again and again,
               while another computer saves in a loop
  failed-save  a save that fails because another computer holds the lock, then "Autre joueur",
               Zoé chosen and Fichier > Quitter, the lock given up before the end or not; the
               answers' detail lines of that period

Each counts, from every player file and pending file on the share, the results lost, the results
saved twice and the results in another pupil's file, and fails unless all are 0; the answers'
detail lines are counted the same way. Exit code 0, 1 on a fault (described on standard output),
or 77 (skipped) with the reason when the share, faketime or unshare cannot be had here.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

import share

SKIPPED = 77
STOP_SECONDS = 15
MARK = re.compile(r"^mark (\S+) (\d+)$")


def skip(why):
    print("test skipped: " + why, flush=True)
    sys.exit(SKIPPED)


class Saver:
    """One saver, started in the working folder `base` (a path through one mount)."""

    def __init__(self, tool, base, name, writer, rounds, go=None, prefix=(), env=None):
        self.writer = writer
        self.lines = []
        self.errors = []
        command = [*prefix, tool, base, name, writer, "marks", str(rounds)] + ([go] if go else [])
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True, env=env or child_env())
        self.ready = threading.Event()
        self.finished = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._read_errors, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n")
            self.lines.append(line)
            if line == "ready":
                self.ready.set()
            if line == "done" or line.startswith("error: "):
                self.finished.set()
        self.ready.set()
        self.finished.set()

    def _read_errors(self):
        for line in self.process.stderr:
            self.errors.append(line.rstrip("\n"))

    def wait_ready(self):
        if not self.ready.wait(120) or "ready" not in self.lines:
            raise Fault(f"saver {self.writer} did not start: {self.lines[-3:]} {self.errors[-3:]}")

    def end(self, ask=True):
        """Asks a saver of rounds 0 to end (SIGTERM) and waits for it to put away what it holds."""
        if ask and self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGTERM)
        if not self.finished.wait(180):
            os.kill(self.process.pid, signal.SIGKILL)
            raise Fault(f"saver {self.writer} did not end")
        self.process.wait(60)
        if "done" not in self.lines:
            raise Fault(f"saver {self.writer} ended with {self.lines[-3:]} {self.errors[-3:]}")

    def rounds(self, saved_only=False):
        """The rounds this saver went through (saved, or kept to be saved later)."""
        found = []
        for line in self.lines:
            words = line.split(" ")
            if words[0] == "saved" or (words[0] == "held" and not saved_only):
                found.append(int(words[1]))
        return found

    def held(self):
        return [line for line in self.lines if line.startswith("held ")]


class Fault(Exception):
    pass


def child_env(**extra):
    env = dict(os.environ, **extra)
    # libfaketime and the stop shim are preloaded ahead of the sanitizers' runtime in that build
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0").lstrip(":")
    return env


def faketime_prefix(offset):
    # NO_FAKE_STAT: the files' times stay the server's, as they are for a computer whose clock is
    # wrong; DONT_FAKE_MONOTONIC: a wrong clock leaves the monotonic clock alone.
    return ["env", "NO_FAKE_STAT=1", "DONT_FAKE_MONOTONIC=1", "faketime", "-f", offset]


def require_faketime():
    if shutil.which("faketime") is None:
        skip("faketime is missing (tools/install-deps installs it)")
    shown = subprocess.run(faketime_prefix("+2h") + ["date", "+%s"], capture_output=True, text=True)
    if shown.returncode != 0 or abs(int(shown.stdout or 0) - time.time() - 7200) > 60:
        skip("faketime does not move this machine's clock: " + shown.stderr.strip())


def unshare_prefix(hostname, first_process=True):
    """A program run in UTS and PID namespaces of its own, under that host name: as process 1 of
    its namespace, or (first_process False) as process 2, which SIGSTOP can stop from inside (the
    first process of a namespace ignores it); the namespace ends with unshare (--kill-child)."""
    run = 'exec "$0" "$@"' if first_process else '"$0" "$@"'
    return ["unshare", "--uts", "--pid", "--fork", "--mount-proc", "--kill-child", "sh", "-c",
            f'hostname {hostname} && {run}']


def require_unshare():
    if shutil.which("unshare") is None:
        skip("unshare is missing (util-linux)")
    probe = subprocess.run(unshare_prefix("salle-probe") + ["hostname"], capture_output=True, text=True)
    if probe.returncode != 0 or probe.stdout.strip() != "salle-probe":
        skip("this machine gives no UTS and PID namespaces (unshare): " + probe.stderr.strip())


class Folder:
    """A fresh working folder on the share, through each of the three mounts."""

    count = 0

    def __init__(self, mounts, label):
        Folder.count += 1
        name = f"{label}-{Folder.count}"
        self.through = [os.path.join(m, name) for m in mounts]
        os.makedirs(os.path.join(self.through[0], "Eleves", "KEMU1"))

    def eleves(self, *parts):
        return os.path.join(self.through[2], "Eleves", *parts)

    def files(self, sub):
        folder = self.eleves(sub)
        if not os.path.isdir(folder):
            return []
        return [os.path.join(folder, n) for n in sorted(os.listdir(folder))
                if os.path.isfile(os.path.join(folder, n))]


def read_text(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "replace")


def lock_text(path):
    """What a lock holds, None when there is none: the saving computers take and give it up at
    any moment, also between a look at its name and the read."""
    try:
        return read_text(path)
    except FileNotFoundError:
        return None


def pending_pupil(path):
    """The pupil of a pending file (its second line), "" when it is no pending file."""
    lines = read_text(path).split("\n")
    return lines[1] if len(lines) > 1 and lines[0].startswith("calquino ") else ""


def count_marks(folder, expected):
    """expected: {pupil: {writer: [rounds]}}. Counts each mark in the pupil's player file and in
    the pupil's pending files, and marks in any other file."""
    found = {}  # (pupil, writer, round) -> times
    wrong = []
    places = [(os.path.basename(p), p) for p in folder.files("KEMU1")]
    places += [(pending_pupil(p), p) for p in folder.files("EnAttente")]
    for owner, path in places:
        for line in read_text(path).replace("\r", "\n").split("\n"):
            m = MARK.match(line)
            if not m:
                continue
            writer, number = m.group(1), int(m.group(2))
            if owner not in expected or writer not in expected[owner]:
                wrong.append(f"{line} in {path}")
                continue
            found[(owner, writer, number)] = found.get((owner, writer, number), 0) + 1
    lost, twice = [], []
    total = 0
    for pupil, writers in expected.items():
        for writer, rounds in writers.items():
            for number in rounds:
                total += 1
                times = found.get((pupil, writer, number), 0)
                if times == 0:
                    lost.append(f"{pupil}: mark {writer} {number}")
                elif times > 1:
                    twice.append(f"{pupil}: mark {writer} {number} ({times} times)")
    extra = [f"{p}: mark {w} {n}" for (p, w, n) in found
             if n not in expected.get(p, {}).get(w, [])]
    return {"results": total, "lost": lost, "twice": twice, "wrong": wrong + extra}


def check(label, counts):
    print(f"{label}: {counts['results']} results, lost {len(counts['lost'])}, "
          f"saved twice {len(counts['twice'])}, in another file {len(counts['wrong'])}", flush=True)
    problems = counts["lost"] + counts["twice"] + counts["wrong"]
    if problems:
        raise Fault(f"{label}: " + "; ".join(problems[:10]))


def two_savers(tools, folder, rounds, prefixes, label, name="Lou"):
    """Two computers saving one pupil in loops of `rounds` each, starting together."""
    go = os.path.join(folder.through[2], "go")
    savers = []
    for i, prefix in enumerate(prefixes):
        saver = Saver(tools["saver"], folder.through[i], name, f"{label}{i}", rounds,
                      go=os.path.join(folder.through[i], "go"), prefix=prefix)
        saver.wait_ready()  # the first registers the pupil, the second finds the file
        savers.append(saver)
    open(go, "w").close()
    for saver in savers:
        saver.end(ask=False)
    return savers


# --- the scenarios ------------------------------------------------------------------------------

def clocks(tools, mounts):
    require_faketime()
    for offset in ("+30s", "+2h", "-5m"):
        folder = Folder(mounts, "clock")
        savers = two_savers(tools, folder, 200, [faketime_prefix(offset), []], "c")
        check(f"clock {offset} and a right clock, 2 x 200 saves",
              count_marks(folder, {"Lou": {s.writer: s.rounds() for s in savers}}))


def hostnames(tools, mounts):
    require_unshare()
    folder = Folder(mounts, "hosts")
    prefix = unshare_prefix("salle-12-poste")
    savers = two_savers(tools, folder, 200, [prefix, prefix], "h")
    check("two computers named salle-12-poste, both process 1, 2 x 200 saves",
          count_marks(folder, {"Lou": {s.writer: s.rounds() for s in savers}}))


def process_state(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return "gone"


def stopped_in(pid):
    """Whether a process below pid (its namespace's) is stopped."""
    try:
        children = open(f"/proc/{pid}/task/{pid}/children").read().split()
    except OSError:
        return False
    return any(process_state(int(c)) == "T" or stopped_in(int(c)) for c in children)


POINTS = ("lock-create", "temp-open", "temp-write", "temp-fsync", "temp-close", "lock-read",
          "rename", "release")


def frozen(tools, mounts):
    for point in POINTS:
        folder = Folder(mounts, "frozen")
        other = Saver(tools["saver"], folder.through[1], "Lou", "loop", 0)
        other.wait_ready()
        env = child_env(LD_PRELOAD=tools["shim"], CALQUINO_STOP=f"{point}:3")
        frozen_one = Saver(tools["saver"], folder.through[0], "Lou", "frozen", 6, env=env)
        deadline = time.monotonic() + 120
        while not any(e.startswith("stopping") for e in frozen_one.errors) \
                or process_state(frozen_one.process.pid) != "T":
            if time.monotonic() > deadline or frozen_one.finished.is_set():
                other.end()
                raise Fault(f"the saver never stopped at {point}: {frozen_one.errors[-3:]}")
            time.sleep(0.05)
        lock = folder.eleves("Verrous", "Lou")
        frozen_lock = lock_text(lock)
        time.sleep(STOP_SECONDS)
        # the other computer took the lock over meanwhile (the frozen one's lock has gone, or
        # another is there)
        taken_over = lock_text(lock) != frozen_lock
        os.kill(frozen_one.process.pid, signal.SIGCONT)
        frozen_one.end(ask=False)
        other.end()
        check(f"frozen {STOP_SECONDS} s at {point} (lock taken over: {taken_over}; the other saved "
              f"{len(other.rounds())} times, {len(frozen_one.held())} of the frozen one's 6 saves "
              f"kept for later)",
              count_marks(folder, {"Lou": {s.writer: s.rounds() for s in (other, frozen_one)}}))
        if frozen_lock is not None and not taken_over:
            raise Fault(f"frozen at {point}: its lock was not taken over in {STOP_SECONDS} s")


def abandoned_lock(folder, name):
    locks = folder.eleves("Verrous")
    os.makedirs(locks, exist_ok=True)
    with open(os.path.join(locks, name), "w") as f:
        f.write("ailleurs\n4242\n2026-01-05T09:14:03\n0123456789abcdef\nautre-machine\n")


def takeover(tools, mounts):
    batches, pupils = 10, 10
    # Ten pupils at once, each with an abandoned lock that two savers find at the same moment:
    # each saver waits for it, sees it unchanged for the takeover time on its own clock, and both
    # try to take it over within milliseconds of each other, ten times over.
    counts = {"results": 0, "lost": [], "twice": [], "wrong": []}
    for batch in range(batches):
        folder = Folder(mounts, "takeover")
        names = [f"Eleve{i}" for i in range(pupils)]
        savers = []
        for i, name in enumerate(names):
            # the pupil's file first, then its lock abandoned
            first = Saver(tools["saver"], folder.through[0], name, "reg", 1)
            first.end(ask=False)
            savers.append((name, first))
        for name in names:
            abandoned_lock(folder, name)
        go = os.path.join(folder.through[2], "go")
        racing = []
        for i, name in enumerate(names):
            for side in (0, 1):
                saver = Saver(tools["saver"], folder.through[side], name, f"t{side}", 1,
                              go=os.path.join(folder.through[side], "go"))
                racing.append((name, saver))
        for _, saver in racing:
            saver.wait_ready()
        open(go, "w").close()
        for _, saver in racing:
            saver.end(ask=False)
        expected = {}
        for name, saver in savers + racing:
            expected.setdefault(name, {})[saver.writer] = saver.rounds()
        found = count_marks(folder, expected)
        for key in counts:
            counts[key] += found[key]
        left = [n for n in names if os.path.exists(folder.eleves("Verrous", n))]
        print(f"batch {batch + 1}: {found['results']} results, lost {len(found['lost'])}, "
              f"saved twice {len(found['twice'])}, locks left {len(left)}", flush=True)
    check(f"{batches * pupils} abandoned locks taken over by two computers together", counts)


def crash(tools, mounts):
    require_faketime()
    require_unshare()
    folder = Folder(mounts, "crash")
    # The crashed computer, in a process namespace of its own (another machine: its process
    # number says nothing here), killed while it holds the lock of its third save.
    env = child_env(LD_PRELOAD=tools["shim"], CALQUINO_STOP="lock-create:3")
    crashed = Saver(tools["saver"], folder.through[0], "Lou", "crashed", 0,
                    prefix=unshare_prefix("poste-1", first_process=False), env=env)
    deadline = time.monotonic() + 120
    while not any(e.startswith("stopping") for e in crashed.errors):
        if time.monotonic() > deadline or crashed.finished.is_set():
            raise Fault(f"the saver never stopped holding the lock: {crashed.errors[-3:]}")
        time.sleep(0.05)
    deadline = time.monotonic() + 60
    while not stopped_in(crashed.process.pid):
        if time.monotonic() > deadline:
            raise Fault("the saver did not stop holding the lock")
        time.sleep(0.05)
    os.kill(crashed.process.pid, signal.SIGKILL)  # unshare: its namespace and the saver go with it
    crashed.process.wait(30)
    if not os.path.exists(folder.eleves("Verrous", "Lou")):
        raise Fault("no lock left by the crash")
    start = time.monotonic()
    behind = Saver(tools["saver"], folder.through[1], "Lou", "behind", 3, prefix=faketime_prefix("-5m"))
    behind.end(ask=False)
    waited = time.monotonic() - start
    check(f"a lock left by a crash, the next computer 5 min behind: its 3 results saved "
          f"{waited:.1f} s after it started ({len(behind.held())} kept for a while)",
          count_marks(folder, {"Lou": {"crashed": crashed.rounds(saved_only=True),
                                       "behind": behind.rounds()}}))
    # The pending files hold nothing: all three are in the file, saved once the lock was taken
    # over, well within a minute (the takeover time is 10 s) rather than after the 5 minutes.
    if folder.files("EnAttente"):
        raise Fault(f"results went to the pending files: {folder.files('EnAttente')}")
    if waited > 60:
        raise Fault(f"the computer behind waited {waited:.0f} s for the lock of a crash")


def cleanup(tools, mounts):
    require_faketime()
    folder = Folder(mounts, "cleanup")
    other = Saver(tools["saver"], folder.through[1], "Lou", "loop", 0)
    other.wait_ready()
    starts = 20
    for _ in range(starts):
        sim = subprocess.run(faketime_prefix("+1h") + [tools["sim"]], input="show\n", text=True,
                             capture_output=True, cwd=folder.through[0], env=child_env(), timeout=120)
        if sim.returncode != 0 or "error:" in sim.stdout:
            other.end()
            raise Fault(f"calquino-sim did not start: {sim.stdout[-300:]} {sim.stderr[-300:]}")
    other.end()
    failed = other.held()
    check(f"{starts} start-ups 1 h ahead while another computer saved {len(other.rounds())} times "
          f"({len(failed)} of its saves failed)",
          count_marks(folder, {"Lou": {"loop": other.rounds()}}))
    if failed:
        raise Fault("saves failed during the start-ups: " + "; ".join(failed[:5]))


class Sim:
    """calquino-sim in a working folder, driven line by line."""

    def __init__(self, tool, base):
        self.process = subprocess.Popen([tool, "--seed", "7"], cwd=base, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, env=child_env())
        self.said = []

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def show(self):
        self.send("show")
        state = {}
        for line in self.process.stdout:
            line = line.rstrip("\n")
            if line == "---":
                return state
            if line.startswith(("message: ", "error: ")) or "=" not in line:
                self.said.append(line)
            else:
                key, value = line.split("=", 1)
                state[key] = value
        raise Fault("calquino-sim stopped: " + " | ".join(self.said[-3:]))

    def answer(self, count):
        for _ in range(count):
            self.send("type " + self.show()["somme"] + "\\r")
            self.send("tick Timer3 7")

    def finish(self):
        self.process.stdin.close()
        rest = self.process.stdout.read()
        self.said += rest.splitlines()
        self.process.wait(120)


class HeldLock:
    """Another computer at work on a pupil's lock: it writes the lock again every 2 s, with a new
    token each time, so that nobody ever sees it unchanged long enough to take it over."""

    def __init__(self, folder, name):
        self.path = folder.eleves("Verrous", name)
        os.makedirs(os.path.dirname(self.path), exist_ok=True)
        self.stopping = threading.Event()
        self.turn = 0
        self._write()
        self.thread = threading.Thread(target=self._keep, daemon=True)
        self.thread.start()

    def _write(self):
        self.turn += 1
        with open(self.path, "w") as f:
            f.write(f"poste-2\n4243\n2026-01-05T09:14:03\n{self.turn:016x}\nautre-machine\n")

    def _keep(self):
        while not self.stopping.wait(2):
            self._write()

    def give_up(self):
        self.stopping.set()
        self.thread.join()
        os.unlink(self.path)


def detail_lines(folder, name, pending=True):
    """The answers' detail lines of a pupil: in the pupil's detail file, and (pending) those kept
    in pending files until the pupil's next answer takes them in."""
    lines = 0
    paths = [folder.eleves("Details", name + ".tsv")]
    if pending:
        paths += [p for p in folder.files("EnAttente") if pending_pupil(p) == name]
    for path in paths:
        if os.path.exists(path):
            lines += sum(1 for line in read_text(path).splitlines()
                         if "\t" in line and not line.startswith("date\t"))
    return lines


def failed_save(tools, mounts):
    for gives_up_before_the_end in (True, False):
        folder = Folder(mounts, "failed")
        for name in ("Lou", "Zoé"):
            Saver(tools["saver"], folder.through[0], name, "reg", 1).end(ask=False)
        zoe_before = read_text(folder.eleves("KEMU1", "Zoé"))
        details_before = detail_lines(folder, "Lou")
        lock = HeldLock(folder, "Lou")
        sim = Sim(tools["sim"], folder.through[0])
        sim.send("set ComboBox1 Lou")
        sim.send("click BitBtn1")
        sim.send("click commence")
        answers = 4
        sim.answer(answers)  # every detail line waits: the lock is held
        sim.send("tick Timer2 100")  # the end of the period: the save fails
        sim.show()
        kept = [s for s in sim.said if s.startswith(("message: ", "error: "))]
        sim.send("click BitBtn3")  # "Autre joueur"
        sim.send("set ComboBox1 Zoé")
        sim.show()
        if gives_up_before_the_end:
            lock.give_up()
        sim.send("menu MenuItem4")  # Fichier > Quitter
        sim.finish()
        if not gives_up_before_the_end:
            lock.give_up()
            # the next save of Lou, from another computer, takes the pending result in
            Saver(tools["saver"], folder.through[1], "Lou", "next", 1).end(ask=False)
        label = ("lock given up before Quitter" if gives_up_before_the_end
                 else "lock held until the end, pending files taken in by another computer")
        lou = read_text(folder.eleves("KEMU1", "Lou"))
        periods = sum(1 for line in lou.splitlines() if "-> Niveau" in line)
        pending = [read_text(p) for p in folder.files("EnAttente")]
        periods_pending = sum(p.count("-> Niveau") for p in pending)
        zoe_changed = read_text(folder.eleves("KEMU1", "Zoé")) != zoe_before
        details = detail_lines(folder, "Lou") - details_before
        in_file = detail_lines(folder, "Lou", pending=False) - details_before
        print(f"failed save, {label}: Lou's period result {periods} time(s) in Lou's file, "
              f"{periods_pending} in pending files, Zoé's file changed: {zoe_changed}; "
              f"detail lines {details} of {answers} answers ({in_file} in the detail file, the "
              f"others pending); said: {kept[:2]}", flush=True)
        if periods + periods_pending != 1 or periods != 1 or zoe_changed:
            raise Fault(f"failed save, {label}: the period's result was not saved exactly once in "
                        f"Lou's file ({periods} in the file, {periods_pending} pending, Zoé's "
                        f"file changed: {zoe_changed}); driver said {sim.said[-5:]}")
        if details != answers:
            raise Fault(f"failed save, {label}: {details} detail lines for {answers} answers")
        if not kept:
            raise Fault(f"failed save, {label}: no error box at the failed save")


SCENARIOS = {"clocks": clocks, "hostnames": hostnames, "frozen": frozen, "takeover": takeover,
             "crash": crash, "cleanup": cleanup, "failed-save": failed_save}


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if len(sys.argv) != 5 or sys.argv[1] not in SCENARIOS:
        print("usage: faults.py {" + ",".join(SCENARIOS) + "} SAVER SIM STOP_SHIM", file=sys.stderr)
        return 2
    tools = {"saver": os.path.abspath(sys.argv[2]), "sim": os.path.abspath(sys.argv[3]),
             "shim": os.path.abspath(sys.argv[4])}
    with share.mounted() as (_, mounts):
        try:
            SCENARIOS[sys.argv[1]](tools, mounts)
        except Fault as fault:
            print("FAULT: " + str(fault), flush=True)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
