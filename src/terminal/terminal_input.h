// The bytes the terminal sends, read from its descriptor without waiting
// and decoded from UTF-8 into the characters the key decoder takes: the one
// place where the terminal is read.
#pragma once

#include <string>
#include <string_view>

// Appends the characters of `bytes` to `characters`. An unfinished
// character at the end waits in `partial` for the rest of its bytes, which
// a later call brings; a byte that cannot begin or continue a character
// (a malformed sequence) becomes U+FFFD, which no key has.
void decodeUtf8(std::string_view bytes, std::string& partial, std::u32string& characters);

class TerminalInput {
public:
    explicit TerminalInput(int fd) : fd_(fd) {}
    int fd() const { return fd_; }
    // Appends to `characters` what the terminal has sent so far, without
    // waiting; false once the terminal has gone away (hung up).
    bool readAvailable(std::u32string& characters);

private:
    int fd_;
    std::string partial_;  // the start of a character whose rest is to come
};
