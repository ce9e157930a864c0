#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A network share of a folder for the reliability tests: an SSH server of its own (sshd, on a free
port of the loopback, with its own configuration and keys in a temporary folder) serves it, and
three sshfs (FUSE) mounts of it stand for three computers (see network_share.py for the mount
options). `with mounted() as (share, mounts):` makes it and, whatever happens, undoes the mounts
and stops the servers by their process numbers. On a machine that cannot make it (no FUSE device,
no sshd or sshfs) the program exits with 77, which ctest counts as skipped, saying why.
"""

import contextlib
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIPPED = 77


def skip(why):
    print("network share not made, test skipped: " + why, flush=True)
    sys.exit(SKIPPED)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, process, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if process.poll() is not None:
            return False
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def stop(process, name):
    """Ends a process we started, by its number: asked first, then forced."""
    if process is None or process.poll() is not None:
        return
    os.kill(process.pid, signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        print(f"{name} (process {process.pid}) did not stop, killed", flush=True)
        os.kill(process.pid, signal.SIGKILL)
        process.wait()


@contextlib.contextmanager
def mounted():
    if not os.path.exists("/dev/fuse"):
        skip("this machine has no FUSE device (/dev/fuse)")
    try:
        os.close(os.open("/dev/fuse", os.O_RDWR))
    except OSError as e:
        skip(f"the FUSE device cannot be opened: {e.strerror}")
    sshd = shutil.which("sshd") or ("/usr/sbin/sshd" if os.path.exists("/usr/sbin/sshd") else None)
    tools = {"sshd (openssh-server)": sshd, "sshfs": shutil.which("sshfs"),
             "fusermount3 (fuse3)": shutil.which("fusermount3") or shutil.which("fusermount"),
             "ssh-keygen (openssh-client)": shutil.which("ssh-keygen")}
    missing = [name for name, path in tools.items() if path is None]
    if missing:
        skip("missing " + ", ".join(missing) + " (tools/install-deps installs them)")
    fusermount = tools["fusermount3 (fuse3)"]

    work = tempfile.mkdtemp(prefix="calquino-share-")
    share, first, second, third = (os.path.join(work, n) for n in ("share", "a", "b", "c"))
    for folder in (share, first, second, third):
        os.mkdir(folder)
    sshd_process = None
    mounts = []  # (mount point, sshfs process)
    try:
        for key in ("host_key", "client_key"):
            subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(work, key)],
                           check=True)
        shutil.copy(os.path.join(work, "client_key.pub"), os.path.join(work, "authorized_keys"))
        port = free_port()
        config = os.path.join(work, "sshd_config")
        with open(config, "w") as f:
            f.write(f"""Port {port}
ListenAddress 127.0.0.1
HostKey {work}/host_key
PidFile {work}/sshd.pid
AuthorizedKeysFile {work}/authorized_keys
StrictModes no
UsePAM no
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
Subsystem sftp internal-sftp
LogLevel ERROR
""")
        if os.geteuid() == 0 and not os.path.isdir("/run/sshd"):
            # the folder sshd keeps its unprivileged half in, which the system's service would make
            os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
        sshd_process = subprocess.Popen([sshd, "-D", "-e", "-f", config])
        if not wait_for_port(port, sshd_process):
            print("sshd did not start", flush=True)
            sys.exit(1)

        user = os.environ.get("USER") or __import__("pwd").getpwuid(os.getuid()).pw_name
        for point in (first, second, third):
            process = subprocess.Popen([
                "sshfs", "-f", "-F", "/dev/null", "-p", str(port),
                "-o", f"IdentityFile={work}/client_key,StrictHostKeyChecking=no,"
                      "UserKnownHostsFile=/dev/null,BatchMode=yes,LogLevel=ERROR",
                "-o", "dir_cache=no,attr_timeout=0,entry_timeout=0,negative_timeout=0",
                f"{user}@127.0.0.1:{share}", point])
            mounts.append((point, process))
        deadline = time.monotonic() + 20
        while not all(os.path.ismount(p) for p, _ in mounts):
            if time.monotonic() > deadline or any(proc.poll() is not None for _, proc in mounts):
                print("the sshfs mounts could not be made", flush=True)
                sys.exit(1)
            time.sleep(0.05)
        # one folder seen through both mounts
        with open(os.path.join(first, "probe"), "w") as f:
            f.write("seen")
        with open(os.path.join(second, "probe")) as f:
            assert f.read() == "seen"
        os.unlink(os.path.join(first, "probe"))

        print(f"share {share} served by sshd (process {sshd_process.pid}, port {port}), mounted on "
              f"{first}, {second} and {third}", flush=True)
        yield share, [first, second, third]
    finally:
        for point, process in mounts:
            subprocess.run([fusermount, "-u", point], stderr=subprocess.DEVNULL)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                stop(process, "sshfs")
                subprocess.run([fusermount, "-u", "-z", point], stderr=subprocess.DEVNULL)
        stop(sshd_process, "sshd")
        if not any(os.path.ismount(p) for p, _ in mounts):
            shutil.rmtree(work, ignore_errors=True)

