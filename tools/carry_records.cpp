// carry_records FRESH OUT [OLD [BASE]]: writes OUT, the program file FRESH
// with the settings and tables that OLD kept (all of them, or with BASE,
// the program file OLD was made from, only those OLD changed since). A
// rebuild of the build copy and an install over an installed copy run it,
// so that neither puts back the delivered records over saved ones. An OLD
// that is missing carries nothing; one without a whole data tail is said
// and carries nothing. OUT is replaced whole by a new file renamed over it.
#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "output_file.h"
#include "record_carry.h"
#include "records.h"

namespace {

std::optional<std::string> readIfThere(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::cerr << "usage: carry_records FRESH OUT [OLD [BASE]]\n";
        return 2;
    }
    const std::string out = argv[2];
    const std::optional<std::string> fresh = readIfThere(argv[1]);
    if (!fresh) {
        std::cerr << "carry_records: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string result = *fresh;
    const std::optional<std::string> old = argc > 3 ? readIfThere(argv[3]) : std::nullopt;
    const std::optional<std::string> base = argc > 4 ? readIfThere(argv[4]) : std::nullopt;
    if (old) {
        try {
            try {
                result = carriedProgramFile(*fresh, *old, base ? std::optional<std::string_view>(*base) : std::nullopt);
            } catch (const Failure&) {
                if (!base) throw;
                // The file it was made from is damaged, not the one saved into.
                result = carriedProgramFile(*fresh, *old);
            }
        } catch (const Failure&) {
            std::cerr << "carry_records: " << argv[3]
                      << " holds no whole data tail; its settings and tables are not carried\n";
        }
    }
    struct stat before {};
    const bool existed = ::stat(out.c_str(), &before) == 0;
    std::string why;
    if (!writeOutputFile(out, result, why)) {
        std::cerr << "carry_records: cannot write " << out << ": " << why << "\n";
        return 1;
    }
    // A new program file is a program; a replaced one keeps its mode.
    if (!existed && ::chmod(out.c_str(), 0755) != 0) {
        std::cerr << "carry_records: cannot make " << out << " executable\n";
        return 1;
    }
    return 0;
}
