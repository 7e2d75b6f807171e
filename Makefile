# renda98: make play, make demo, make test, make build, make bench, make deps (see README.md)
BUILD ?= build
JOBS ?= $(shell nproc)
DEMO ?= space
# Seconds each fuzzer runs in `make test` (both run at once).
FUZZ_SECONDS ?= 60

# Any sanitizer report stops the test that made it, and fails it.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The browser build: its CMake tree, and the site it makes (three files).
WEB_BUILD ?= build-wasm
WEB_SITE ?= build-web
WEB_PORT ?= 8098
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: all deps deps-build deps-web build web web-play test test-sanitize test-web fuzz bench bench-web play demo clean

all: build

# deps-build: what building and playing need; deps: that and the test tools.
deps-build:
	@sh tools/deps.sh build

deps-web:
	@sh tools/deps.sh web

deps:
	@sh tools/deps.sh test

build: deps-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# The game in a browser: $(WEB_SITE)/ holds index.html, renda98.js and
# renda98.wasm, a site for any static web host.
web: deps-web
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DRENDA98_SITE_DIR=$(abspath $(WEB_SITE))
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web-play: web
	@echo "renda98: playing at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_SITE)

# The suite in the release build, again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the browser build in Chromium, then each
# fuzzer on top of its corpus.
test: deps build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-sanitize
	$(MAKE) --no-print-directory test-web
	$(MAKE) --no-print-directory fuzz

# The built page in Debian's Chromium, driven by playwright-core, beside
# the native build's headless runs.
test-web: deps build web
	RENDA98=$(abspath $(BUILD))/renda98 RENDA98_SITE=$(abspath $(WEB_SITE)) \
	  node --test tests/web/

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

# The browser build's figures in Chromium (docs/performance.md).
bench-web: deps web
	RENDA98_SITE=$(abspath $(WEB_SITE)) node bench/web_figures.mjs

play: build
	$(BUILD)/renda98

# A recorded demo in the window: make demo, or make demo DEMO=keypad.
demo: build
	$(BUILD)/renda98 --keys demos/$(DEMO).keys

clean:
	rm -rf $(BUILD) build-asan build-fuzz $(WEB_BUILD) $(WEB_SITE)
