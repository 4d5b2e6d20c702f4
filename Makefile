# Set-up-and-go entry points. Both run the whole set-up (packages, configure, build) first.
#
# SAN=1 builds and tests a second tree (build-san) with AddressSanitizer, UndefinedBehavior-
# Sanitizer and LeakSanitizer; with clang there, that tree is built by clang and holds the
# libFuzzer targets too: `make fuzz TARGET=capture SECONDS=3600`.
SAN     ?= 0
CLANGXX := $(shell command -v clang++-14 2>/dev/null || command -v clang++ 2>/dev/null)
CLANGC  := $(shell command -v clang-14 2>/dev/null || command -v clang 2>/dev/null)
ifeq ($(SAN),1)
BUILD   ?= build-san
SAN_CMAKE := -DTURF_SANITIZE=ON -DTURF_BENCH=OFF
ifneq ($(CLANGXX),)
SAN_CMAKE += -DCMAKE_CXX_COMPILER=$(CLANGXX) -DCMAKE_C_COMPILER=$(CLANGC) -DTURF_FUZZ=ON
endif
export ASAN_OPTIONS  ?= detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS  ?= suppressions=$(CURDIR)/tools/sanitizers/lsan.supp:print_suppressions=0
endif
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
WERROR  ?= OFF
# What players get from `make run`, and what CI builds and tests: one configuration.
CONFIG  ?= RelWithDebInfo
CMAKE_FLAGS ?=
V       ?=
export V

.PHONY: all setup configure build run test bench fuzz package format clean

all: build

setup:
	@tools/setup

# Quiet unless something fails (V=1 shows everything); the logs stay in the build folder.
configure: setup
	@mkdir -p $(BUILD)
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(CONFIG) -DTURF_WERROR=$(WERROR) $(SAN_CMAKE) $(CMAKE_FLAGS) > $(BUILD)/configure.log 2>&1 \
		|| { cat $(BUILD)/configure.log; exit 1; }

build: configure
ifeq ($(V),)
	@echo "build: compiling in $(BUILD) (log: $(BUILD)/build.log; V=1 shows it)"
	@cmake --build $(BUILD) -j $(JOBS) > $(BUILD)/build.log 2>&1 \
		|| { grep -E -A8 'error|Error [0-9]|undefined reference' $(BUILD)/build.log | grep -vE '^g?make\[' | head -n 80; \
		     echo "build: failed (log: $(BUILD)/build.log)"; exit 1; }
else
	@cmake --build $(BUILD) -j $(JOBS)
endif

run: build
	@tools/run-game $(BUILD)

test: build
	@tools/run-tests $(BUILD) $(JOBS)

# Benchmarks only: the reference libraries they compare with are installed here, not by setup.
bench:
	@tools/bench-setup
	@$(MAKE) --no-print-directory build
	@tools/bench-report $(BUILD)

# One fuzz target under libFuzzer from its committed corpus (tests/fuzz/corpus/TARGET). New
# inputs go to build-san/fuzz/corpus/TARGET; a crash or a hang (over 10 s) is written to
# build-san/fuzz/crashes/ — add it to the committed corpus once fixed.
TARGET  ?= json
SECONDS ?= 30
FUZZ_DIR = build-san/fuzz
fuzz:
	@test -n "$(CLANGXX)" || { echo "fuzz: needs clang (apt-get install clang-14 libclang-rt-14-dev)"; exit 1; }
	@$(MAKE) --no-print-directory configure SAN=1 BUILD=build-san
	@cmake --build build-san -j $(JOBS) --target fuzz_$(TARGET)
	@mkdir -p $(FUZZ_DIR)/corpus/$(TARGET) $(FUZZ_DIR)/crashes
	@cd $(CURDIR) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TURF_ASSETS=$(CURDIR)/assets \
		ASAN_OPTIONS=detect_leaks=1 \
		build-san/tests/fuzz/fuzz_$(TARGET) -max_total_time=$(SECONDS) -timeout=10 -rss_limit_mb=2048 \
		-print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/crashes/$(TARGET)- \
		$(FUZZ_DIR)/corpus/$(TARGET) tests/fuzz/corpus/$(TARGET)

# A Debian package of the game (build/turfline_*.deb).
package: build
	@cd $(BUILD) && cpack -G DEB > cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@ls $(BUILD)/*.deb

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf $(BUILD)
