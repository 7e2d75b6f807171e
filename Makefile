# renda98: make play, make demo, make test, make build, make deps (see README.md)
BUILD ?= build
JOBS ?= $(shell nproc)
DEMO ?= space

.PHONY: all deps build test play demo clean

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

# A recorded demo in the window: make demo, or make demo DEMO=keypad.
demo: build
	$(BUILD)/renda98 --keys demos/$(DEMO).keys

clean:
	rm -rf $(BUILD)
