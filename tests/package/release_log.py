#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The three places a user reads the release agree: the Debian changelog, the metainfo's
<releases> (which software centres show) and `calquino-bilan --version`.

    release_log.py CHANGELOG METAINFO PROGRAM

CHANGELOG is the changelog as built (plain, or the package's changelog.gz), METAINFO the metainfo,
PROGRAM calquino-bilan. The changelog must hold one entry per release, in the same order with the
same versions and dates, and the program must print the newest version. check_package.py runs the
same check on the unpacked package. Exit code 1 when they disagree."""

import datetime
import gzip
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

ENTRY = re.compile(r"^calquino \(([^)]+)\) unstable; urgency=medium$")
SIGNATURE = re.compile(r"^ -- .+ <.+>  \w{3}, (\d{2} \w{3} \d{4}) \d{2}:\d{2}:\d{2} \+0000$")


def changelog_releases(text):
    """(version, date) of each changelog entry, in order."""
    versions, dates = [], []
    for line in text.splitlines():
        match = ENTRY.match(line)
        if match:
            versions.append(match.group(1))
        match = SIGNATURE.match(line)
        if match:
            dates.append(datetime.datetime.strptime(match.group(1), "%d %b %Y").date().isoformat())
    return list(zip(versions, dates)) if len(versions) == len(dates) else [("unsigned entry", "")]


def metainfo_releases(path):
    return [(r.get("version"), r.get("date")) for r in ET.parse(path).getroot().findall("releases/release")]


def read_changelog(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8") as f:
        return f.read()


def disagreements(changelog_text, metainfo_path, version_output):
    """What does not agree, as lines of text; empty when all three agree."""
    found = []
    logged, listed = changelog_releases(changelog_text), metainfo_releases(metainfo_path)
    if not listed:
        found.append("the metainfo lists no release")
    if logged != listed:
        found.append("changelog releases %s, metainfo releases %s" % (logged, listed))
    if listed and version_output.strip() != "calquino-bilan %s" % listed[0][0]:
        found.append("calquino-bilan --version prints %r, the newest release is %s"
                     % (version_output.strip(), listed[0][0]))
    return found


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: release_log.py CHANGELOG METAINFO PROGRAM")
    changelog, metainfo, program = sys.argv[1:]
    version = subprocess.run([program, "--version"], stdout=subprocess.PIPE, text=True, timeout=30).stdout
    found = disagreements(read_changelog(changelog), metainfo, version)
    for line in found:
        print("FAILED  " + line)
    if not found:
        print("ok      changelog, metainfo and --version name the same releases")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
