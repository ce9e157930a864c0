# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Driving the real program on a private X server: Xvfb on a free display, xdotool for the
pointer and the keyboard, ImageMagick's import for screenshots. Used by the end-to-end tests, the
package check and the benchmarks.

Every process started here is ended by its own id, and is also asked by the kernel to end when
this Python process dies (so a killed test leaves no server behind)."""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    try:
        ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)
    except Exception:
        pass


SKIPPED = 77  # the exit code of a test that could not run, for ctest's SKIP_RETURN_CODE


class XvfbUnavailable(Exception):
    """Xvfb is not installed. An X server that is installed but does not come up is a failure
    (AssertionError), never a reason to skip: `make test` installs Xvfb."""


def wait_for(condition, timeout, what, interval=0.05):
    """Polls condition() until it gives something true; returns that value, or raises after
    timeout seconds, naming what was awaited."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


class Processes:
    """The processes this script started, ended by their ids, newest first."""

    def __init__(self):
        self._started = []

    def start(self, argv, **kwargs):
        kwargs.setdefault("preexec_fn", _die_with_parent)
        proc = subprocess.Popen(argv, **kwargs)
        self._started.append(proc)
        return proc

    def end(self, proc, grace=3.0):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(grace)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()

    def end_all(self):
        for proc in reversed(self._started):
            self.end(proc)
        self._started.clear()


class Display:
    """An Xvfb server on a display number it chooses itself (-displayfd), so that parallel runs
    never collide. With host (a Display), an Xephyr server instead, whose screen is a window on
    the host's display: a nested X server, as remote and nested displays are."""

    def __init__(self, processes, width=1280, height=1024, host=None):
        self.width, self.height = width, height
        server = "Xephyr" if host else "Xvfb"
        if shutil.which(server) is None:
            if host:
                raise AssertionError("Xephyr is not installed (Debian package xserver-xephyr)")
            raise XvfbUnavailable("Xvfb is not installed")
        read_end, write_end = os.pipe()
        screen = ["-screen", "%dx%d" % (width, height)] if host else \
            ["-screen", "0", "%dx%dx24" % (width, height)]
        try:
            self.server = processes.start(
                [server, "-displayfd", str(write_end)] + screen + ["-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                env=host.env if host else None)
        except OSError as e:
            os.close(read_end)
            os.close(write_end)
            raise AssertionError("cannot run %s: %s" % (server, e))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        try:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(left, 0))
                if not ready:
                    raise AssertionError("%s gave no display number within 15 s" % server)
                chunk = os.read(read_end, 64)
                if not chunk:
                    err = self.server.stderr.read().decode(errors="replace") if self.server.poll() is not None else ""
                    raise AssertionError("%s ended before it was ready: %s" % (server, err.strip()[-500:]))
                number += chunk
        finally:
            os.close(read_end)
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)

    def run(self, *args, check=True):
        out = subprocess.run(list(args), env=self.env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, timeout=30)
        if check and out.returncode != 0:
            raise AssertionError("%s failed (%d): %s" % (" ".join(args), out.returncode,
                                                          out.stderr.decode(errors="replace")))
        return out.stdout.decode(errors="replace")

    # --- windows -------------------------------------------------------------------------------

    def visible_windows(self, name_regex=""):
        out = self.run("xdotool", "search", "--onlyvisible", "--name", name_regex, check=False)
        return [w for w in out.split()]

    def window_name(self, window):
        return self.run("xdotool", "getwindowname", window, check=False).rstrip("\n")

    def geometry(self, window):
        values = {}
        for line in self.run("xdotool", "getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.lstrip("-").isdigit() else value
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    # --- pointer and keyboard --------------------------------------------------------------------

    def move(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y))

    def click(self, x, y, repeat=1):
        self.run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(repeat),
                 "--delay", "80", "1")

    def type(self, text):
        self.run("xdotool", "type", "--delay", "40", text)

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "40", *keys)

    def hold(self, key, seconds):
        """Holds a key down for that long, as a finger resting on it: the server repeats it."""
        self.run("xdotool", "keydown", key)
        time.sleep(seconds)
        self.run("xdotool", "keyup", key)

    def keycodes(self, *codes, shift=False):
        """Presses and releases keys by their X keycodes, whatever the layout prints on them,
        through the XTEST extension (as xdotool does, without its lookup of a key by its
        symbol); with shift, the left Shift key (keycode 50) is held around them."""
        x11 = ctypes.CDLL("libX11.so.6")
        xtst = ctypes.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        display = x11.XOpenDisplay(self.name.encode())
        if not display:
            raise AssertionError("cannot open display %s for XTEST" % self.name)
        try:
            def send(code, down):
                xtst.XTestFakeKeyEvent(display, code, 1 if down else 0, 0)
                x11.XSync(display, 0)
                time.sleep(0.04)
            if shift:
                send(50, True)
            for code in codes:
                send(code, True)
                send(code, False)
            if shift:
                send(50, False)
        finally:
            x11.XCloseDisplay(display)

    # --- screen ------------------------------------------------------------------------------------

    def shot(self, x=0, y=0, width=None, height=None):
        """A screenshot of a rectangle of the screen, as a Picture."""
        width = width or self.width
        height = height or self.height
        out = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y),
                              "-depth", "8", "ppm:-"],
                             env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        if out.returncode != 0:
            raise AssertionError("screenshot failed: %s" % out.stderr.decode(errors="replace"))
        return Picture(out.stdout, x, y)


class Picture:
    """A binary PPM (P6, 8 bits) whose top-left pixel lies at (x0, y0) of the screen; pixels are
    read in screen coordinates."""

    def __init__(self, data, x0=0, y0=0):
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        pos += 1
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise AssertionError("unexpected screenshot format %r" % fields)
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos:pos + 3 * self.width * self.height]
        self.x0, self.y0 = x0, y0

    def rgb(self, x, y):
        x -= self.x0
        y -= self.y0
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise AssertionError("pixel %d,%d lies outside the screenshot" % (x + self.x0, y + self.y0))
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def region(self, x, y, width, height):
        """The pixels of a rectangle, row by row, as a tuple of (r, g, b)."""
        return tuple(self.rgb(x + i, y + j) for j in range(height) for i in range(width))


def end_to_end(usage, scratch_prefix, failure_shot, test):
    """The frame of an end-to-end script run as `SCRIPT PATH/TO/calquino`: a scratch folder, a
    private X server, and test(x, processes, binary, scratch, log), the programs it starts writing
    to log. Gives the exit code: 0 when the test passed; 1 when it raised an AssertionError, after
    saving the screen as failure_shot in the current folder and printing what the program said;
    SKIPPED only when Xvfb is not installed; 2, with the usage, for a wrong command line."""
    if len(sys.argv) != 2:
        print(usage)
        return 2
    binary = os.path.abspath(sys.argv[1])
    return on_display(scratch_prefix, failure_shot,
                      lambda x, processes, scratch, log: test(x, processes, binary, scratch, log))


def on_display(scratch_prefix, failure_shot, test, without_xvfb=SKIPPED, before_cleaning=None):
    """test(x, processes, scratch, log) in a scratch folder on a private X server, as end_to_end
    says; without Xvfb the exit code is without_xvfb (1: a failure). before_cleaning(scratch) runs
    once the programs have ended, before the scratch folder goes."""
    # a test runner's timeout ends the test with SIGTERM: still end the programs and the server
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit("FAILED: ended by SIGTERM"))
    started = time.monotonic()
    processes = Processes()
    scratch = tempfile.mkdtemp(prefix=scratch_prefix)
    log_path = os.path.join(scratch, "calquino.log")
    x = None
    try:
        try:
            x = Display(processes)
        except XvfbUnavailable as e:
            print("%s: %s" % ("SKIPPED" if without_xvfb == SKIPPED else "FAILED", e))
            return without_xvfb
        with open(log_path, "wb") as log:
            test(x, processes, scratch, log)
        print("passed in %.1f s on display %s" % (time.monotonic() - started, x.name))
        return 0
    except (AssertionError, subprocess.TimeoutExpired) as e:
        print("FAILED: %s" % e)
        if x is not None:
            # what the screen showed when the test gave up, beside the test's working folder
            shot = os.path.abspath(failure_shot)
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
        if before_cleaning:
            before_cleaning(scratch)
        shutil.rmtree(scratch, ignore_errors=True)
