# NOTEWRIGHT — the two commands a newcomer types: `make run` and `make test`.
# Every target first installs the Debian packages the build needs (a no-op when present).

PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libadplug-dev libsndfile1-dev libpng-dev \
            libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool clang libclang-rt-dev \
            freedoom ccache openbox x11-utils imagemagick libx11-dev
BUILD    := build
JOBS     ?= $(shell nproc)

# The sanitizer and fuzzer trees beside the normal one.
ASAN_BUILD   := build-asan
TSAN_BUILD   := build-tsan
FUZZ_BUILD   := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := mod_loader nwt_loader trk_loader picture sequencer voice_loader
# Any report fails the run. The tests that start the program in a real window under Xvfb run in the
# normal tree only: the X and GL libraries they load leak at exit from modules already unloaded,
# which no suppression can name.
SAN_ENV := ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1 \
           UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
           LSAN_OPTIONS=suppressions=$(CURDIR)/tests/robustness/lsan.supp:print_suppressions=0
ASAN_SKIP := ^sdl_window_smoke$$|_window$$|_xvfb$$|^TrackerWindow\.

.PHONY: run test check bench deps configure build clean asan-test fuzz-build fuzz-replay fuzz fuzz-seeds tsan soak

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/notewright

# The everyday check: unit, headless end-to-end and real-window tests in the normal tree.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Everything CI runs: make test, then the sanitizer tree and the fuzz corpus replay.
check: test
	$(MAKE) --no-print-directory asan-test fuzz-replay

# Unit and headless end-to-end tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan-test: deps
	@[ -f $(ASAN_BUILD)/build.ninja ] || cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DNW_SANITIZE=address,undefined
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) -E '$(ASAN_SKIP)'

# The fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer).
fuzz-build: deps
	@[ -f $(FUZZ_BUILD)/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNW_FUZZ=ON -DNW_SANITIZE=address,undefined,fuzzer-no-link
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target nw_fuzzers

# Each fuzz target once over its corpus (the seeds and every input that once failed).
fuzz-replay: fuzz-build
	cd $(FUZZ_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) -R '^fuzz_corpus_'

# Each target for FUZZ_SECONDS (default 60). New inputs collect in build-fuzz/corpus/<target>;
# a failing input is written to build-fuzz/crashes/ (copy it into the corpus once fixed).
fuzz: fuzz-build
	@mkdir -p $(FUZZ_BUILD)/crashes
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "== $$t: $(FUZZ_SECONDS) s"; \
	  $(SAN_ENV) ./$(FUZZ_BUILD)/nw_fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t- $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t || exit 1; \
	done

# Writes the seed corpus again with the program's own savers (and the built screen pictures).
fuzz-seeds: build
	cmake --build $(BUILD) -j $(JOBS) --target nw_fuzz_seeds
	./$(BUILD)/nw_fuzz_seeds tests/fuzz/corpus
	cp $(BUILD)/notewright.pic tests/fuzz/corpus/picture/notewright.pic

# The tests where the audio thread meets the main thread, under ThreadSanitizer: the stress test,
# the SDL audio device pulling the engine, starting and stopping players.
tsan: deps
	@[ -f $(TSAN_BUILD)/build.ninja ] || cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DNW_SANITIZE=thread
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target notewright_tests
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ./$(TSAN_BUILD)/notewright_tests \
	  --gtest_filter='AudioThreadStress*:SdlAudioDevice*:SequencerStartStop*'

# One hour of an 18-track SB Pro song with every effect at the fastest timer rate.
soak: build
	cmake --build $(BUILD) -j $(JOBS) --target notewright_soak
	./$(BUILD)/notewright_soak

bench: build
	./$(BUILD)/notewright_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
