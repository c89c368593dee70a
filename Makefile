# make        builds build/ksm, the program file with its data tail
# make run    builds and runs it
# make test   builds and runs every test
# make bench  builds and measures the program's standing cost (not a test)
# make fuzz [FUZZ_SECONDS=60]   builds the fuzz targets with clang and runs
#              each that long on its corpus (not part of make test)
# make install [PREFIX=/usr/local] [DESTDIR=]   installs the program and its
#              manual page; make uninstall removes them again
BUILD := build
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
BINDIR = $(DESTDIR)$(PREFIX)/bin
MANDIR = $(DESTDIR)$(PREFIX)/share/man/man1
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

.PHONY: all run test bench fuzz deps clean install uninstall

all: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -G "$(GENERATOR)"
	cmake --build $(BUILD) --parallel

run: all
	./$(BUILD)/ksm

test: all
	ctest --test-dir $(BUILD) --output-on-failure --parallel 8

bench: all
	@tools/bench/bench_deps.sh
	cmake --build $(BUILD) --target ksm_bench
	tools/bench/run_bench.sh $(BUILD)

fuzz:
	@tools/check_deps.sh clang
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G "$(GENERATOR)" -DKSM_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --parallel 8 --target fuzz_targets
	tools/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

deps:
	@tools/check_deps.sh

# The program file is copied as it is, never stripped: a strip would drop the
# data tail behind the linked program.
install: all
	install -d "$(BINDIR)" "$(MANDIR)"
	install -m 0755 $(BUILD)/ksm "$(BINDIR)/ksm"
	install -m 0644 assets/manual/ksm.1 "$(MANDIR)/ksm.1"

uninstall:
	rm -f "$(BINDIR)/ksm" "$(MANDIR)/ksm.1"

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
