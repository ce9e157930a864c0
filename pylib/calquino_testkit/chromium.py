# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless Chromium on a page: its DOM, a screenshot or a PDF."""

import os
import shutil
import subprocess
import tempfile

FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync"]


def chromium():
    """The Chromium program; an AssertionError when it is not installed."""
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise AssertionError("chromium is not installed (tools/install-deps installs it)")


def browse(page, *action, lang="fr_FR.UTF-8", timeout=120):
    """Runs headless Chromium with a fresh profile on the page (a file), with the action's
    arguments (--dump-dom, --screenshot=FILE, ...) and LANG set to lang (None: left as it is);
    gives its standard output. An AssertionError when Chromium fails."""
    profile = tempfile.mkdtemp(prefix="calquino-chromium-")
    env = dict(os.environ, LANG=lang) if lang else None
    try:
        done = subprocess.run([chromium()] + FLAGS + ["--user-data-dir=" + profile] + list(action) +
                              ["file://" + os.path.abspath(page)],
                              capture_output=True, timeout=timeout, env=env)
    finally:
        shutil.rmtree(profile, True)
    if done.returncode != 0:
        raise AssertionError("chromium failed (%d): %s" % (done.returncode, done.stderr.decode(errors="replace")[-2000:]))
    return done.stdout
