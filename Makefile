# renda98: make play, make test, make build, make bench, make deps (see README.md)
BUILD ?= build
JOBS ?= $(shell nproc)
# Seconds each fuzzer runs in `make test` (both run at once).
FUZZ_SECONDS ?= 60

.PHONY: all deps build test test-sanitize fuzz bench play clean

all: build

deps:
	@sh tools/deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# The suite in the release build, again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzzer on top of its corpus.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-sanitize
	$(MAKE) --no-print-directory fuzz

test-sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRENDA98_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir build-asan --output-on-failure -j $(JOBS)

fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DRENDA98_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_keyscript fuzz_game
	sh tools/fuzz.sh build-fuzz/fuzz $(FUZZ_SECONDS)

# The frame-path benchmarks and every performance figure (docs/performance.md).
bench: build
	cmake --build $(BUILD) --target renda_bench -j $(JOBS)
	sh bench/figures.sh $(BUILD)

play: build
	$(BUILD)/renda98

clean:
	rm -rf $(BUILD) build-asan build-fuzz
