// What the lookup made of the results already read in a list, so that a
// result seen before is not read, looked up and labelled again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RememberedResult {
    std::string label;  // as the program writes the measurement
    int points = 0;
};

// The same text for a pupil of the same gender and age scores the same in
// one list (its columns' units and the tables stay as they are), so its
// first scoring stands for the rest. Only results that scored are kept,
// and only short texts, as results are written: a few bytes each.
class ResultMemo {
public:
    // The result scored before, or nothing; `keep` then keeps this one's.
    const RememberedResult* find(std::size_t event, int gender, int age, std::string_view text);
    void keep(RememberedResult result);

private:
    struct Slot {
        std::uint64_t key = 0;  // 0 for a free slot
        RememberedResult result;
    };
    // Half the slots at most are taken: a list of more different results
    // starts again, so that the room stays flat.
    static constexpr std::size_t kSlots = std::size_t{1} << 13;
    std::vector<Slot> slots_;
    std::size_t taken_ = 0;
    Slot* free_ = nullptr;  // where `keep` puts the result last looked for
    std::uint64_t key_ = 0;
};
