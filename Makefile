# NOTEWRIGHT — the two commands a newcomer types: `make run` and `make test`.
# Every target first installs the Debian packages the build needs (a no-op when present).

PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libadplug-dev libsndfile1-dev libpng-dev \
            libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool
BUILD    := build
JOBS     ?= $(shell nproc)

.PHONY: run test bench deps configure build clean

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

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/notewright_bench

clean:
	rm -rf $(BUILD)
