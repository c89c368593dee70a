# make        builds build/ksm, the program file with its data tail
# make run    builds and runs it
# make test   builds everything and runs every test
# make bench  builds and measures the program's standing cost (not a test)
# make fuzz [FUZZ_SECONDS=60]   builds the fuzz targets with clang and runs
#              each that long on its corpus (not part of make test)
# make man    shows the manual page, before the program is installed
# make deb    builds the Debian package ksm_VERSION_ARCH.deb here, in a
#              build of its own (build-deb/), and checks it with lintian
# make install [PREFIX=/usr/local] [DESTDIR=] [DELIVERED=1]   installs the
#              program and its manual page, keeping the settings and tables
#              of a copy installed there before unless DELIVERED=1; make
#              uninstall removes them again
# Each target first makes sure of what its purpose needs (as root it
# installs what is missing): tools/check_deps.sh.
BUILD := build
FUZZ_BUILD := build-fuzz
DEB_BUILD := build-deb
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
# A first build without the tests' libraries (GoogleTest, libvterm)
# configures the program alone; make test turns the tests on.
TESTS := $(shell pkg-config --exists gtest vterm 2>/dev/null && echo ON || echo OFF)

.PHONY: all run test bench fuzz man deb configure configure-tests clean install uninstall

all: configure
	cmake --build "$(BUILD)" --parallel --target program_file

run: all
	"./$(BUILD)/ksm"

configure:
	@tools/check_deps.sh build
	@test -f "$(BUILD)/CMakeCache.txt" || cmake -S . -B "$(BUILD)" -G "$(GENERATOR)" -DKSM_TESTS=$(TESTS)

test: configure-tests
	cmake --build "$(BUILD)" --parallel
	ctest --test-dir "$(BUILD)" --output-on-failure --no-tests=error --parallel 16

# The tests turned on, in the generator the build was first configured
# with (ninja may have come since, installed as an optional need).
configure-tests:
	@tools/check_deps.sh build test
	cmake -S . -B "$(BUILD)" $(if $(wildcard $(BUILD)/CMakeCache.txt),,-G "$(GENERATOR)") -DKSM_TESTS=ON >/dev/null

bench: all
	@tools/check_deps.sh bench
	cmake -S . -B "$(BUILD)" >/dev/null  # finds libvterm if it was just installed
	cmake --build "$(BUILD)" --target ksm_bench
	tools/bench/run_bench.sh "$(BUILD)"

fuzz:
	@tools/check_deps.sh build fuzz
	@test -f "$(FUZZ_BUILD)/CMakeCache.txt" || CXX=clang++ cmake -S . -B "$(FUZZ_BUILD)" -G "$(GENERATOR)" \
		-DKSM_FUZZ=ON -DKSM_TESTS=OFF
	cmake --build "$(FUZZ_BUILD)" --parallel 8 --target fuzz_targets
	tools/fuzz/run_fuzz.sh "$(FUZZ_BUILD)" $(FUZZ_SECONDS)

# The package is built with the distribution's tools (dpkg-buildpackage and
# debhelper, debian/), from a copy of the checkout; lintian's errors fail it.
deb:
	@tools/check_deps.sh build deb
	@package=$$(tools/deb/make_deb.sh . "$(DEB_BUILD)") && cp "$$package" . && \
		lintian --fail-on error "$${package##*/}" && echo "Built $${package##*/}"

# What is installed and where is said once, in CMakeLists.txt. Run by root
# in another user's checkout it installs that build as it stands: a build
# there would leave root's files among the user's.
BUILD_IS_MINE := $(shell test ! -e "$(BUILD)" -o -O "$(BUILD)" && echo yes)
# man reads a file when its name has a slash; mandoc (a test's need) does too.
man:
	@if command -v man >/dev/null 2>&1; then man ./assets/manual/ksm.1; \
	elif command -v mandoc >/dev/null 2>&1; then mandoc -a assets/manual/ksm.1; \
	else echo "make man: needs man (man-db) or mandoc" >&2; exit 1; fi

install: $(if $(BUILD_IS_MINE),all)
	@test -f "$(BUILD)/ksm.delivered" || { echo "ksm: build it first: make" >&2; exit 1; }
	DESTDIR="$(DESTDIR)" KSM_DELIVERED="$(DELIVERED)" cmake --install "$(BUILD)" --prefix "$(PREFIX)"
	@$(if $(BUILD_IS_MINE),,chown --reference="$(BUILD)" "$(BUILD)/install_manifest.txt")

uninstall:
	tools/uninstall.sh "$(BUILD)" "$(PREFIX)" "$(DESTDIR)"

clean:
	rm -rf "$(BUILD)" "$(FUZZ_BUILD)" "$(DEB_BUILD)"
