# make run      install what is missing, build, start the game
# make test     install what is missing, build, run every test
# make test-asan  the tests again in an address+undefined sanitizer build
# make bench    the benchmarks
# make fuzz     each fuzz target for FUZZ_SECONDS (default 60), with clang's libFuzzer

JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fuzz_save fuzz_prefs fuzz_scene fuzz_records

.PHONY: deps build run test test-asan bench fuzz clean

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/voviv $(ARGS) || { rc=$$?; [ $$rc -ne 3 ] || echo "make run: there is no display here; run the game headless with: make run ARGS=--headless"; exit $$rc; }

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVOVIV_SANITIZE=ON -DVOVIV_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	./$(BUILD)/voviv_bench

fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz: clang++ is not installed"; exit 1; }
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOVIV_FUZZ=ON \
	  -DVOVIV_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
