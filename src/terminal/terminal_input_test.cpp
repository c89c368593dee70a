// The terminal's bytes as characters: UTF-8 whole or split between reads,
// malformed bytes as a character no key has, and a real terminal's bytes
// read from its descriptor.
#include "terminal_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The bytes go through in a single call and the local partial is dropped afterwards, so an
// unfinished character at the end would leave no trace in the result.
std::u32string decoded(std::string_view bytes) {
    std::string partial;
    std::u32string characters;
    decodeUtf8(bytes, partial, characters);
    return characters;
}

}  // namespace

TEST(TerminalInput, Utf8IsDecodedAndMalformedBytesCannotBecomeKeys) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::u32string characters;
    };
    // A rejected sequence gives one U+FFFD for each byte that fits nowhere: in ED A0 80, A0 may
    // not follow ED, so ED is given up, and A0 and 80 cannot begin a character, which makes three.
    const Case cases[] = {
        {"ASCII and a sequence", "a\x1b[A", U"a\x1b[A"},
        {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", U"\u00e9\u20ac\U0001F600"},
        {"a stray continuation byte", "\x80x", U"\ufffdx"},
        {"a character cut short by ESC", "\xe2\x82\x1b", U"\ufffd\x1b"},
        {"an overlong form", "\xc0\xaf", U"\ufffd\ufffd"},
        {"a surrogate", "\xed\xa0\x80", U"\ufffd\ufffd\ufffd"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", U"\ufffd\ufffd\ufffd\ufffd"},
        {"a byte that begins nothing", "\xff", U"\ufffd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded(c.bytes), c.characters);
    }
}

TEST(TerminalInput, ACharacterSplitBetweenReadsComesWhole) {
    const std::string_view bytes = "\xe2\x82\xac\xf0\x9f\x98\x80!";
    // Cuts 0 and 8 leave one half empty; cut 5 leaves F0 9F in partial, which the second call
    // completes with 98 80.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::string partial;
        std::u32string characters;
        decodeUtf8(bytes.substr(0, cut), partial, characters);
        decodeUtf8(bytes.substr(cut), partial, characters);
        EXPECT_EQ(characters, U"\u20ac\U0001F600!");
        EXPECT_TRUE(partial.empty());
    }
}

TEST(TerminalInput, ReadsWhatWaitsWithoutWaitingAndNoticesTheEnd) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    TerminalInput input(ends[0]);
    std::u32string characters;
    // The pipe is still empty, so poll reports nothing ready and no read is tried that would
    // block.
    EXPECT_TRUE(input.readAvailable(characters));
    EXPECT_TRUE(characters.empty());
    ASSERT_EQ(write(ends[1], "q\xc3", 2), 2);
    EXPECT_TRUE(input.readAvailable(characters));
    // C3 waits inside the input object until A9 comes: 3 << 6 | 0x29 is 0xE9.
    EXPECT_EQ(characters, U"q");
    ASSERT_EQ(write(ends[1], "\xa9", 1), 1);
    EXPECT_TRUE(input.readAvailable(characters));
    EXPECT_EQ(characters, U"q\u00e9");
    close(ends[1]);
    // With the only write end closed and the pipe drained, the hang-up counts as the terminal
    // gone.
    EXPECT_FALSE(input.readAvailable(characters));
    close(ends[0]);
}
