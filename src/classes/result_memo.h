// What the lookup made of the results already read in a list, so that a
// result seen before is not read, looked up and labelled again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// A scored result: its points and its label, as the program writes the
// measurement ("12", "5'10\"", "1:05").
class RememberedResult {
public:
    std::string_view label() const { return {label_, size_}; }
    int points() const { return points_; }

private:
    friend class ResultMemo;
    char label_[7] = {};
    std::uint8_t size_ = 0;
    std::int16_t points_ = 0;
};

// The same text for a pupil of the same gender and age scores the same in
// one list (its columns' units and the tables stay as they are), so its
// first scoring stands for the rest. Only results that scored are kept,
// and only short ones, as results are written: a few bytes each.
class ResultMemo {
public:
    // Beyond the events, 0 to 4: what a gender or an age reads as (0 when
    // refused), kept as the points of an empty label under gender 1, age 0.
    static constexpr std::size_t kGenderText = 5, kAgeText = 6;
    // The result scored before, or nothing; `keep` then keeps this one's.
    // Looked for several times a row: here, where the caller's compiler
    // can take it in.
    const RememberedResult* find(std::size_t event, int gender, int age, std::string_view text) {
        free_ = kSlots;
        // Gender 1 or 2 and age 5 to 19 leave the key never 0.
        if (text.size() > kLongestText || gender < 1 || gender > 3 || age < 0 || age > 31 || event > 7) return nullptr;
        std::uint64_t bytes = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            bytes |= std::uint64_t{static_cast<unsigned char>(text[i])} << 8 * i;
        key_ = bytes << 16 | text.size() << 10 | event << 7 | static_cast<std::uint64_t>(gender) << 5 |
               static_cast<std::uint64_t>(age);
        for (std::size_t i = home();; i = (i + 1) & (kSlots - 1)) {
            if (keys_[i] == key_) return &results_[i];
            if (keys_[i] == 0) {
                free_ = i;
                return nullptr;
            }
        }
    }
    void keep(std::string_view label, int points);

private:
    // Half the slots at most are taken: a list of more different results
    // starts again, so that the room stays flat. The keys apart from the
    // results, so that looking through them stays in the cache.
    static constexpr std::size_t kSlots = std::size_t{1} << 12;
    static constexpr std::size_t kLongestText = 6;
    std::size_t home() const { return static_cast<std::size_t>((key_ * 0x9e3779b97f4a7c15u) >> 52); }
    std::vector<std::uint64_t> keys_ = std::vector<std::uint64_t>(kSlots);  // 0 for a free slot
    std::vector<RememberedResult> results_ = std::vector<RememberedResult>(kSlots);
    std::size_t taken_ = 0;
    std::size_t free_ = kSlots;  // where `keep` puts the result last looked for
    std::uint64_t key_ = 0;
};
