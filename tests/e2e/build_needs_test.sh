# What building needs and no more: a machine with GoogleTest but without
# libvterm configures the program alone (the tests need both); as root, an
# optional tool that cannot be installed (no network) does not stop the
# build; make test turns the tests on in a build configured before ninja
# was installed.
source "$(dirname "$0")/lib.sh"

SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)

# pkg-config that knows GoogleTest and the program's own libraries only.
pc="$E2E_WORK/pkgconfig"
mkdir -p "$pc"
for module in gtest tinfo alsa; do
    file="$(pkg-config --variable pcfiledir "$module")/$module.pc"
    cp "$file" "$pc/" || fail "no $module.pc to copy"
done
configure=$(PKG_CONFIG_LIBDIR="$pc" make -n -s -C "$SOURCE_DIR" configure BUILD="$E2E_WORK/build")
grep -q -- "-DKSM_TESTS=OFF" <<<"$configure" || fail "make configures the tests without libvterm: $configure"

# Root without network, every required thing present but ninja, which is
# optional: the build goes on.
bin="$E2E_WORK/bin"
mkdir -p "$bin"
for tool in bash env c++ cmake pkg-config; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done
printf '#!/bin/sh\necho 0\n' >"$bin/id"
printf '#!/bin/sh\necho "E: no network" >&2\nexit 100\n' >"$bin/apt-get"
chmod +x "$bin/id" "$bin/apt-get"
PATH="$bin" "$SOURCE_DIR/tools/check_deps.sh" build >"$E2E_WORK/deps.log" 2>&1 ||
    fail "check_deps.sh build stops on an optional tool it cannot install: $(cat "$E2E_WORK/deps.log")"
grep -q "Going on without ninja-build" "$E2E_WORK/deps.log" || fail "not said: $(cat "$E2E_WORK/deps.log")"
# A build configured before ninja came (the first make installs it as
# root): make test configures it on with the generator it has.
if command -v ninja >/dev/null; then
    cmake -S "$SOURCE_DIR" -B "$E2E_WORK/make build" -G "Unix Makefiles" -DKSM_TESTS=OFF >/dev/null ||
        fail "cannot configure a build"
    printf '#!/bin/sh\necho 1000\n' >"$bin/id"  # as a user: nothing is installed here
    PATH="$bin:$PATH" make -s -C "$SOURCE_DIR" configure-tests BUILD="$E2E_WORK/make build" \
        >"$E2E_WORK/configure.log" 2>&1 || fail "make test cannot configure the build: $(cat "$E2E_WORK/configure.log")"
    grep -q "KSM_TESTS:BOOL=ON" "$E2E_WORK/make build/CMakeCache.txt" || fail "the tests are not on"
fi
echo "build needs: ok"
