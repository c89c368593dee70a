// Any terminal input through the UTF-8 reading, the key decoder and the key
// mapping: the bytes give the same characters in one read as one by one;
// every key uses at least one character once the wait is over and never
// more than it was given, so the input is always used up; a key found
// complete before the wait is over is the one found after it; input that
// arrives in two reads gives the keys it gives in one; a mouse report is
// never a character; and the answers to the start-up queries taken out of
// it leave no more than was there, with a colour count in range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "key_map.h"
#include "key_sequences.h"
#include "terminal_input.h"

namespace {

// Bytes as characters; 0xFF brings a code point of the next three bytes, so
// that characters beyond Latin-1 turn up too.
std::u32string charactersOf(const uint8_t* data, std::size_t size) {
    std::u32string input;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 3 < size) {
            input.push_back(static_cast<char32_t>((data[i + 1] << 16 | data[i + 2] << 8 | data[i + 3]) % 0x110000));
            i += 3;
        } else {
            input.push_back(data[i]);
        }
    }
    return input;
}

// The keys of `input` as the keyboard takes them when it arrives in two
// reads, the second `split` characters in: what is whole is decoded at once,
// what has begun waits for the rest, and only the end of the input ends the
// wait.
std::vector<Key> keysInTwoReads(const std::u32string& input, std::size_t split,
                                const std::vector<KeySequence>& sequences) {
    std::vector<Key> keys;
    std::u32string pending = input.substr(0, split);
    auto take = [&](bool final) {
        while (!pending.empty()) {
            DecodedKey d = decodeKey(pending, final, sequences);
            if (d.length == 0) return;
            if (d.key) {
                if (d.key->mouse != Mouse::None && (d.key->ch != 0 || d.key->scan != 0)) std::abort();
                keys.push_back(*d.key);
            }
            pending.erase(0, d.length);
        }
    };
    take(false);
    pending += input.substr(split);
    take(false);
    take(true);
    return keys;
}

// The bytes as the terminal's reader takes them, in one read and one by one.
std::u32string readAsUtf8(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string partial, partialByByte;
    std::u32string whole, byByte;
    decodeUtf8(bytes, partial, whole);
    for (char c : bytes) decodeUtf8(std::string_view(&c, 1), partialByByte, byByte);
    if (whole != byByte || partial != partialByByte || partial.size() > 3) std::abort();
    return whole;
}

void decodeAll(std::u32string_view input, const std::vector<KeySequence>& sequences) {
    std::u32string_view rest = input;
    while (!rest.empty()) {
        DecodedKey waiting = decodeKey(rest, false, sequences);
        DecodedKey key = decodeKey(rest, true, sequences);
        if (key.length == 0 || key.length > rest.size()) std::abort();
        if (waiting.length > rest.size()) std::abort();
        if (waiting.length != 0 && (waiting.length != key.length || waiting.key != key.key)) std::abort();
        rest.remove_prefix(key.length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::vector<KeySequence> described = {
        {U"\x1bOA", Key{0, 0x48}}, {U"\x1b[1~", Key{0, 0x47}}, {U"\x1b[[A", Key{0, 0x3B}}, {U"\x1b", Key{27, 1}}};
    static const std::vector<KeySequence> none;
    std::u32string input = charactersOf(data, size);
    const std::u32string read = readAsUtf8(data, size);
    for (const std::vector<KeySequence>* sequences : {&described, &none}) {
        decodeAll(input, *sequences);
        decodeAll(read, *sequences);
    }
    if (!input.empty()) {
        const std::size_t split = data[0] % (input.size() + 1);
        for (const std::vector<KeySequence>* sequences : {&described, &none})
            if (keysInTwoReads(input, split, *sequences) != keysInTwoReads(input, input.size(), *sequences))
                std::abort();
    }
    for (char32_t ch : input) keyOfCharacter(static_cast<int>(ch));
    std::u32string rest = input;
    const QueryAnswers answers = takeQueryAnswers(rest);
    if (rest.size() > input.size() || answers.colours < 0 || answers.colours > (1 << 24)) std::abort();
    decodeAll(rest, none);
    return 0;
}
