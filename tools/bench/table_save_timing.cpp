// Table saves timed on a scratch copy of the program file beside the build's.
#include "table_save_timing.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "data_tail.h"

std::vector<double> timeTableSaves(const std::string& program, int rounds) {
    // Beside the original, on the same file system as a real save.
    std::filesystem::path dir =
        std::filesystem::path(program).parent_path() / ("bench-save-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::path copy = dir / "ksm";
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    Records p;
    p.programPath = copy.string();
    loadDataTail(p);
    std::vector<double> seconds;
    for (int i = 0; i < rounds; ++i) {
        p.tables.sitUps[0][0][0] ^= 1;
        auto start = std::chrono::steady_clock::now();
        tableBlockPatch(p).carryOn();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::filesystem::remove_all(dir);
    return seconds;
}
