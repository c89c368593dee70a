// Reading a spreadsheet's zip container.
#include "zip_archive.h"

#include <zip.h>

namespace {

// What a libzip error means to the one whose file it is.
std::string zipReason(int code) {
    // Several libzip codes share one message, because the user's remedy is the same for each of
    // them.
    switch (code) {
        case ZIP_ER_NOZIP:
        case ZIP_ER_INCONS:
        case ZIP_ER_EOF:
        case ZIP_ER_CRC:
        case ZIP_ER_COMPRESSED_DATA:
        case ZIP_ER_ZLIB:
            return "the spreadsheet file is damaged or cut short (its zip container does not hold together)";
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
        case ZIP_ER_ENCRNOTSUPP:
            return "the spreadsheet is protected by a password; save a copy without one";
        case ZIP_ER_COMPNOTSUPP:
            return "the spreadsheet file is packed in a way that cannot be read; save it again";
        case ZIP_ER_MULTIDISK:
            return "the spreadsheet file is split over several files";
        default: {
            // The text is copied before zip_error_fini, because the string from zip_error_strerror
            // belongs to the error object.
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            std::string text = "the spreadsheet file cannot be read: ";
            text += zip_error_strerror(&error);
            zip_error_fini(&error);
            return text;
        }
    }
}

}  // namespace

ZipArchive::~ZipArchive() {
    if (zip_) zip_discard(zip_);
}

ZipArchive::Entry::~Entry() {
    if (file_) zip_fclose(file_);
}

bool ZipArchive::openFile(const std::string& path, std::string& why) {
    int code = 0;
    // ZIP_CHECKCONS has libzip compare the container's headers with each other at opening; a
    // mismatch fails here, before an entry is read.
    zip_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip_) why = zipReason(code);
    return zip_ != nullptr;
}

bool ZipArchive::openBytes(std::string_view bytes, std::string& why) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which stays the caller's.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source) zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip_) {
        why = zipReason(zip_error_code_zip(&error));
        // A successful open hands the source to the archive; after a failed one it is still ours
        // and must be freed here.
        if (source) zip_source_free(source);
    }
    zip_error_fini(&error);
    return zip_ != nullptr;
}

bool ZipArchive::has(const std::string& name) const { return zip_name_locate(zip_, name.c_str(), 0) >= 0; }

bool ZipArchive::open(const std::string& name, std::size_t limit, Entry& entry, std::string& why) {
    zip_stat_t stat;
    if (zip_stat(zip_, name.c_str(), 0, &stat) != 0) {
        why = "the spreadsheet file has no " + name + "; it is no spreadsheet this program reads";
        return false;
    }
    // The method field means something only when its valid bit is set. Asking before the entry is
    // opened gives the password message straight away.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        why = zipReason(ZIP_ER_NOPASSWD);
        return false;
    }
    // Opened by the index just looked up, so the entry opened is the one whose encryption was
    // checked.
    entry.file_ = zip_fopen_index(zip_, stat.index, 0);
    if (!entry.file_) {
        why = zipReason(zip_error_code_zip(zip_get_error(zip_)));
        return false;
    }
    entry.name_ = name;
    entry.limit_ = limit;
    return true;
}

std::size_t ZipArchive::Entry::read(char* to, std::size_t room, std::string& why) {
    // `why` must be empty on the first call. Once it holds a reason, further calls with it read
    // nothing, so a fault lasts.
    if (!file_ || !why.empty()) return 0;
    const zip_int64_t n = zip_fread(file_, to, room);
    if (n < 0) {
        why = zipReason(zip_error_code_zip(zip_file_get_error(file_)));
        return 0;
    }
    read_ += static_cast<std::size_t>(n);
    // Counts the bytes really inflated, not the size the entry states. Exactly `limit_` bytes
    // pass; the piece that goes over is reported as 0 bytes, though it has already been written to
    // `to`.
    if (read_ > limit_) {
        // Whole megabytes are named from 1 MB up, rounded down: a limit of 8388608 reads "8 MB",
        // one of 1000 reads "1000 bytes".
        why = "the spreadsheet's " + name_ + " inflates to more than " +
              (limit_ >> 20 ? std::to_string(limit_ >> 20) + " MB" : std::to_string(limit_) + " bytes") +
              "; it is no class list";
        return 0;
    }
    return static_cast<std::size_t>(n);
}

bool ZipArchive::readWhole(const std::string& name, std::size_t limit, std::string& bytes, std::string& why) {
    Entry entry;
    if (!open(name, limit, entry, why)) return false;
    bytes.clear();
    char piece[1 << 16];
    while (const std::size_t n = entry.read(piece, sizeof piece, why)) bytes.append(piece, n);
    // A read of 0 means the end or a fault, and only `why` tells them apart. After a fault `bytes`
    // keeps the pieces that came before it.
    return why.empty();
}
