# SPDX-FileCopyrightText: 2026 Calquino developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Small front door over CMake. `make run` builds and starts the game in this folder (the player
# files go to Eleves/KEMU1 below it); `make test` builds and runs every test: the tests of the
# normal build, the unit and widget tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets (committed inputs and a short bounded run), and
# last the Windows build's tests under Wine (`make test-windows`, below).
# `make fuzz` runs the same fuzz entries with a minute for each target. `make package` builds the Debian package
# dist/calquino_<version>_<arch>.deb, which `make test` also builds and checks. `make check` is the
# fast tier: the normal build and its quick tests, in a few minutes. `make release` runs `make test`,
# then writes dist/SHA256SUMS of the .deb, the installer and the MSI package, and prints the tag
# to make; `make reproducible-check` builds the .deb and the installer twice and compares them.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
PKG_BUILD  ?= build-package
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# seconds of each fuzz target: in `make test`, and in `make fuzz`
FUZZ_TEST_SECONDS ?= 15
FUZZ_SECONDS      ?= 60
# Where the packages go: the .deb, the Windows installer and the MSI package.
DIST       ?= dist
# The time every package build writes in place of the time it runs (reproducible builds): the
# last commit's, so that the same commit gives the same bytes.
ifeq ($(origin SOURCE_DATE_EPOCH),undefined)
SOURCE_DATE_EPOCH := $(shell git log -1 --format=%ct 2>/dev/null)
endif
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif
# Every warning is an error in the builds of `make test` (normal, sanitizers, fuzz, Windows); the package
# keeps Debian's own flags. `make test WERROR=OFF` lets a newer compiler's warnings through.
WERROR ?= ON

# Leak checking stays on: Qt's offscreen platform leaves no leak report, so nothing is suppressed.
ASAN_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
           UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps configure build run sim check test test-build test-asan test-fuzz test-package package fuzz clean \
        format format-check licence-check release reproducible-check

deps:
	@sh tools/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALQUINO_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/calquino

# the headless driver, reading events on standard input
sim: build
	$(BUILD)/calquino-sim

# The fast tier, a few minutes on a built tree: the normal build, then its unit, widget, layering
# and summary tests and the reliability tests on a local folder. Not the network share
# (label share), the tests under X or in Chromium (e2e), nor the package, the sanitizers, fuzzing or
# Wine, which `make test` runs.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE 'e2e|share'

# The parts run one after the other, each stopping `make test` when it fails: first the layout of
# the C++ sources and the licence lines of every file, then the builds and their tests. What
# every part needs is set up first, so that tools/install-deps says once, on one line, every change
# it makes to the system (the Windows part needs a deb-src entry for Qt's source and fr_FR.UTF-8).
test:
	@sh tools/install-deps linux windows
	@$(MAKE) --no-print-directory format-check
	@$(MAKE) --no-print-directory licence-check
	@$(MAKE) --no-print-directory test-build
	@$(MAKE) --no-print-directory test-package
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-fuzz
	@$(MAKE) --no-print-directory test-windows

# Every test of the normal build, the end-to-end test included.
test-build: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit and widget tests (and the reliability tests) built again with the sanitizers; the
# end-to-end test and the fuzz targets have runs of their own. The classroom faults on the
# network share (minutes of timed scenarios over code the unit tests already run here) run in the
# normal build only.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALQUINO_SANITIZE=ON \
	    -DCALQUINO_WERROR=$(WERROR) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(ASAN_ENV) ctest --output-on-failure -j $(JOBS) -LE 'e2e|fuzz|bench|share-faults'

# The Debian package, built without the tests and with Debian's own optimisation and hardening
# flags (dpkg-buildflags, as a package built by Debian gets them); exactly one .deb in dist/. The
# same sources give the same package in any build folder (CALQUINO_REPRODUCIBLE).
package: deps
	@DEB_BUILD_MAINT_OPTIONS=hardening=+all; export DEB_BUILD_MAINT_OPTIONS; \
	    CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	    LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	    cmake -S . -B $(PKG_BUILD) -DCMAKE_BUILD_TYPE=None -DCALQUINO_TESTS=OFF -DCALQUINO_REPRODUCIBLE=ON >/dev/null
	@cmake --build $(PKG_BUILD) -j $(JOBS)
	@rm -f $(PKG_BUILD)/calquino_*.deb
	@cd $(PKG_BUILD) && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@mkdir -p $(DIST) && rm -f $(DIST)/calquino_*.deb && cp $(PKG_BUILD)/calquino_*.deb $(DIST)/
	@ls $(DIST)/calquino_*.deb

# The package checked as a distribution would: desktop-file-validate, appstreamcli, lintian, the
# files it holds, and the program started under Xvfb from the unpacked package.
test-package: package
	python3 tests/package/check_package.py $(DIST)/calquino_*.deb

# The fuzz targets (clang, no window, no tests) configured with the seconds each runs, then their
# ctest entries: every committed input, then a bounded run of each target.
define fuzz_run
	@CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALQUINO_GUI=OFF \
	    -DCALQUINO_TESTS=OFF -DCALQUINO_FUZZ=ON -DCALQUINO_FUZZ_SECONDS=$(1) -DCALQUINO_WERROR=$(WERROR) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	cd $(FUZZ_BUILD) && ctest --output-on-failure -L fuzz
endef

test-fuzz: deps
	$(call fuzz_run,$(FUZZ_TEST_SECONDS))

# A minute of each target. The inputs it finds stay in build-fuzz/fuzz/corpus-run/<target>/ for the
# next run; a crash leaves its input as build-fuzz/fuzz/fuzz_<target>-crash-*: fix the fault, then
# move the input to fuzz/regressions/<target>/.
fuzz: deps
	$(call fuzz_run,$(FUZZ_SECONDS))

# The C++ layout of .clang-format: `make format` applies it, `make format-check` fails on a file
# it would change.
format: deps
	@sh tools/format

format-check: deps
	@sh tools/format --check

# Every source file, script and build file opens with its two SPDX lines; `python3
# tools/licence-lines` adds them where they are missing.
licence-check:
	@python3 tools/licence-lines --check

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(PKG_BUILD) $(WIN_BUILD) $(REPRO) $(DIST)

# Windows: a static Qt cross-built from Debian's source once (tools/build-qt-windows, cached in
# ~/.cache/calquino), then the three programs with mingw-w64 and the NSIS installer
# dist/calquino-<version>-setup.exe. The first run takes about 15 minutes on two idle cores (Qt),
# later ones a few minutes.
WIN_BUILD ?= build-windows
# the newest release of the metainfo, as CMakeLists.txt reads it
VERSION   := $(shell sed -n 's/.*<release version="\([0-9.]*\)".*/\1/p' \
                 packaging/fr.calquino.calquino.metainfo.xml | head -n 1)
WIN_SETUP  = $(DIST)/calquino-$(VERSION)-setup.exe
WIN_MSI    = $(DIST)/calquino-$(VERSION).msi

.PHONY: deps-windows windows windows-configure test-windows
deps-windows:
	@sh tools/install-deps windows

windows-configure: deps-windows
	@mkdir -p $(WIN_BUILD)
	@echo "Qt for Windows: tools/build-qt-windows (cached; the first build takes about 13 minutes on two idle cores)"
	@nice -n 10 tools/build-qt-windows >$(WIN_BUILD)/qt-windows.txt || { cat $(WIN_BUILD)/qt-windows.txt; exit 1; }
	@qt=$$(tail -n 1 $(WIN_BUILD)/qt-windows.txt) && \
	    cmake -S . -B $(WIN_BUILD) -DCMAKE_BUILD_TYPE=Release \
	        -DCMAKE_TOOLCHAIN_FILE=$$qt/lib/cmake/Qt6/qt.toolchain.cmake -DCALQUINO_WERROR=$(WERROR) \
	        -DCALQUINO_REPRODUCIBLE=ON -DCALQUINO_DIST=$(abspath $(DIST)) >/dev/null

windows: windows-configure
	@rm -f $(DIST)/calquino-*-setup.exe $(DIST)/calquino-*.msi
	@cmake --build $(WIN_BUILD) -j $(JOBS) --target installer msi
	@ls -l $(WIN_SETUP) $(WIN_MSI)

# The Windows tests under Wine: the rules and the Windows disk (GoogleTest), the window and the
# program through its real window (Qt Test, offscreen), then the installer installed silently into
# a fresh Wine prefix and the installed game played on Xvfb from its Start-menu shortcut.
test-windows: windows
	@cmake --build $(WIN_BUILD) -j $(JOBS)
	cd $(WIN_BUILD) && ctest --output-on-failure -j $(JOBS)
	python3 tests/windows/installed_plays.py $(WIN_SETUP) --msi $(WIN_MSI) \
	    --msi-stage $(WIN_BUILD)/packaging/windows/msi

# Benchmarks (not part of `make test`): start-up, memory, idle cost, the play clock and the
# player data, then the bounds against the floor; then the class summary of 500 pupils; then the
# wait for a pupil's lock with two computers saving at once on an sshfs mount (skipped, saying
# why, where the mount cannot be made). Takes about ten minutes.
.PHONY: bench bench-bilan
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target calquino calquino-sim calquino-bilan bench-floor \
	    calquino-reliability-saver -- --no-print-directory
	python3 bench/run.py $(BUILD)
	python3 bench/bilan.py $(BUILD)
	python3 bench/lock_wait.py $(BUILD)
	@$(MAKE) --no-print-directory bench-windows

# The Windows build under Wine: calquino.exe's start against the floor, and the installer's size.
.PHONY: bench-windows
bench-windows: windows
	@cmake --build $(WIN_BUILD) -j $(JOBS) --target calquino-floor -- --no-print-directory
	python3 bench/windows.py $(WIN_BUILD) $(WIN_SETUP)

# The class summary alone (calquino-bilan on 500 pupils of 1,000 results), under a minute.
bench-bilan: configure
	@cmake --build $(BUILD) -j $(JOBS) --target calquino-bilan -- --no-print-directory
	python3 bench/bilan.py $(BUILD)

# A release of the version the metainfo names, from a commit: the whole `make test` (which builds
# and checks the .deb, the installer and the MSI package of this very commit, their dates its
# date), then dist/SHA256SUMS of the three, and the signed tag to make, printed rather than made.
DEB_ARCH := $(shell dpkg --print-architecture 2>/dev/null)
RELEASE_FILES = calquino_$(VERSION)_$(DEB_ARCH).deb calquino-$(VERSION)-setup.exe calquino-$(VERSION).msi
release:
	@test -z "$$(git status --porcelain --untracked-files=no)" || \
	    { echo "release: the working tree has changes; a release is made from a commit"; exit 1; }
	@! git rev-parse -q --verify refs/tags/v$(VERSION) >/dev/null || \
	    { echo "release: the tag v$(VERSION) exists; add a newer <release> to the metainfo"; exit 1; }
	@$(MAKE) --no-print-directory test
	@cd $(DIST) && ls $(RELEASE_FILES) >/dev/null && sha256sum $(RELEASE_FILES) >SHA256SUMS
	@echo "$(DIST)/SHA256SUMS:" && cat $(DIST)/SHA256SUMS
	@echo "Calquino $(VERSION), commit $$(git rev-parse --short HEAD), dated $$(date -u -d @$(SOURCE_DATE_EPOCH) +%Y-%m-%dT%H:%M:%SZ)."
	@echo "To tag it (signed; 'git tag -a' for an unsigned annotated tag):"
	@echo "    git tag -s v$(VERSION) -m 'Calquino $(VERSION)' $$(git rev-parse HEAD)"

# Reproducible builds, checked (not part of `make test`; about a quarter of an hour on two cores):
# the .deb and the Windows installer (with its programs and the MSI package) built twice, each in
# build folders of its own under build-repro/, then compared byte for byte.
REPRO ?= build-repro
reproducible-check: deps deps-windows
	@rm -rf $(REPRO)
	@for n in 1 2; do \
	    $(MAKE) --no-print-directory package PKG_BUILD=$(REPRO)/package-$$n DIST=$(REPRO)/dist-$$n && \
	    $(MAKE) --no-print-directory windows WIN_BUILD=$(REPRO)/windows-$$n DIST=$(REPRO)/dist-$$n || exit 1; \
	done
	python3 packaging/compare_builds.py $(REPRO)
