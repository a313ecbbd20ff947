# Build, run and test qel; see README.md.
#
#   make                                   configure and build the release build in build/
#   make test                              build everything, then run every test
#   make sanitize                          the same tests in build-asan/ under ASan and UBSan
#   make fuzz                              build the fuzz targets with clang in build-fuzz/ and
#                                          run each for FUZZ_SECONDS seconds
#   make install PREFIX=dir                the release build's qel into dir/bin, its man page into
#                                          dir/share/man/man1 (PREFIX defaults to /usr/local)

BUILD        ?= build
ASAN_BUILD   ?= build-asan
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
PREFIX       ?= /usr/local
JOBS         ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR    := $(if $(shell command -v ninja 2>/dev/null),Ninja,Unix Makefiles)

.PHONY: all build test sanitize fuzz install clean

all: build

# Each build directory is configured once; afterwards CMake re-runs itself when its lists change.
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_SANITIZE=ON

$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G "$(GENERATOR)" \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_FUZZ=ON -DQEL_TESTS=OFF

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Sanitized code runs several times slower: program tests get longer time limits. Memory that
# programs allocate through the builtins is theirs (tests/lsan.supp); every other leak fails.
sanitize: $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QEL_TIMEOUT_SCALE=4 QEL_SANITIZED=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	    ctest --output-on-failure -j $(JOBS)

# Every fuzz/NAME.cpp is one target. It runs on its own corpus build-fuzz/corpus/NAME, seeded from
# fuzz/corpus/NAME/ and given the dictionary fuzz/NAME.dict when those exist. Its output goes to
# build-fuzz/NAME.log and is shown only when it finds a fault; inputs that crash or hang are kept
# in build-fuzz/artifacts/.
fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@failed=0; found=0; \
	mkdir -p $(FUZZ_BUILD)/artifacts; \
	for src in fuzz/*.cpp; do \
	    [ -e "$$src" ] || continue; \
	    found=$$((found + 1)); \
	    name=$$(basename "$$src" .cpp); \
	    corpus=$(FUZZ_BUILD)/corpus/$$name; mkdir -p "$$corpus"; \
	    seeds=; [ -d fuzz/corpus/$$name ] && seeds=fuzz/corpus/$$name; \
	    dict=; [ -f fuzz/$$name.dict ] && dict=-dict=fuzz/$$name.dict; \
	    log=$(FUZZ_BUILD)/$$name.log; \
	    if $(FUZZ_BUILD)/$$name -max_total_time=$(FUZZ_SECONDS) -timeout=30 \
	        -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$name- $$dict "$$corpus" $$seeds >"$$log" 2>&1; \
	    then \
	        echo "fuzz $$name: ok, $$(grep -o 'Done [0-9]* runs' "$$log" | tail -n 1 | cut -d' ' -f2) runs in $(FUZZ_SECONDS) s"; \
	    else \
	        echo "fuzz $$name: FAILED (full log in $$log)"; tail -n 60 "$$log"; failed=1; \
	    fi; \
	done; \
	[ $$found -gt 0 ] || echo "fuzz: no targets in fuzz/"; \
	exit $$failed

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
