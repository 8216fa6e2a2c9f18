# Entry points. Each target does the whole set-up on a fresh Debian machine.
BUILD_DIR  ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)

.PHONY: deps configure build test play review bench asan clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

play: build
	@$(BUILD_DIR)/tindlewick

# Scripted reviews: every scripts/review/*.txt headless; shots and a contact sheet
# in $(BUILD_DIR)/review/.
# The Debian python3 has Pillow; a python3 earlier on PATH may not.
review: build
	@$(shell test -x /usr/bin/python3 && echo /usr/bin/python3 || echo python3) \
		scripts/review/review.py $(BUILD_DIR)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The sanitizer check (the CI's sanitizer step): the program and the fuzz targets
# built with clang under AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/,
# a 20,000-event monkey run, then every fuzz target for 20 s (scripts/sanitize-check).
asan: deps
	@JOBS=$(JOBS) ASSETS_FROM=$(BUILD_DIR)/assets scripts/sanitize-check build-asan

clean:
	rm -rf $(BUILD_DIR) build-asan
