# Two commands do all the set-up on a fresh machine:
#   make run   installs what is missing, builds, and starts the program
#   make test  installs what is missing, builds, and runs every test offscreen
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Extra CMake settings (CI passes -DVELMORASTI_AVVISI_ERRORI=ON).
CMAKE_ARGS ?=

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug $(CMAKE_ARGS)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/bin/velmorasti

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORASTI_BENCH=ON
	@cmake --build $(BUILD_DIR)-bench -j $(JOBS)

clean:
	@rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench
