#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares two builds of the packages byte for byte (`make reproducible-check`):

    compare_builds.py build-repro

build-repro/dist-1/ and dist-2/ hold the .deb, the Windows installer and the MSI package of each
build; package-1/, windows-1/ (and -2) their build folders. Says for every package whether the two
are the same; where they differ, which of the files inside differ: the members of the .deb, the
programs built for Windows. Exits with 1 when the .deb or the installer differ; the MSI package
is compared too, but wixl gives each package a code of its own (a new GUID every time), so its
difference is reported without failing.
"""

import hashlib
import subprocess
import sys
import tarfile
import tempfile
from pathlib import Path


def digest(path: Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def deb_members(deb: Path, work: Path) -> dict:
    """Every member of the package's control and data archives: its bytes' digest and metadata."""
    subprocess.run(["ar", "x", str(deb.resolve())], cwd=work, check=True)
    members = {}
    for archive in sorted(work.glob("*.tar*")):
        with tarfile.open(archive) as tar:
            for info in tar:
                data = tar.extractfile(info).read() if info.isfile() else b""
                members[f"{archive.name}:{info.name}"] = (
                    hashlib.sha256(data).hexdigest(), info.mtime, info.mode, info.uid, info.gid,
                    info.uname, info.gname, info.linkname)
    members["(order of the ar members)"] = tuple(sorted(p.name for p in work.iterdir()))
    return members


def compare_deb(one: Path, two: Path) -> None:
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        first, second = deb_members(one, Path(a)), deb_members(two, Path(b))
    for name in sorted(set(first) | set(second)):
        if first.get(name) != second.get(name):
            print(f"    differs: {name}: {first.get(name)} / {second.get(name)}")


def pe_stamp(path: Path) -> int:
    data = path.read_bytes()
    header = int.from_bytes(data[0x3C:0x40], "little")
    return int.from_bytes(data[header + 8:header + 12], "little")


def compare_programs(root: Path) -> None:
    one, two = root / "windows-1", root / "windows-2"
    for program in sorted(one.rglob("*.exe")) + sorted(one.rglob("*.dll")):
        relative = program.relative_to(one)
        if relative.parts[0] in ("googletest", "tests", "CMakeFiles") or "msi" == relative.parts[-2]:
            continue
        other = two / relative
        if not other.exists():
            continue
        same = digest(program) == digest(other)
        print(f"    {relative}: {'same' if same else 'DIFFERS'} (PE time stamps {pe_stamp(program)}, "
              f"{pe_stamp(other)})")


def main() -> int:
    root = Path(sys.argv[1])
    one, two = root / "dist-1", root / "dist-2"
    failed = False
    for package in sorted(one.iterdir()):
        other = two / package.name
        if not other.exists():
            print(f"{package.name}: missing from the second build")
            failed = True
            continue
        same = digest(package) == digest(other)
        print(f"{package.name}: {'byte-identical' if same else 'DIFFERENT'} "
              f"(sha256 {digest(package)[:16]}..., {package.stat().st_size} bytes)")
        if same:
            continue
        if package.suffix == ".deb":
            failed = True
            compare_deb(package, other)
        elif package.suffix == ".exe":
            failed = True
            compare_programs(root)
        elif package.suffix == ".msi":
            print("    (wixl draws a new package code for every MSI package: not counted)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
