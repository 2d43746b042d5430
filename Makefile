# Entry points: `make run` starts the application, `make test` runs every test in the
# normal and in the sanitizer build.
JOBS ?= $(shell nproc)
BUILD ?= build
SANBUILD ?= build-san

.PHONY: all setup build build-san test test-normal test-san bench run clean

all: build

setup:
	@scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_WERROR=ON

$(SANBUILD)/CMakeCache.txt:
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DTV_SANITIZE=ON -DTV_WERROR=ON

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

build-san: setup $(SANBUILD)/CMakeCache.txt
	cmake --build $(SANBUILD) -j $(JOBS)

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-san: build-san
	cd $(SANBUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

test: test-normal test-san

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Runs from the build directory, where fonts/ lies beside apps/; the
# simulated set keeps its state in a folder there. A window under X when
# DISPLAY is set, headless otherwise; standard input is the console.
run: build
	@cd $(BUILD) && ./apps/tvapp

clean:
	rm -rf $(BUILD) $(SANBUILD)
