# renda98: make play, make test, make build, make deps (see README.md)
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build test play clean

all: build

deps:
	@sh tools/deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

play: build
	$(BUILD)/renda98

clean:
	rm -rf $(BUILD)
