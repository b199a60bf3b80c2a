# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README:
#   make run   - install what is missing, build the program, and start Tavlen
#   make test  - install what is missing, build the sanitizer test build, run every test
# and make package, which builds the Debian package in build-package/.
# Both are idempotent: with everything installed and built they call no package
# manager and rebuild nothing.

BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

PACKAGE_BUILD ?= build-package

.PHONY: run test setup build build-program build-test bench package screenshots clean

setup:
	@bash scripts/setup.sh

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only what `run` starts: the program, the splash program and the program
# folder's data (the tests and benchmarks are left for `test` and `bench`).
build-program: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tavlen

run: build-program
	./$(BUILD)/tavlen $(ARGS)

$(TEST_BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(TEST_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTAVLEN_SANITIZE=ON -DTAVLEN_WERROR=ON

build-test: setup $(TEST_BUILD)/CMakeCache.txt
	cmake --build $(TEST_BUILD) -j $(JOBS)

# The fuzz targets run first, for FUZZ_SECONDS each (skipped without clang);
# ctest runs whatever they found, and make fails if either failed.
FUZZ_BUILD   ?= $(TEST_BUILD)-fuzz
FUZZ_SECONDS ?= 60

test: build-test
	@fuzz=0; JOBS=$(JOBS) bash scripts/fuzz.sh $(FUZZ_SECONDS) $(FUZZ_BUILD) || fuzz=1; \
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS); tests=$$?; \
	if [ $$fuzz -ne 0 ]; then echo "The fuzz run failed (see its report above)."; fi; \
	[ $$tests -eq 0 ] && [ $$fuzz -eq 0 ]

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# The pictures of the help pages, data/Help/images/<code>/*.png, taken from the
# running program with the sample project open, on a virtual 1366x768 screen.
# Run again whenever the window changes; the help pages keep their names.
screenshots: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tavlen_help_screenshots
	for lang in en_US fr_FR; do \
	  xvfb-run -a -s "-screen 0 1366x768x24" env GDK_BACKEND=x11 NO_AT_BRIDGE=1 LANG=C.UTF-8 \
	    ./$(BUILD)/tests/tavlen_help_screenshots data/Help/images $$lang || exit 1; \
	done

# A Release tree for the prefix /usr without tests and benchmarks, and the
# Debian package made from it: $(PACKAGE_BUILD)/tavlen_<version>_<arch>.deb.
# It is compiled and linked with Debian's hardening flags (dpkg-buildflags:
# stack protector, fortified functions, read-only relocations, immediate
# binding), as Debian builds its own packages; the debug information that
# dpkg-buildflags adds is left out, since the package's files are stripped.
PACKAGE_FLAGS = export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP=-g \
	  DEB_CXXFLAGS_MAINT_STRIP=-g; \
	  CFLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)"
$(PACKAGE_BUILD)/CMakeCache.txt: | setup
	$(PACKAGE_FLAGS) cmake -S . -B $(PACKAGE_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_INSTALL_PREFIX=/usr -DTAVLEN_TESTS=OFF -DTAVLEN_BENCHMARKS=OFF

package: setup $(PACKAGE_BUILD)/CMakeCache.txt
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(PACKAGE_BUILD)
