# Two commands do all the set-up on a fresh machine:
#   make run   installs what is missing, builds, and starts the program
#   make test  installs what is missing, builds, and runs every test offscreen
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Extra CMake settings (CI passes -DVELMORASTI_AVVISI_ERRORI=ON).
CMAKE_ARGS ?=
# The test build also compiles the benchmarks (never runs them), so that they
# stay whole: on for `make test`, off for the other builds.
BENCH_CON_TEST ?= OFF

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORASTI_BENCH_CON_TEST=$(BENCH_CON_TEST) $(CMAKE_ARGS)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/bin/velmorasti

test: BENCH_CON_TEST = ON
test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORASTI_BENCH=ON $(CMAKE_ARGS)
	@cmake --build $(BUILD_DIR)-bench -j $(JOBS)

clean:
	@rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench
