# make run      install what is missing, build the game, start it
# make test     install what is missing, build the game and the tests, run every test
# make test-asan  the tests again in an address+undefined sanitizer build
# make bench    the benchmarks
# make bench-window  the drawn-frame benchmarks in a window (under Xvfb without a display)
# make audio    every clip rendered to build/audio/NAME.wav and measured with sox
# make fuzz     each fuzz target for FUZZ_SECONDS (default 60), with clang's libFuzzer
# make install PREFIX=DIR   the game in DIR/bin, its content in DIR/share/voviv

JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

CONFIGURE = cmake -S . -B $(1) $(2) >/dev/null

.PHONY: deps deps-test deps-bench deps-fuzz deps-audio configure game build run test test-asan bench bench-window audio fuzz install clean

deps:
	@./scripts/install-deps.sh

deps-test:
	@./scripts/install-deps.sh test

deps-bench:
	@./scripts/install-deps.sh bench

deps-fuzz:
	@./scripts/install-deps.sh fuzz

deps-audio:
	@./scripts/install-deps.sh audio

configure:
	@$(call CONFIGURE,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)

# The game alone.
game: deps configure
	@cmake --build $(BUILD) -j $(JOBS) --target voviv

# Everything the build directory is configured for: game, tests, benchmarks.
build: deps-test configure
	@cmake --build $(BUILD) -j $(JOBS)

run: game
	@./$(BUILD)/voviv $(ARGS) || { rc=$$?; [ $$rc -ne 3 ] || echo "make run: there is no display here; run the game headless, e.g. make run ARGS=\"--headless --frames 600\""; exit $$rc; }

test: deps-test configure
	@cmake --build $(BUILD) -j $(JOBS) --target voviv voviv_tests
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# At -O1 with line tables only: the sanitizers' reports keep their files and lines, and the
# build and the run take a fraction of a plain debug build's time.
test-asan: deps-test
	@$(call CONFIGURE,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DVOVIV_SANITIZE=ON -DVOVIV_BENCH=OFF)
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target voviv_tests
	@# With no times of its own yet, ctest starts the tests that were longest in the plain run first.
	@costs=Testing/Temporary/CTestCostData.txt; if [ ! -f $(ASAN_BUILD)/$$costs ] && [ -f $(BUILD)/$$costs ]; then \
	  mkdir -p $(ASAN_BUILD)/Testing/Temporary && cp $(BUILD)/$$costs $(ASAN_BUILD)/$$costs; fi
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps-bench configure
	@cmake --build $(BUILD) -j $(JOBS) --target voviv_bench
	./$(BUILD)/voviv_bench

bench-window: deps-bench configure
	@cmake --build $(BUILD) -j $(JOBS) --target voviv_bench
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./$(BUILD)/voviv_bench --benchmark_filter='WindowFrame'; \
	elif command -v xvfb-run >/dev/null; then xvfb-run -a -s "-screen 0 1280x720x24" ./$(BUILD)/voviv_bench --benchmark_filter='WindowFrame'; \
	else echo "make bench-window: no display and no Xvfb (install xvfb): the window frames are skipped"; fi
	./$(BUILD)/voviv_bench --benchmark_filter='FirstFrame|HeadlessFrame'

audio: deps-audio configure
	@cmake --build $(BUILD) -j $(JOBS) --target voviv_render_audio
	@./scripts/measure-audio.sh $(BUILD)

# Only the fuzz targets and what they link, with clang.
fuzz: deps-fuzz
	@command -v clang++ >/dev/null || { echo "make fuzz: clang++ is not installed"; exit 1; }
	@$(call CONFIGURE,$(FUZZ_BUILD),-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOVIV_FUZZ=ON \
	  -DVOVIV_TESTS=OFF -DVOVIV_BENCH=OFF)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target voviv_fuzz
	@./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

install: game
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
