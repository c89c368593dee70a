// Telling UTF-8 from Windows-1252, and the code page's characters.
#include "windows_1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, OnlyValidUtf8IsTakenForUtf8) {
    const std::pair<std::string, bool> cases[] = {
        {"plain ASCII, longer than eight bytes", true},
        {"Zo\xc3\xab Bront\xc3\xab", true},
        {"\xe2\x80\x99 \xf0\x9f\x98\x80", true},
        {"Zo\xeb Bront\xeb", false},      // Windows-1252's e with dieresis
        {"0123456789abcdef\x92", false},  // its right quote, after a run of ASCII
        {"\xc3", false},                  // cut short
        {"\xc0\xaf", false},              // an overlong slash
        {"\xed\xa0\x80", false},          // a surrogate
        {"\xf4\x90\x80\x80", false},      // past U+10FFFF
        {"\xe2\x28\xa1", false},
    };
    for (const auto& [text, utf8] : cases) EXPECT_EQ(isUtf8(text), utf8) << text;
}

TEST(Windows1252, EachByteIsItsCharacter) {
    EXPECT_EQ(utf8FromWindows1252("Zo\xeb Bront\xeb"), "Zo\xc3\xab Bront\xc3\xab");
    EXPECT_EQ(utf8FromWindows1252("5\x92"
                                  "10\x94 \x80 \x81"),
              "5\xe2\x80\x99"
              "10\xe2\x80\x9d \xe2\x82\xac \xc2\x81");
    EXPECT_EQ(utf8FromWindows1252("\xff"), "\xc3\xbf");
}

// Back again: every byte of the code page returns as it was; a character it
// lacks, and text that is no UTF-8, have no Windows-1252.
TEST(Windows1252, EveryCharacterItHasGoesBack) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(windows1252FromUtf8(utf8FromWindows1252(one)), one) << byte;
    }
    EXPECT_EQ(windows1252FromUtf8("Zo\xc3\xab \xe2\x82\xac"
                                  "5"),
              "Zo\xeb \x80"
              "5");
    EXPECT_EQ(windows1252FromUtf8("\xce\xa9"), std::nullopt);  // Greek omega
    EXPECT_EQ(windows1252FromUtf8("\xeb"), std::nullopt);
}

}  // namespace
