// The US layout's printable keys by scan code.
#include "pc_keys.h"

namespace {

// One row of keys at a time: unshifted, shifted, and the scan code of the
// row's first key.
struct KeyRow {
    const char* plain;
    const char* shifted;
    uint8_t firstScan;
};
constexpr KeyRow kRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 2},
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
};

}  // namespace

uint8_t printableScanCode(char ch) {
    if (ch == ' ') return Scan::Space;
    for (const KeyRow& row : kRows) {
        for (int i = 0; row.plain[i]; ++i) {
            if (row.plain[i] == ch || row.shifted[i] == ch) return static_cast<uint8_t>(row.firstScan + i);
        }
    }
    return 0;
}
