#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The shared-folder tests on a real network file system.

    network_share.py RELIABILITY_TESTS [COMMAND ...]

A classroom's computers reach one player folder over the network. Here an SSH server of its own
(sshd, on a free port of the loopback, with its own configuration and keys in a temporary
folder) serves a folder, and three sshfs (FUSE) mounts of it stand for three computers. The
reliability tests of the shared folder, of concurrent saves and of crash safety then run with
CALQUINO_TEST_MOUNTS naming the mounts. Everything started is stopped by its process number,
and the mounts are undone, whatever happens.

The mounts ask for close-to-open consistency, as SMB and NFS clients give it: attributes, names
and folder listings are not cached, so a file opened after another computer replaced it is the
new one (sshfs caches them for 20 seconds unless told not to, which no network share a class
uses does). A third mount is the computer that reads the files while the two others save: the
FUSE client keeps a file that is replaced while the same mount holds it open as a .fuse_hidden
file beside it, a trace of that client alone that no SMB or NFS share leaves.

The share itself is made by share.py, which the fault scenarios (faults.py) use too.

Exit code: the tests' own, or 77 (counted as skipped by ctest) when the share cannot be made on
this machine (no FUSE device, no sshd or sshfs), with the reason on standard output. A COMMAND
given after the tests is run in their place, with the same environment (to look into a fault).
"""

import os
import signal
import subprocess
import sys

import share

TESTS = "SharedFolder.*:ConcurrentSaves.*:CrashSafety.*"


def main():
    # A stop asked from outside (a test timeout) still undoes the mounts and stops the servers.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if len(sys.argv) < 2:
        print("usage: network_share.py RELIABILITY_TESTS [COMMAND ...]", file=sys.stderr)
        return 2
    tests = os.path.abspath(sys.argv[1])
    with share.mounted() as (_, mounts):
        env = dict(os.environ, CALQUINO_TEST_MOUNTS=":".join(mounts))
        command = sys.argv[2:] or [tests, f"--gtest_filter={TESTS}"]
        tests_process = subprocess.Popen(command, env=env)
        try:
            return tests_process.wait()
        finally:
            share.stop(tests_process, "the tests")


if __name__ == "__main__":
    sys.exit(main())
