# Front door: `make run` builds and starts quibo, `make test` builds and runs every test.
# Both install missing Debian packages first (scripts/install-deps; run as root).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Let ccache share objects between checkouts in different folders (worktrees, CI clones).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: all deps configure build run test fuzz test-asan bench check-peers clean format check-format

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/quibo

test: build
	bash scripts/check-format
	cd $(BUILD) && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)

# The fuzz targets (clang, ASan+UBSan, libFuzzer) built in their own folder, each run
# over its seeds plus FUZZ_SECONDS of new inputs, all at once. Optimised lightly and with
# line tables only, which keeps the build short on small CI machines.
FUZZ_SECONDS ?= 30
# `make test` explores for 30 s too (all targets at once, so about 30 s of wall time);
# TEST_FUZZ_SECONDS=0 replays the seeds and regression inputs only.
TEST_FUZZ_SECONDS ?= 30
$(BUILD)-fuzz/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=None \
	  -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DQUIBO_FUZZ=ON

fuzz: deps $(BUILD)-fuzz/build.ninja
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz
	bash scripts/run-fuzz $(BUILD)-fuzz $(FUZZ_SECONDS)

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIBO_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS) --target quibo qconvert bench_make_docs bench_formats bench_layout bench_memory bench_load bench_speller bench_process bench_editor bench_open
	bash scripts/run-bench $(BUILD)-bench

# Our RTF and HTML read by independent programs (LibreOffice, an HTML5 parser, headless
# Chromium), which this installs first; `make test` runs the same checks only where the
# programs are already installed.
check-peers: deps
	bash scripts/peer-check $(BUILD) $(JOBS)

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
# GTK's accessibility bridge keeps a few bytes of its one-time set-up to the end of the
# process; the tests do without it, so that a leak report is always one of ours.
test-asan: deps
	cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUIBO_SANITIZE=ON
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && NO_AT_BRIDGE=1 LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp:print_suppressions=0 \
	  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS)

# The house style of every tracked C++ file (.clang-format); `make test` checks it.
format: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

check-format: deps
	bash scripts/check-format

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-asan
