# Small front door over CMake. `make run` builds and starts the game in this folder (the player
# files go to Eleves/KEMU1 below it); `make test` builds and runs every test: the tests of the
# normal build, the unit and widget tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets (committed inputs and a short bounded run).
# `make fuzz` runs each fuzz target for a minute. `make package` builds the Debian package
# dist/calquino_<version>_<arch>.deb, which `make test` also builds and checks.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
PKG_BUILD  ?= build-package
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# seconds of each fuzz target: in `make test`, and in `make fuzz`
FUZZ_TEST_SECONDS ?= 15
FUZZ_SECONDS      ?= 60
FUZZ_TARGETS       = whole_number player_file

SANITIZERS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
# Leak checking stays on: Qt's offscreen platform leaves no leak report, so nothing is suppressed.
ASAN_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
           UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps configure build run sim test test-build test-asan test-fuzz test-package package fuzz fuzz-build clean

deps:
	@sh tools/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/calquino

# the headless driver, reading events on standard input
sim: build
	$(BUILD)/calquino-sim

# The parts run one after the other, each stopping `make test` when it fails.
test: deps
	@$(MAKE) --no-print-directory test-build
	@$(MAKE) --no-print-directory test-package
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-fuzz

# Every test of the normal build, the end-to-end test included.
test-build: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit and widget tests (and the reliability tests) built again with the sanitizers; the
# end-to-end test and the fuzz targets have runs of their own.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_FLAGS="$(SANITIZERS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZERS)" >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(ASAN_ENV) ctest --output-on-failure -j $(JOBS) -LE 'e2e|fuzz|bench'

# The Debian package, built without the tests and with Debian's own optimisation and hardening
# flags (dpkg-buildflags, as a package built by Debian gets them); exactly one .deb in dist/.
package: deps
	@DEB_BUILD_MAINT_OPTIONS=hardening=+all; export DEB_BUILD_MAINT_OPTIONS; \
	    CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	    LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	    cmake -S . -B $(PKG_BUILD) -DCMAKE_BUILD_TYPE=None -DCALQUINO_TESTS=OFF >/dev/null
	@cmake --build $(PKG_BUILD) -j $(JOBS)
	@rm -f $(PKG_BUILD)/calquino_*.deb
	@cd $(PKG_BUILD) && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@mkdir -p dist && rm -f dist/calquino_*.deb && cp $(PKG_BUILD)/calquino_*.deb dist/
	@ls dist/calquino_*.deb

# The package checked as a distribution would: desktop-file-validate, appstreamcli, lintian, the
# files it holds, and the program started under Xvfb from the unpacked package.
test-package: package
	python3 tests/package/check_package.py dist/calquino_*.deb

fuzz-build: deps
	@CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALQUINO_GUI=OFF \
	    -DCALQUINO_FUZZ=ON -DCALQUINO_FUZZ_TEST_SECONDS=$(FUZZ_TEST_SECONDS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))

# The committed inputs of every fuzz target, then a short run of each.
test-fuzz: fuzz-build
	cd $(FUZZ_BUILD) && ctest --output-on-failure -L fuzz

# A minute of each target. New inputs go to fuzz/corpus-run/<target>/ (not committed), the log to
# fuzz/corpus-run/<target>.log; a crash leaves its input as fuzz/corpus-run/<target>-crash-*: fix
# the fault, then move the input to fuzz/regressions/<target>/.
FUZZ_MAX_LEN_whole_number = 300
FUZZ_MAX_LEN_player_file  = 8192
fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	    mkdir -p fuzz/corpus-run/$$t; \
	    echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	    if [ $$t = whole_number ]; then len=$(FUZZ_MAX_LEN_whole_number); else len=$(FUZZ_MAX_LEN_player_file); fi; \
	    if $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	        -max_len=$$len -print_final_stats=1 -artifact_prefix=fuzz/corpus-run/$$t- \
	        fuzz/corpus-run/$$t fuzz/corpus/$$t fuzz/regressions/$$t >fuzz/corpus-run/$$t.log 2>&1; then \
	        grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done )' fuzz/corpus-run/$$t.log; \
	    else \
	        tail -n 40 fuzz/corpus-run/$$t.log; echo "fuzz_$$t found a fault: see fuzz/corpus-run/"; exit 1; \
	    fi; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(PKG_BUILD) dist

# Benchmarks (not part of `make test`): start-up, memory, idle cost, the play clock and the
# player data, then the bounds against the floor; then the class summary of 500 pupils. Takes
# about six minutes.
.PHONY: bench bench-bilan
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target calquino calquino-sim calquino-bilan -- --no-print-directory
	python3 bench/run.py $(BUILD)
	python3 bench/bilan.py $(BUILD)

# The class summary alone (calquino-bilan on 500 pupils of 1,000 results), under a minute.
bench-bilan: configure
	@cmake --build $(BUILD) -j $(JOBS) --target calquino-bilan -- --no-print-directory
	python3 bench/bilan.py $(BUILD)
