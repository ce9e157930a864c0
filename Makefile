# Small front door over CMake. `make run` builds and starts the game in this folder (the player
# files go to Eleves/KEMU1 below it); `make test` builds and runs every test.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps configure build run sim test clean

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

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

# Benchmarks (not part of `make test`): start-up, memory, idle cost, the play clock and the
# player data; prints a table. Takes about five minutes.
.PHONY: bench
bench: build
	python3 bench/run.py $(BUILD)
