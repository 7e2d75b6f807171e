# renda98: make play, make demo, make test, make test-quick, make build, make bench, make web-play,
# make libretro, make deps, make install, make deb, make windows, make dist (see README.md)
BUILD ?= build
# Where make install puts the game, as GNU and CMake have it: PREFIX is
# where it runs from, DESTDIR a staging folder in front of it.
PREFIX ?= /usr/local
DESTDIR ?=
JOBS ?= $(shell nproc)
DEMO ?= space
# Seconds each fuzzer runs in `make test` (both run at once).
FUZZ_SECONDS ?= 60

# Any sanitizer report stops the test that made it, and fails it.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The libretro core alone: build-libretro/renda98_libretro.so and its info
# file beside it, for RetroArch or another libretro frontend (make build
# makes it too, and make install installs it).
LIBRETRO_BUILD ?= build-libretro

# The Windows build: the game (window and headless) and the libretro core,
# build-windows/renda98.exe and build-windows/renda98_libretro.dll, cross-built
# with MinGW-w64, with SDL2 and libpng from Debian's sources in its deps/.
WINDOWS_BUILD ?= build-windows

# The browser build: its CMake tree, and the site it makes.
WEB_BUILD ?= build-wasm
WEB_SITE ?= build-web
WEB_PORT ?= 8098
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

# The tests that run whole games through the program; the ARM64 build runs
# them under the emulator against the x87 build's traces.
WHOLE_GAME_TESTS = ThreeChallenges.*:Demos.*:PowerGaugeInTheGame.*:Runner.*:Recording.*:Variants/*:Summary.*
# The Windows build runs them too, and the tests of the player's files.
WINDOWS_TESTS = $(WHOLE_GAME_TESTS):PlayersFiles.*:Scores.*:SettingsFile.*

.PHONY: all deps deps-build build build-portable build-arm64 test test-quick test-sanitize test-portable \
	test-arm64 test-debug test-windows test-web-zip format-check fuzz bench play demo install uninstall deb \
	deb-check clean deps-web web web-play test-web bench-web libretro deps-windows windows dist

all: build

# deps-build: what building and playing need; deps: that and the test tools.
deps-build:
	@sh tools/deps.sh build

deps-web:
	@sh tools/deps.sh web

deps:
	@sh tools/deps.sh test

# Every build here makes a compiler warning an error.
build: deps-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DRENDA98_WERROR=ON -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS)

# The native build with the software extended real in place of the x87's.
build-portable: deps-build
	cmake -S . -B build-portable -DCMAKE_BUILD_TYPE=Release -DRENDA98_SOFT_EXTENDED=ON -DRENDA98_WERROR=ON
	cmake --build build-portable -j $(JOBS)

# The game for 64-bit ARM Linux, headless only; the build-time generators
# come from the native build.
build-arm64: deps build
	cmake -S . -B build-arm64 -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
		-DRENDA98_WINDOW=OFF -DRENDA98_HOST_TOOLS=$(abspath $(BUILD)) -DRENDA98_WERROR=ON
	cmake --build build-arm64 -j $(JOBS)

deps-windows:
	@sh tools/deps.sh windows

# The build-time generators come from the native build; the libraries are
# built once and kept in $(WINDOWS_BUILD)/deps.
windows: deps-windows build
	sh tools/windows_deps.sh $(WINDOWS_BUILD)/deps $(JOBS)
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
		-DRENDA98_HOST_TOOLS=$(abspath $(BUILD)) -DRENDA98_WERROR=ON -DRENDA98_BENCH=OFF
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target renda98 renda98_libretro

libretro: deps-build
	cmake -S . -B $(LIBRETRO_BUILD) -DCMAKE_BUILD_TYPE=Release -DRENDA98_WERROR=ON -DRENDA98_WINDOW=OFF \
		-DRENDA98_BENCH=OFF
	cmake --build $(LIBRETRO_BUILD) -j $(JOBS) --target renda98_libretro

# The game in a browser: $(WEB_SITE)/ holds index.html, renda98.js,
# renda98.wasm and the page's other scripts, service worker, manifest and
# icons, a site for any static web host. The build-time generators come from
# the native build.
web: deps-web build
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DRENDA98_WERROR=ON \
		-DRENDA98_HOST_TOOLS=$(abspath $(BUILD)) -DRENDA98_SITE_DIR=$(abspath $(WEB_SITE))
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# A busy port is said in one line, with how to choose another (WEB_PORT=),
# in the player's language as the program's messages are.
web-play: web
	@python3 tools/web_serve.py '$(WEB_PORT)' '$(WEB_SITE)' '$(BUILD)/po/locale'

# The whole suite: the source's formatting, the tests in the release build,
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the debug
# build's quick tests, the browser build in Chromium (and its download),
# then each fuzzer on top of its corpus; then the build with the software
# extended real, the ARM64 build under its emulator, and the Windows build
# under wine (and its download).
test: deps build
	$(MAKE) --no-print-directory format-check
	cmake --build $(BUILD) -j $(JOBS) --target test_programs
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-sanitize
	$(MAKE) --no-print-directory test-debug
	$(MAKE) --no-print-directory test-web
	$(MAKE) --no-print-directory test-web-zip
	$(MAKE) --no-print-directory fuzz
	$(MAKE) --no-print-directory test-portable
	$(MAKE) --no-print-directory test-arm64
	$(MAKE) --no-print-directory test-windows

# Everything but the window's end-to-end tests, which the native build runs.
test-portable: deps build-portable
	cmake --build build-portable -j $(JOBS) --target test_programs
	ctest --test-dir build-portable --output-on-failure -j $(JOBS) -E 'window_e2e|window_faults|replay_e2e'

# The whole games on the ARM64 build under qemu-user, checked against the
# traces the x87 build writes.
test-arm64: deps build build-arm64
	cmake --build $(BUILD) -j $(JOBS) --target test_programs
	RENDA98=build-arm64/renda98-emulated RENDA98_REFERENCE=$(BUILD)/renda98 \
		$(BUILD)/tests/renda_tests --gtest_filter='$(WHOLE_GAME_TESTS)' --gtest_brief=1

# The Windows build under wine, checked against the Linux build: the whole
# games, the player's files, the core in the tests' frontend, the window.
test-windows: deps build windows
	cmake --build $(BUILD) -j $(JOBS) --target test_programs retro_demo
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target retro_demo
	sh tools/wine_prefix.sh $(WINDOWS_BUILD)
	WINDOWS_BUILD=$(WINDOWS_BUILD) sh tools/make_dist.sh $(WINDOWS_BUILD)/dist windows
	bash tests/windows/windows_test.sh $(BUILD) $(WINDOWS_BUILD) '$(WINDOWS_TESTS)' \
		$(WINDOWS_BUILD)/dist/renda98-*-windows-x86_64.zip

# For the edit loop: the unit and scene tests of the release build, without
# the soaks and the window's end-to-end tests (ctest label `slow`).
test-quick: deps build
	cmake --build $(BUILD) -j $(JOBS) --target test_programs
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE slow

# Every C++ source as clang-format (.clang-format) writes it; the shell
# scripts as shellcheck reads them, the JavaScript as ESLint does.
format-check: deps
	sh tools/format.sh --check

# The built page in Debian's Chromium, driven by playwright-core, beside
# the native build's headless runs.
# Each browser test file drives a Chromium drawing in software, its game's
# trace read as it plays: one file at a time for every four jobs, at least
# one, at most two.
WEB_TEST_FILES ?= $(shell j=$$(( ($(JOBS) + 2) / 4 )); [ $$j -lt 1 ] && j=1; [ $$j -gt 2 ] && j=2; echo $$j)

test-web: deps build web
	RENDA98=$(abspath $(BUILD))/renda98 RENDA98_SITE=$(abspath $(WEB_SITE)) \
	  node --test --test-concurrency=$(WEB_TEST_FILES) tests/web/

# The page's download, unpacked into an empty folder, plays the demos to the
# native build's traces (the browser suite's demo test).
test-web-zip: deps build web
	WEB_SITE=$(WEB_SITE) sh tools/make_dist.sh $(WEB_BUILD)/dist web
	rm -rf $(WEB_BUILD)/unpacked && mkdir $(WEB_BUILD)/unpacked
	cd $(WEB_BUILD)/unpacked && unzip -q ../dist/renda98-*-web.zip
	RENDA98=$(abspath $(BUILD))/renda98 RENDA98_SITE=$$(ls -d $(abspath $(WEB_BUILD))/unpacked/renda98-*-web) \
	  node --test tests/web/demos.test.mjs

test-sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRENDA98_SANITIZE=ON -DRENDA98_WERROR=ON
	cmake --build build-asan -j $(JOBS) --target all test_programs
	$(SANITIZER_ENV) ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# The debug build (no optimisation, its own warnings errors too) and its
# quick tests.
test-debug: deps
	cmake -S . -B build-debug -DCMAKE_BUILD_TYPE=Debug -DRENDA98_WERROR=ON
	cmake --build build-debug -j $(JOBS) --target all test_programs
	ctest --test-dir build-debug --output-on-failure -j $(JOBS) -LE slow

fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DRENDA98_FUZZ=ON \
		-DRENDA98_WERROR=ON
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

# The game, its menu entry, icons, metainfo, manual page, messages and demos.
# After a build for the same PREFIX it configures nothing and rebuilds
# nothing, so that `make && sudo make install` leaves the build folder as the
# user's own.
install:
	@grep -qx 'CMAKE_INSTALL_PREFIX:PATH=$(PREFIX)' $(BUILD)/CMakeCache.txt 2>/dev/null || \
		$(MAKE) --no-print-directory build
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

# Every download, into dist/: the Windows game's zip, the page's, the
# libretro core's for Linux and for Windows, the two Debian packages, the
# source's tarball, and SHA256SUMS (tools/make_dist.sh).
dist: windows web libretro deb
	WINDOWS_BUILD=$(WINDOWS_BUILD) WEB_SITE=$(WEB_SITE) LIBRETRO_BUILD=$(LIBRETRO_BUILD) sh tools/make_dist.sh dist

# The Debian packages, dist/renda98_VERSION_ARCH.deb and the libretro core's
# dist/libretro-renda98_VERSION_ARCH.deb, built by dpkg-buildpackage and
# checked by lintian.
deb:
	@sh tools/deps.sh deb
	JOBS=$(JOBS) sh tools/make_deb.sh

# The package installed on a fresh minimal Debian 12 (debootstrap, as root):
# only apt pulls what it needs; it must run and replay a demo to its trace.
deb-check: deb
	@sh tools/deps.sh deb-check
	sh tools/check_deb.sh dist/renda98_*.deb

clean:
	rm -rf $(BUILD) build-asan build-debug build-fuzz build-portable build-arm64 $(WEB_BUILD) $(WEB_SITE) $(LIBRETRO_BUILD) \
		$(WINDOWS_BUILD) dist
