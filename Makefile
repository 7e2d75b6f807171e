# renda98: make play, make test, make build, make bench, make deps (see README.md)
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build test bench play clean

all: build

deps:
	@sh tools/deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The frame-path benchmarks and every performance figure (docs/performance.md).
bench: build
	cmake --build $(BUILD) --target renda_bench -j $(JOBS)
	sh bench/figures.sh $(BUILD)

play: build
	$(BUILD)/renda98

clean:
	rm -rf $(BUILD)
