// Results remembered by their event, the pupil's gender and age, and text,
// packed into one number: a slot is found by a few comparisons.
#include "result_memo.h"

namespace {

constexpr std::size_t kLongestText = 6;

}  // namespace

std::size_t ResultMemo::home() const { return static_cast<std::size_t>((key_ * 0x9e3779b97f4a7c15u) >> 52); }

const RememberedResult* ResultMemo::find(std::size_t event, int gender, int age, std::string_view text) {
    free_ = kSlots;
    // Gender 1 or 2 and age 5 to 19 leave the key never 0.
    if (text.size() > kLongestText || gender < 1 || gender > 3 || age < 0 || age > 31 || event > 7) return nullptr;
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) bytes |= std::uint64_t{static_cast<unsigned char>(text[i])} << 8 * i;
    key_ = bytes << 16 | text.size() << 10 | event << 7 | static_cast<std::uint64_t>(gender) << 5 |
           static_cast<std::uint64_t>(age);
    if (keys_.empty()) keys_.resize(kSlots), results_.resize(kSlots);
    for (std::size_t i = home();; i = (i + 1) & (kSlots - 1)) {
        if (keys_[i] == key_) return &results_[i];
        if (keys_[i] == 0) {
            free_ = i;
            return nullptr;
        }
    }
}

void ResultMemo::keep(std::string_view label, int points) {
    RememberedResult result;
    if (free_ == kSlots || label.size() > sizeof result.label_) return;
    if (taken_ == kSlots / 2) {
        keys_.assign(kSlots, 0);
        taken_ = 0;
        free_ = home();
    }
    label.copy(result.label_, label.size());
    result.size_ = static_cast<std::uint8_t>(label.size());
    result.points_ = static_cast<std::int16_t>(points);
    keys_[free_] = key_;
    results_[free_] = result;
    free_ = kSlots;
    ++taken_;
}
