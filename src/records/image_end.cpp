// The end of the load image from an ELF or DOS header, trusting nothing.
#include "image_end.h"

namespace {

// One header's fields in the byte order it declares.
struct Fields {
    std::string_view bytes;
    bool bigEndian = false;
    uint64_t at(std::size_t offset, int size) const {
        uint64_t v = 0;
        for (int i = 0; i < size; ++i) {
            int from = bigEndian ? i : size - 1 - i;
            v = (v << 8) | static_cast<unsigned char>(bytes[offset + from]);
        }
        return v;
    }
};

// A table of `count` entries of `size` bytes at `offset`: its end, when it
// lies inside the first `limit` bytes.
std::optional<uint64_t> tableEnd(uint64_t offset, uint64_t count, uint64_t size, uint64_t limit) {
    if (offset > limit || count * size > limit - offset) return std::nullopt;  // count, size < 2^16
    return offset + count * size;
}

struct ElfLayout {
    std::size_t headerSize, programEntry, sectionEntry;
    std::size_t phoff, shoff, offsetBytes, ehsize, phentsize, phnum, shentsize, shnum, shstrndx;
    // Within a section header: its type, where its bytes lie and how many.
    std::size_t sectionType, sectionOffset, sectionSize;
};
constexpr ElfLayout kElf32{52, 32, 40, 0x1C, 0x20, 4, 0x28, 0x2A, 0x2C, 0x2E, 0x30, 0x32, 4, 16, 20};
constexpr ElfLayout kElf64{64, 56, 64, 0x20, 0x28, 8, 0x34, 0x36, 0x38, 0x3A, 0x3C, 0x3E, 4, 24, 32};

constexpr uint64_t kNoBits = 8, kStringTable = 3;
// The standard section types run to 19; from here on the ranges that systems,
// processors and applications reserve.
constexpr uint64_t kLastStandardType = 19, kFirstReservedType = 0x60000000;

// Whether the `count` entries at `table` are a section header table: the
// first one all zero, each a known type whose bytes lie inside the file
// before the table, and a string table of section names that holds every
// name. A header whose table offset is a few bytes off reads the neighbours'
// bytes instead, and fails here.
bool sectionTableHolds(const Fields& h, const ElfLayout& l, uint64_t table, uint64_t count) {
    const std::string_view first = h.bytes.substr(table, l.sectionEntry);
    if (first.find_first_not_of('\0') != std::string_view::npos) return false;
    auto field = [&](uint64_t entry, std::size_t at, int size) {
        return h.at(table + entry * l.sectionEntry + at, size);
    };
    const int word = static_cast<int>(l.offsetBytes);
    for (uint64_t i = 1; i < count; ++i) {
        const uint64_t type = field(i, l.sectionType, 4);
        if (type > kLastStandardType && type < kFirstReservedType) return false;
        const uint64_t size = type == kNoBits ? 0 : field(i, l.sectionSize, word);
        if (!tableEnd(field(i, l.sectionOffset, word), 1, size, table)) return false;
    }
    const uint64_t names = h.at(l.shstrndx, 2);
    if (names == 0 || names >= count || field(names, l.sectionType, 4) != kStringTable) return false;
    const std::string_view nameTable =
        h.bytes.substr(field(names, l.sectionOffset, word), field(names, l.sectionSize, word));
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t name = field(i, 0, 4);
        if (name >= nameTable.size() || nameTable.find('\0', name) == std::string_view::npos) return false;
    }
    return true;
}

std::optional<uint64_t> elfImageEnd(std::string_view file) {
    constexpr std::size_t kIdent = 16;
    if (file.size() < kIdent) return std::nullopt;
    const unsigned char elfClass = static_cast<unsigned char>(file[4]);
    const unsigned char byteOrder = static_cast<unsigned char>(file[5]);
    if ((elfClass != 1 && elfClass != 2) || (byteOrder != 1 && byteOrder != 2) || file[6] != 1) return std::nullopt;
    const ElfLayout& l = elfClass == 2 ? kElf64 : kElf32;
    if (file.size() < l.headerSize) return std::nullopt;
    const Fields h{file, byteOrder == 2};
    if (h.at(l.ehsize, 2) != l.headerSize) return std::nullopt;

    // Section headers: entries of their format's size, after the header; none
    // (or more than fit the field, which moves the count elsewhere) is no end.
    const uint64_t shnum = h.at(l.shnum, 2);
    const uint64_t shoff = h.at(l.shoff, l.offsetBytes);
    if (shnum == 0 || shnum >= 0xFF00 || h.at(l.shentsize, 2) != l.sectionEntry || shoff < l.headerSize)
        return std::nullopt;
    auto end = tableEnd(shoff, shnum, l.sectionEntry, file.size());
    if (!end || !sectionTableHolds(h, l, shoff, shnum)) return std::nullopt;

    // Program headers, when there are any, lie inside the image.
    const uint64_t phnum = h.at(l.phnum, 2);
    if (phnum != 0) {
        if (h.at(l.phentsize, 2) != l.programEntry) return std::nullopt;
        const uint64_t phoff = h.at(l.phoff, l.offsetBytes);
        if (phoff < l.headerSize || !tableEnd(phoff, phnum, l.programEntry, *end)) return std::nullopt;
    }
    return end;
}

std::optional<uint64_t> pagedImageEnd(std::string_view file) {
    if (file.size() < 6) return std::nullopt;
    const Fields h{file, false};
    const uint64_t lastPageBytes = h.at(2, 2);
    const uint64_t pages = h.at(4, 2);
    if (lastPageBytes != 0 && pages == 0) return std::nullopt;
    const uint64_t end = lastPageBytes != 0 ? (pages - 1) * 512 + lastPageBytes : pages * 512;
    if (end > file.size()) return std::nullopt;
    return end;
}

}  // namespace

std::optional<uint64_t> loadImageEnd(std::string_view file) {
    if (file.substr(0, 4) == kElfMagic) return elfImageEnd(file);
    return pagedImageEnd(file);
}
