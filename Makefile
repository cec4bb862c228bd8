# make run      install what is missing, build, start the game
# make test     install what is missing, build, run every test
# make test-asan  the tests again in an address+undefined sanitizer build
# make bench    the benchmarks

JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: deps build run test test-asan bench clean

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

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
