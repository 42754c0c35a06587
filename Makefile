# NOTEWRIGHT — the two commands a newcomer types: `make run` and `make test`.
# Every target first installs the Debian packages the build needs (a no-op when present).

PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libadplug-dev libsndfile1-dev libpng-dev \
            libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool clang libclang-rt-dev \
            freedoom alsa-tools tecnoballz-data ccache desktop-file-utils zlib1g-dev \
            openbox x11-utils imagemagick libx11-dev
# make deb only: lintian pulls in some sixty Perl packages that no build or test needs, and
# dpkg-shlibdeps (dpkg-dev) reads the package's library dependencies off the executable.
DEB_PACKAGES := lintian dpkg-dev debootstrap
BUILD    := build
DEB_BUILD := build-deb
# The web page (make web, make test-web) needs these too; the desktop program does not.
WEB_PACKAGES := emscripten dpkg-dev chromium
WEB_BUILD    := build-web
WEB_PORT     ?= 8000
# Debian's Emscripten finds its JavaScript modules there when node is not Debian's own.
WEB_ENV      := NODE_PATH=/usr/share/nodejs
JOBS     ?= $(shell nproc)
# Many tests wait (a real window under Xvfb, a killed program's restart), so twice as many run at
# once as there are cores.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))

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
ASAN_SKIP := ^sdl_window_smoke$$|_window$$|_xvfb$$|^TrackerWindow\.|^RecoveryWindow\.

.PHONY: run test check bench deps deb-deps configure build clean asan-test fuzz-build fuzz-replay fuzz fuzz-seeds \
        tsan soak deb deb-check deb-clean-install tour web web-deps web-test-deps serve-web test-web bench-web

# Installs the Debian packages named in $(1) that are missing.
define install_packages
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(call apt_install,$$missing); \
	fi
endef

apt_install = SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $(1)

deps:
	$(call install_packages,$(PACKAGES))

deb-deps: deps
	$(call install_packages,$(DEB_PACKAGES))

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/notewright

# The everyday check: unit, headless end-to-end and real-window tests in the normal tree.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# Everything CI runs: make test, then the sanitizer tree, the fuzz corpus replay and the web page.
check: test
	$(MAKE) --no-print-directory asan-test fuzz-replay test-web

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

# The tests where other threads meet the main thread, under ThreadSanitizer: the stress test, the
# SDL audio device pulling the engine (and opened beside the start-up), starting and stopping
# players, and the recovery copies' writer thread.
tsan: deps
	@[ -f $(TSAN_BUILD)/build.ninja ] || cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DNW_SANITIZE=thread
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target notewright_tests
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ./$(TSAN_BUILD)/notewright_tests \
	  --gtest_filter='AudioThreadStress*:SdlAudioDevice*:SequencerStartStop*:HostRecovery*:Autosave*:SdlMachine*'

# One hour of an 18-track SB Pro song with every effect at the fastest timer rate.
soak: build
	cmake --build $(BUILD) -j $(JOBS) --target notewright_soak
	./$(BUILD)/notewright_soak

# The screenshots of the README's "Your first song", made again by the tracker itself.
tour: build
	./$(BUILD)/notewright_tour docs/tour

# The tracker as a static web page in $(WEB_BUILD)/ (index.html, notewright.js, notewright.wasm).
web-deps:
	$(call install_packages,$(WEB_PACKAGES))

web: web-deps configure
	cmake --build $(BUILD) -j $(JOBS) --target notewright_pictures notewright_web_bank
	web/fetch_nukedopl.sh $(WEB_BUILD)/cmake/nukedopl
	@# Configured again only when the voice bank came or went (freedoom installed or removed).
	@bank=$(CURDIR)/$(BUILD)/genmidi.wad; [ -f $$bank ] || bank=""; \
	grep -qx "NW_VOICE_BANK_FILE:FILEPATH=$$bank" $(WEB_BUILD)/cmake/CMakeCache.txt 2>/dev/null && \
	  [ -f $(WEB_BUILD)/cmake/build.ninja ] || $(WEB_ENV) emcmake cmake -S web -B $(WEB_BUILD)/cmake -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DNW_NUKED_DIR=$(CURDIR)/$(WEB_BUILD)/cmake/nukedopl \
	  -DNW_PICTURE_FILE=$(CURDIR)/$(BUILD)/notewright.pic -DNW_SITE_DIR=$(CURDIR)/$(WEB_BUILD) \
	  -DNW_VOICE_BANK_FILE=$$bank
	$(WEB_ENV) cmake --build $(WEB_BUILD)/cmake -j $(JOBS)

# Node's own test runner drives headless Chromium through puppeteer-core (web/test, from npm).
web-test-deps: web-deps
	@command -v npm >/dev/null || ($(call apt_install,nodejs npm))
	@[ web/test/node_modules/.package-lock.json -nt web/test/package-lock.json ] || \
	  (cd web/test && npm ci --no-audit --no-fund --loglevel=error)
	cmake --build $(BUILD) -j $(JOBS) --target notewright_screen_reference

# The page in headless Chromium: start-up, input, saves across a reload, sound, against the desktop.
test-web: web web-test-deps
	cd web/test && node --test --test-concurrency=1 web.test.mjs

# The page's budgets: files gzipped, load time, the audio engine's speed in the page.
bench-web: web web-test-deps
	cd web/test && node budgets.mjs

serve-web: web
	@echo "NOTEWRIGHT at http://localhost:$(WEB_PORT)/ (Ctrl+C stops)"
	cd $(WEB_BUILD) && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

bench: build
	./$(BUILD)/notewright_bench

# The Debian package, built in its own tree for /usr (only what it installs is built), then checked
# by lintian: any error fails. The package lands in build-deb/package/.
deb: deb-deps
	@[ -f $(DEB_BUILD)/build.ninja ] || cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(DEB_BUILD) -j $(JOBS) --target notewright notewright_pictures notewright_icons notewright_manual
	rm -f $(DEB_BUILD)/package/*.deb
	cd $(DEB_BUILD) && cpack -G DEB
	lintian --fail-on error --info $(DEB_BUILD)/package/notewright_*.deb

# The package unpacked into a temporary root and checked as installed (files, menu entry, file type,
# --version, --render, the tracker in a window), its dependencies resolved by apt.
deb-check: deb
	packaging/deb_check.sh $(DEB_BUILD)/package/notewright_*.deb tests/fuzz/corpus/nwt_loader/adlib4.nwt

# The package installed by apt on a minimal Debian made by debootstrap (root and the mirror needed;
# the minimal system is kept in build-deb/clean-debian for the next run).
deb-clean-install: deb
	packaging/clean_install_check.sh $(DEB_BUILD)/package/notewright_*.deb tests/fuzz/corpus/nwt_loader/adlib4.nwt \
	  $(DEB_BUILD)/clean-debian

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) $(WEB_BUILD)
