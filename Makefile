# The two set-up commands are `make run` and `make test`; the rest are for developers.
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: deps test run bench fuzz release clean

deps:
	@scripts/install-deps.sh

test: deps
	cmake -S . -B $(BUILD)/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARZEL_SANITIZE=ON
	cmake --build $(BUILD)/test -j $(JOBS)
	ctest --test-dir $(BUILD)/test -j $(JOBS) --output-on-failure

release: deps
	cmake -S . -B $(BUILD)/release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/release -j $(JOBS)

run: release
	@if [ -x $(BUILD)/release/quarzel ]; then cd $(BUILD)/release && ./quarzel; \
	else echo "The game window is not built yet; 'make test' runs what exists."; fi

bench: release
	@for b in $(BUILD)/release/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

fuzz: deps
	@echo "No fuzz targets yet."

clean:
	rm -rf $(BUILD)
