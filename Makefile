# SPDX-License-Identifier: GPL-3.0-or-later
# Entry points: make run (the desk), make test (everything CI checks), make bench, make fuzz,
# make check (quick), make package (a .deb).
JOBS ?= $(shell nproc)
# Tests run at most this many at a time (the PipeWire tests always one at a time).
TEST_JOBS ?= $(JOBS)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
FUZZ_SECONDS ?= 30
CMAKE_FLAGS ?=
# make test (CI) treats warnings as errors; the developer targets do not. It also builds the main
# tree without debug information, which is a third of its compile time (the package is stripped).
WERROR ?= OFF
DEBUG_INFO ?= ON

.PHONY: deps build check test flaky sanitize sanitize-ui tsan sanitize-build sanitize-ui-build tsan-build fuzz bench clean format format-check layering-check qml-lint lint run package desktop-check

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DZEPHRA_WERROR=$(WERROR) -DZEPHRA_DEBUG_INFO=$(DEBUG_INFO) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Builds and starts zephra; without a PipeWire server it runs in a private session with a demo player.
run: deps
	cmake -S . -B $(BUILD) -G Ninja -DZEPHRA_WERROR=$(WERROR) -DZEPHRA_DEBUG_INFO=$(DEBUG_INFO) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target zephra zephra_demo_tone
	bash scripts/run-desk.sh $(BUILD)/bin/zephra $(BUILD)/tools/zephra_demo_tone

# The Debian package of the application, a list of what it installs, and the check that it
# installs on a clean system (lintian, its dependencies against what it loads, the binary runs).
package: build
	cmake --build $(BUILD) --target package
	dpkg-deb -I $(BUILD)/zephra_*.deb
	dpkg-deb -c $(BUILD)/zephra_*.deb
	bash scripts/check-package.sh $(BUILD)

# The desktop entry and the AppStream metadata pass their validators.
desktop-check: deps
	desktop-file-validate resources/com.sorvane.Zephra.desktop
	appstreamcli validate --no-net resources/com.sorvane.Zephra.metainfo.xml

# Quick loop for developers: the main build and its tests only.
check: build
	bash scripts/run-ctest.sh $(BUILD) -j $(TEST_JOBS)

# The sanitizer trees carry line tables only: enough for a report's file and line, a fraction of the
# disk and link time of full debug information.
LINE_TABLES = -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG"

# One AddressSanitizer + UndefinedBehaviorSanitizer tree serves both sanitizer entry points below;
# each builds only the programs its tests run (the targets sorvane_tests_<label>).
SANITIZE_CONFIGURE = CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug $(LINE_TABLES) \
  -DZEPHRA_SANITIZE=address,undefined -DZEPHRA_BUILD_FUZZ=ON -DZEPHRA_FUZZ_SECONDS=$(FUZZ_SECONDS) \
  -DZEPHRA_BUILD_UI=ON -DZEPHRA_BUILD_PIPEWIRE=OFF -DZEPHRA_WERROR=$(WERROR)

# Core tests under AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzz targets for a short while.
sanitize: sanitize-build
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(TEST_JOBS) -L 'core|fuzz'

# The user interface's programs labelled "window" (the whole desk window, the shell's and editor's
# views, the store and engagement tests) under AddressSanitizer + UndefinedBehaviorSanitizer. Qt itself
# is not instrumented; its own allocations at exit are not ours to report, so leak detection is off.
sanitize-ui: sanitize-ui-build
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(TEST_JOBS) -L window

# Real-time code under ThreadSanitizer: the engines against the simulated layer, then the
# PipeWire layer's tests inside a private session (their real-time threads are PipeWire's), one at
# a time and with nothing else of ours running.
tsan: tsan-build
	ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(TEST_JOBS) -L 'tsan'
	bash scripts/pipewire-session.sh run -- ctest --test-dir $(TSAN_BUILD) --output-on-failure -j 1 -L 'pipewire'

# The trees alone, configured and built as the targets above build them (also for make flaky).
sanitize-build: deps
	$(SANITIZE_CONFIGURE)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target sorvane_tests_core sorvane_tests_fuzz

sanitize-ui-build: deps
	$(SANITIZE_CONFIGURE)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target sorvane_tests_window

tsan-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LINE_TABLES) \
	  -DZEPHRA_SANITIZE=thread -DZEPHRA_BUILD_UI=OFF -DZEPHRA_BUILD_PIPEWIRE=ON -DZEPHRA_WERROR=$(WERROR)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target sorvane_tests_tsan sorvane_tests_pipewire

fuzz: sanitize

# Rewrites every C++ file in the tree's style; format-check only reports.
format: deps
	bash scripts/check-format.sh --fix

format-check: deps
	bash scripts/check-format.sh

# Includes that cross a layer boundary (core → ui or PipeWire, records → catalog, platform → audio engine,
# a UI folder → a UI folder not below it).
layering-check:
	bash scripts/check-layering.sh

# qmllint over every QML module and the view tests' QML files with the tree's .qmllint.ini; it needs
# the modules' type descriptions (the test singletons' too), so it generates those, and no display.
qml-lint: deps
	cmake -S . -B $(BUILD) -G Ninja -DZEPHRA_WERROR=$(WERROR) -DZEPHRA_DEBUG_INFO=$(DEBUG_INFO) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target all_qmllint

# clang-tidy over the sources with the tree's .clang-tidy, on the main build's compile commands,
# and qmllint over the views.
lint: build qml-lint
	git ls-files 'src/*.cpp' | xargs -P $(JOBS) -n 8 clang-tidy -p $(BUILD) --quiet

# Everything CI checks; the main build's tests run last.
test: WERROR = ON
test: DEBUG_INFO = OFF
test: format-check layering-check qml-lint desktop-check sanitize sanitize-ui tsan build package
	bash scripts/run-ctest.sh $(BUILD) -j $(TEST_JOBS)

# The tests that fail now and then on a busy machine: every stage of the trees `make test` builds,
# ROUNDS times beside BUSY busy loops; FLAKY_ARGS passes more options (e.g. --stages asan-window
# --tests 'Shortcuts'), see scripts/find-flaky-tests.sh.
ROUNDS ?= 3
BUSY ?= 6
FLAKY_ARGS ?=
flaky: deps
	bash scripts/find-flaky-tests.sh --rounds $(ROUNDS) --busy $(BUSY) --jobs $(TEST_JOBS) \
	  --fuzz-seconds $(FUZZ_SECONDS) --build $(BUILD) --sanitize-build $(SANITIZE_BUILD) \
	  --tsan-build $(TSAN_BUILD) $(FLAKY_ARGS)

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEPHRA_BUILD_BENCH=ON -DZEPHRA_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS) --target run_benchmarks

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD) build-bench
