# make        builds build/ksm, the program file with its data tail
# make run    builds and runs it
# make test   builds and runs every test
BUILD := build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

.PHONY: all run test deps clean

all: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -G "$(GENERATOR)"
	cmake --build $(BUILD) --parallel

run: all
	./$(BUILD)/ksm

test: all
	ctest --test-dir $(BUILD) --output-on-failure --parallel 8

deps:
	@tools/check_deps.sh

clean:
	rm -rf $(BUILD)
