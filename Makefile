# The two set-up commands are `make run` and `make test`; the rest are for developers.
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: deps test run bench fuzz fuzz-corpus release clean

deps:
	@scripts/install-deps.sh

test: deps
	cmake -S . -B $(BUILD)/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARZEL_SANITIZE=ON
	cmake --build $(BUILD)/test -j $(JOBS)
	ctest --test-dir $(BUILD)/test -j $(JOBS) --output-on-failure

release: deps
	cmake -S . -B $(BUILD)/release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/release -j $(JOBS)

# The game keeps its preferences and saves in the folder it runs in: here the Release build folder.
run: release
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "No display to open the game's window on: neither DISPLAY nor WAYLAND_DISPLAY is set."; exit 1; \
	fi
	cd $(BUILD)/release && ./quarzel

bench: release
	@for b in $(BUILD)/release/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

# Each fuzz target runs FUZZ_SECONDS from its seed corpus (fuzz/corpus/<target>); inputs it finds go to
# $(BUILD)/fuzz/corpus/<target>, crashes to fuzz-findings/. Add each crash to fuzz/regressions/<target>/ once
# fixed: `make test` replays them.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := GameSaveFuzz BsonFuzz QZiFuzz BrushFileFuzz

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARZEL_FUZZ=ON
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@mkdir -p fuzz-findings
	@status=0; for target in $(FUZZ_TARGETS); do \
		mkdir -p $(BUILD)/fuzz/corpus/$$target; \
		echo "== $$target for $(FUZZ_SECONDS) s"; \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 $(BUILD)/fuzz/fuzz/$$target \
			-max_total_time=$(FUZZ_SECONDS) -timeout=25 -close_fd_mask=3 -print_final_stats=1 \
			-artifact_prefix=fuzz-findings/$$target- $(BUILD)/fuzz/corpus/$$target fuzz/corpus/$$target \
			|| status=1; \
	done; exit $$status

# Rewrites the seed corpus from the program's own writers and the hand-built legacy saves, images and brush files.
fuzz-corpus: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARZEL_FUZZ=ON
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target MakeFuzzCorpus
	mkdir -p $(addprefix fuzz/corpus/,$(FUZZ_TARGETS))
	$(BUILD)/fuzz/fuzz/MakeFuzzCorpus fuzz/corpus

clean:
	rm -rf $(BUILD)
