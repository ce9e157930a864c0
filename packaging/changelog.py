#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the package's Debian changelog from the releases of the AppStream metainfo, the one list
of releases:

    changelog.py METAINFO MAINTAINER OUTPUT

One entry per <release>, in the metainfo's order (newest first). Each paragraph and each list item
of a release's description becomes a "  * " item wrapped at 78 columns, and the entry is signed by
MAINTAINER at noon UTC of the release's date. A release without a description, or with a date that
is not YYYY-MM-DD, stops the build."""

import datetime
import sys
import textwrap
import xml.etree.ElementTree as ET

LANG = "{http://www.w3.org/XML/1998/namespace}lang"
DAYS = ("Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun")
MONTHS = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")


def items(release):
    """The untranslated paragraphs and list items of a release's description, blanks folded."""
    description = release.find("description")
    found = []
    if description is not None:
        for element in description.iter():
            if element.tag in ("p", "li") and element.get(LANG) is None:
                found.append(" ".join("".join(element.itertext()).split()))
    return [text for text in found if text]


def entry(release, maintainer):
    version = release.get("version")
    changes = items(release)
    if not version or not changes:
        raise SystemExit("changelog.py: release %r has no version or no description" % version)
    day = datetime.date.fromisoformat(release.get("date", ""))
    signed = "%s, %02d %s %d 12:00:00 +0000" % (DAYS[day.weekday()], day.day, MONTHS[day.month - 1], day.year)
    lines = ["calquino (%s) unstable; urgency=medium" % version, ""]
    for text in changes:
        lines += textwrap.wrap(text, 78, initial_indent="  * ", subsequent_indent="    ",
                               break_on_hyphens=False, break_long_words=False)
    lines += ["", " -- %s  %s" % (maintainer, signed)]
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 4:
        raise SystemExit("usage: changelog.py METAINFO MAINTAINER OUTPUT")
    metainfo, maintainer, output = sys.argv[1:]
    releases = ET.parse(metainfo).getroot().findall("releases/release")
    if not releases:
        raise SystemExit("changelog.py: %s lists no release" % metainfo)
    text = "\n".join(entry(release, maintainer) for release in releases)
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
