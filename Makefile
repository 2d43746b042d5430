# Entry points: `make run` starts the application, `make test` runs every test
# and every fuzz target for a few seconds in the sanitizer build, and every
# benchmark once in the normal build. `make test-normal` runs the tests in the
# normal build as well; `make test-fuzz` the fuzz targets in a build of their
# own, with every file instrumented for the fuzzer.
JOBS ?= $(shell nproc)
BUILD ?= build
SANBUILD ?= build-san
TSANBUILD ?= build-tsan
FUZZBUILD ?= build-fuzz
# New build folders use Ninja, whose check of an unchanged build takes well
# under a second; a folder keeps the generator it was made with.
GENERATOR := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
# The Debian packages are checked again only when their list changed.
SETUP_STAMP := $(BUILD)/.packages-installed

.PHONY: all setup build build-tests build-test-bench build-san build-san-quiet build-tsan build-fuzz test test-bench test-normal test-san test-tsan test-fuzz bench run run-build clean

all: build

setup: $(SETUP_STAMP)

$(SETUP_STAMP): scripts/packages.txt scripts/setup.sh
	@scripts/setup.sh
	@mkdir -p $(BUILD) && touch $@

# Configuring says nothing unless it fails.
# The normal build's `all` leaves the test programs out (target test_programs).
$(BUILD)/CMakeCache.txt: | $(SETUP_STAMP)
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_WERROR=ON -DTV_TESTS_IN_ALL=OFF > $(BUILD)/configure.log 2>&1 \
	  || { cat $(BUILD)/configure.log; rm -f $@; exit 1; }

# The sanitizer build uses clang, which compiles the test code in about half
# of GCC's time; the normal build stays with GCC, so both compilers see the code.
$(SANBUILD)/CMakeCache.txt: | $(SETUP_STAMP)
	@mkdir -p $(SANBUILD)
	@CC=clang CXX=clang++ cmake -S . -B $(SANBUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTV_SANITIZE=ON -DTV_WERROR=ON > $(SANBUILD)/configure.log 2>&1 \
	  || { cat $(SANBUILD)/configure.log; rm -f $@; exit 1; }

$(TSANBUILD)/CMakeCache.txt: | $(SETUP_STAMP)
	@mkdir -p $(TSANBUILD)
	@cmake -S . -B $(TSANBUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_TSAN=ON -DTV_WERROR=ON > $(TSANBUILD)/configure.log 2>&1 \
	  || { cat $(TSANBUILD)/configure.log; rm -f $@; exit 1; }

# The libFuzzer targets in a build of their own, for long fuzzing runs, with
# every file instrumented for the fuzzer (`make test` runs them in the
# sanitizer build).
$(FUZZBUILD)/CMakeCache.txt: | $(SETUP_STAMP)
	@mkdir -p $(FUZZBUILD)
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_FUZZ=ON -DTV_BENCH=OFF > $(FUZZBUILD)/configure.log 2>&1 \
	  || { cat $(FUZZBUILD)/configure.log; rm -f $@; exit 1; }

# The product, the application, the tools and the benchmarks.
build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

build-tests: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target all test_programs

build-san: setup $(SANBUILD)/CMakeCache.txt
	@grep -q '^CMAKE_CXX_COMPILER:.*clang' $(SANBUILD)/CMakeCache.txt \
	  || { echo "$(SANBUILD) was configured with another compiler than clang: remove it and run again"; exit 1; }
	cmake --build $(SANBUILD) -j $(JOBS)

# Every test has a time-out of its own (TV_TEST_TIMEOUT); --timeout covers
# any test added without one. The suites run twice as many tests at once as
# there are jobs: the console tests wait on the menus' animations in real
# time, and with one test per core the cores stood idle a quarter of the time
# (the sanitizer suite on two cores: 479 s against 587 s).
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
test-normal: build-tests
	cd $(BUILD) && ctest --output-on-failure --timeout 600 -j $(TEST_JOBS)

# `make test`'s part of the normal build: every benchmark once, briefly (label
# bench), so that a broken one fails the suite, and the test programs whose
# checks only hold without the sanitizers: the soak's bound on the process's
# memory, and the bound with a hostile media file open.
NORMAL_ONLY_PROGRAMS := apps_soak_tests apps_media_memory_tests
build-test-bench: build
	cmake --build $(BUILD) -j $(JOBS) --target $(NORMAL_ONLY_PROGRAMS)

test-bench: build-test-bench
	cd $(BUILD) && ctest --output-on-failure --timeout 600 -j $(JOBS) \
	  -R '^(bench_.*|($(subst $(eval) ,|,$(strip $(NORMAL_ONLY_PROGRAMS))))/.*)$$'

test-san: build-san
	cd $(SANBUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure --timeout 600 -j $(TEST_JOBS)

# The application's test programs under ThreadSanitizer (not part of `make
# test`: it takes a build of its own). A race fails its test; DirectFB's own
# internals are suppressed in tests/support/thread_sanitizer_options.cpp.
# With them, the test programs whose screens run over the media library's
# and the network's threads and the media bridge.
TSAN_PROGRAMS := apps_tests apps_menu_tests apps_inputs_tests apps_playback_tests apps_screens_tests \
  apps_threed_tests apps_disk_tests apps_quick_menu_tests apps_quick_playback_tests apps_timers_tests \
  media_tests media_players_tests media_entry_tests media_setup_tests renderer_setup_tests network_screen_tests
TSAN_TESTS := ^($(subst $() ,|,$(strip $(TSAN_PROGRAMS))))/

build-tsan: setup $(TSANBUILD)/CMakeCache.txt
	cmake --build $(TSANBUILD) -j $(JOBS) --target $(TSAN_PROGRAMS)

test-tsan: build-tsan
	cd $(TSANBUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure --timeout 600 -j $(JOBS) -R '$(TSAN_TESTS)'

build-fuzz: setup $(FUZZBUILD)/CMakeCache.txt
	cmake --build $(FUZZBUILD) -j $(JOBS) --target fuzzers

# Each fuzz target for a few seconds from its corpus (TV_FUZZ_SECONDS).
test-fuzz: build-fuzz
	cd $(FUZZBUILD) && ctest --output-on-failure --timeout 600 -j $(JOBS) -L fuzz

# The normal build first; then its benchmark run, which mostly waits on the
# set's screens, while the sanitizer build keeps the processors busy (on two
# cores the run took 125 s of wall-clock time for 96 s of processor time);
# then the sanitizer build's tests.
test:
	@$(MAKE) --no-print-directory build-test-bench
	@$(MAKE) --no-print-directory -j 2 test-bench build-san-quiet
	@$(MAKE) --no-print-directory test-san

# The sanitizer build beside the benchmarks: its output goes to a log,
# shown when it fails.
build-san-quiet: setup $(SANBUILD)/CMakeCache.txt
	@echo "Building $(SANBUILD) (its output: $(SANBUILD)/build.log)"
	@$(MAKE) --no-print-directory build-san > $(SANBUILD)/build.log 2>&1 \
	  || { cat $(SANBUILD)/build.log; echo "the sanitizer build failed; its output is above"; exit 1; }

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Builds the application alone, quietly (its output only when it fails).
run-build: setup $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j $(JOBS) --target tvapp > $(BUILD)/run-build.log 2>&1 \
	  || { cat $(BUILD)/run-build.log; echo "make run: the build failed; its output is above and in $(BUILD)/run-build.log"; exit 1; }

# Builds the application and starts it: in a window when DISPLAY names an X
# display, headless otherwise; standard input is the console. The set's
# state lives in $(BUILD)/tvroot unless TV_SET_ROOT names another folder.
# `make run` alone says only what the program says and ends with its status
# (0, or 1 for any failure): make tells every failing recipe and ends with
# 2, so the program runs while this file is read, its output on make's own
# standard output, and a failure turns on the question mode, whose "not up
# to date" is status 1 and silent.
ifeq ($(MAKECMDGOALS),run)
RUN_STATUS := $(shell out=/proc/$$PPID/fd/1; (: >>$$out) 2>/dev/null || out=/dev/stderr; \
  { $(MAKE) --no-print-directory run-build && $(BUILD)/apps/tvapp; } >>$$out; echo $$?)
ifneq ($(RUN_STATUS),0)
MAKEFLAGS += -q
endif
run: ; @:
else
run: run-build
	@$(BUILD)/apps/tvapp
endif

clean:
	rm -rf $(BUILD) $(SANBUILD) $(FUZZBUILD)
