// A CSV file from the shell read a piece at a time: the file named, or the
// standard input for "-". A file is read through once before, to tell
// whether it is UTF-8 from its first byte on.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "csv_reader.h"

class CsvInput : public CsvSource {
public:
    CsvInput() = default;
    ~CsvInput() override;
    CsvInput(const CsvInput&) = delete;
    CsvInput& operator=(const CsvInput&) = delete;

    // Opens `path`, or takes `in` for "-"; false with the reason in `why`.
    bool open(const std::string& path, std::istream& in, std::string& why);
    std::size_t read(char* to, std::size_t room) override;
    std::optional<bool> utf8() override { return utf8_; }
    // Why the reading stopped short; empty when it did not.
    const std::string& failure() const { return failure_; }

private:
    bool scanUtf8();

    int fd_ = -1;
    std::istream* in_ = nullptr;
    std::optional<bool> utf8_;
    std::string failure_;
};
