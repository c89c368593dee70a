// Reading the terminal: poll says whether bytes wait, read takes them
// (the line discipline hands them over one by one, as typed), and UTF-8 is
// decoded here, a character split between two reads kept whole.
#include "terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// How many bytes a character whose first byte is `lead` takes, 0 for a
// byte that cannot begin one; and the bits of the lead byte it keeps.
int lengthOf(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `byte` may stand at position `i` (1 to 3) of a character that
// begins with `lead`: the second byte's range excludes overlong forms,
// surrogates and code points past U+10FFFF.
bool continues(unsigned char lead, std::size_t i, unsigned char byte) {
    unsigned char low = 0x80, high = 0xBF;
    if (i == 1) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    return byte >= low && byte <= high;
}

char32_t valueOf(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return lead;
    char32_t value = lead & (0x7F >> character.size());
    for (std::size_t i = 1; i < character.size(); ++i)
        value = value << 6 | (static_cast<unsigned char>(character[i]) & 0x3F);
    return value;
}

}  // namespace

void decodeUtf8(std::string_view bytes, std::string& partial, std::u32string& characters) {
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!partial.empty() && !continues(static_cast<unsigned char>(partial[0]), partial.size(), byte)) {
            // Cut short: what came is malformed, and this byte starts afresh.
            characters.push_back(kReplacement);
            partial.clear();
        }
        if (partial.empty() && lengthOf(byte) == 0) {
            characters.push_back(kReplacement);
            continue;
        }
        partial.push_back(c);
        if (static_cast<int>(partial.size()) == lengthOf(static_cast<unsigned char>(partial[0]))) {
            characters.push_back(valueOf(partial));
            partial.clear();
        }
    }
}

bool TerminalInput::readAvailable(std::u32string& characters) {
    for (;;) {
        pollfd in{fd_, POLLIN, 0};
        int ready = poll(&in, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return true;
        if ((in.revents & POLLIN) == 0) return (in.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
        char buffer[4096];
        ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            decodeUtf8({buffer, static_cast<std::size_t>(n)}, partial_, characters);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            return false;  // end of file or EIO: the terminal is gone
        } else if (errno == EAGAIN) {
            return true;
        }
    }
}
