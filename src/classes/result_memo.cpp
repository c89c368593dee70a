// Results remembered by their event, the pupil's gender and age, and text,
// packed into one number: a slot is found by a few comparisons.
#include "result_memo.h"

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
