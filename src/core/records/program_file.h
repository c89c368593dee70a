// The program file on disk: finding it, where its data tail starts, reading
// it, and replacing bytes of it safely. A running program file cannot be
// rewritten in place, and a half-written one would be lost data, so every
// write makes a whole new copy beside it and renames it over the old one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The running program's own file, as the operating system records it.
std::string locateProgramFile();

// The load image's length as the file's header states it: for an ELF file
// the end of the section header table, otherwise the DOS rule of 512-byte
// pages and the bytes used in the last one. Throws Failure(62) when the
// header is cut short.
uint32_t tailOffsetFromHeader(std::string_view header);

// The error code of a failed file operation's errno.
int fileErrorCode(int errnoValue);

// The whole file; throws Failure with the mapped error code.
std::string readProgramFile(const std::string& path);

// Replaces bytes [offset, offset + bytes.size()) of the file and nothing
// else: under a lock on the directory, starting from the file as it is now,
// writes a complete patched copy beside it with the same mode, syncs it and
// renames it over the file. A file its user may not write fails with 70 and
// stays as it is. `beforeRename` lets tests stop the save at its most
// delicate moment.
void patchProgramFile(const std::string& path, uint64_t offset, std::string_view bytes,
                      const std::function<void()>& beforeRename = {});
