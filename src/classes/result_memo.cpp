// Results remembered by their event, the pupil's gender and age, and text,
// packed into one number: a slot is found by a few comparisons.
#include "result_memo.h"

#include <cstring>

namespace {

constexpr std::size_t kLongestText = 6;

}  // namespace

const RememberedResult* ResultMemo::find(std::size_t event, int gender, int age, std::string_view text) {
    free_ = nullptr;
    // Gender 1 or 2 and age 5 to 19 leave the key never 0.
    if (text.size() > kLongestText || gender < 1 || gender > 3 || age < 0 || age > 31 || event > 7) return nullptr;
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text.data(), text.size());
    key_ = bytes << 16 | text.size() << 10 | event << 7 | static_cast<std::uint64_t>(gender) << 5 |
           static_cast<std::uint64_t>(age);
    if (slots_.empty()) slots_.resize(kSlots);
    for (std::size_t i = (key_ * 0x9e3779b97f4a7c15u) >> 51;; i = (i + 1) & (kSlots - 1)) {
        Slot& slot = slots_[i];
        if (slot.key == key_) return &slot.result;
        if (slot.key == 0) {
            free_ = &slot;
            return nullptr;
        }
    }
}

void ResultMemo::keep(RememberedResult result) {
    if (!free_) return;
    if (taken_ == kSlots / 2) {
        for (Slot& slot : slots_) slot.key = 0;
        taken_ = 0;
        free_ = &slots_[(key_ * 0x9e3779b97f4a7c15u) >> 51];
    }
    free_->key = key_;
    free_->result = std::move(result);
    free_ = nullptr;
    ++taken_;
}
