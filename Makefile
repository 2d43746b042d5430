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
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(SANBUILD)/CMakeCache.txt:
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DTV_SANITIZE=ON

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

run: build
	@if [ -x $(BUILD)/apps/tvapp ]; then cd $(BUILD)/apps && ./tvapp; \
	 else echo "The application shell is not built yet."; exit 1; fi

clean:
	rm -rf $(BUILD) $(SANBUILD)
