# make run    installs what is missing, builds and starts Kavalkado
# make test   installs what is missing, builds and runs every test
# make bench  builds and runs every benchmark, then fails if any was over a limit
# make fuzz   installs clang if needed and builds the libFuzzer targets
# make check  the layout of every C++ file, and a build with warnings as errors
# make hooks  installs the pre-commit hook that checks the staged files' layout
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc)

.PHONY: all deps configure build run test bench fuzz check hooks clean

all: build

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/kavalkado

test: build
	@scripts/install-deps --test
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps --bench
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVALKADO_TESTS=OFF -DKAVALKADO_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	@failed=""; for b in build-bench/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; \
	  QT_QPA_PLATFORM=offscreen "$$b" || failed="$$failed $${b##*/}"; done; \
	if [ -n "$$failed" ]; then echo "over a limit (or failed):$$failed" >&2; exit 1; fi; \
	echo "every benchmark within its limits"

fuzz:
	@scripts/install-deps --fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVALKADO_TESTS=OFF -DKAVALKADO_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)

# The warnings-as-errors build has a folder of its own: `make test` stays
# without -Werror.
check: deps
	scripts/check-format
	cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
	cmake --build build-check -j $(JOBS)

# A stub that runs the work tree's own script, so the hook follows its
# changes and serves every work tree of the repository.
hooks:
	@hook="$$(git rev-parse --git-path hooks)/pre-commit"; \
	if [ -e "$$hook" ] && ! grep -q scripts/pre-commit "$$hook"; then \
	  echo "$$hook is another hook: left as it is" >&2; exit 1; fi; \
	mkdir -p "$$(dirname "$$hook")"; \
	printf '#!/bin/sh\nexec "$$(git rev-parse --show-toplevel)/scripts/pre-commit" "$$@"\n' > "$$hook"; \
	chmod +x "$$hook"; echo "installed $$hook"

clean:
	rm -rf build build-asan build-bench build-check build-fuzz
