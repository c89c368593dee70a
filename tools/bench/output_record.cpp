// Timed chunks on disk: eight bytes of nanoseconds, four of length, the bytes.
#include "output_record.h"

#include <unistd.h>

#include <ctime>
#include <fstream>
#include <stdexcept>

// Stores terminal output as timed records and reads them back. recordOutput stamps each piece of
// standard input once it is read and appends it to the file, after anything already there;
// readRecord returns the records in file order. Numbers are stored in the machine's own byte
// order.
int recordOutput(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return 1;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        int64_t nanos = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
        uint32_t length = static_cast<uint32_t>(n);
        out.write(reinterpret_cast<const char*>(&nanos), sizeof nanos);
        out.write(reinterpret_cast<const char*>(&length), sizeof length);
        out.write(buffer, n);
        // Hands the record to the system at once, so a recorder stopped later does not lose it in
        // the stream's buffer.
        out.flush();
    }
    return 0;
}

std::vector<OutputChunk> readRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<OutputChunk> chunks;
    for (;;) {
        int64_t nanos = 0;
        uint32_t length = 0;
        if (!in.read(reinterpret_cast<char*>(&nanos), sizeof nanos)) break;
        if (!in.read(reinterpret_cast<char*>(&length), sizeof length)) break;
        OutputChunk chunk{static_cast<double>(nanos) / 1e9, std::string(length, '\0')};
        // A record cut short at the end of the file is dropped, and the whole ones before it are
        // kept.
        if (!in.read(chunk.bytes.data(), length)) break;
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}
