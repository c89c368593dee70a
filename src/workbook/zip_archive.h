// The zip container of a spreadsheet file, through libzip: its entries
// found by name and read a piece at a time, never more of one than a limit,
// so that an entry that claims little and inflates to gigabytes is refused
// before it takes the time or the room.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The file at `path`, or bytes in memory (kept by the caller while the
    // archive is open); false with the reason in `why`.
    bool openFile(const std::string& path, std::string& why);
    bool openBytes(std::string_view bytes, std::string& why);
    bool has(const std::string& name) const;

    // One entry, read a piece at a time.
    class Entry {
    public:
        Entry() = default;
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        // Up to `room` bytes; 0 at the end and after a fault, kept in `why`.
        std::size_t read(char* to, std::size_t room, std::string& why);

    private:
        friend class ZipArchive;
        zip_file* file_ = nullptr;
        std::string name_;
        std::size_t limit_ = 0, read_ = 0;
    };
    // The entry `name`, to be read no further than `limit` bytes inflated.
    bool open(const std::string& name, std::size_t limit, Entry& entry, std::string& why);
    // A whole small entry.
    bool readWhole(const std::string& name, std::size_t limit, std::string& bytes, std::string& why);

private:
    zip* zip_ = nullptr;
};
