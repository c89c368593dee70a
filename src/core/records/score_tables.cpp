// The block order of the score tables in the data tail: for each gender and
// age the five gendered tables, then for each age the two modified tables.
#include <stdexcept>

#include "records.h"

namespace {

// Visits every cell in block order.
template <typename Tables, typename Visit>
void walkBlock(Tables& t, Visit visit) {
    for (int g = 0; g < 2; ++g) {
        for (int a = 0; a < kAges; ++a) {
            for (auto& c : t.sitUps[g][a]) visit(c);
            for (auto& c : t.pushUps[g][a]) visit(c);
            for (auto& c : t.longJump[g][a]) visit(c);
            for (auto& c : t.pullUps[g][a]) visit(c);
            for (auto& c : t.shuttleRun[g][a]) visit(c);
        }
    }
    for (int a = 0; a < kAges; ++a) {
        for (auto& c : t.modPushUps[a]) visit(c);
        for (auto& c : t.modPullUps[a]) visit(c);
    }
}

}  // namespace

std::vector<int16_t> tableBlock(const ScoreTables& tables) {
    std::vector<int16_t> block;
    block.reserve(kTableCells);
    walkBlock(tables, [&](const int16_t& c) { block.push_back(c); });
    return block;
}

void setTableBlock(ScoreTables& tables, const std::vector<int16_t>& block) {
    if (block.size() != kTableCells) throw std::invalid_argument("a table block holds 18,180 cells");
    std::size_t i = 0;
    walkBlock(tables, [&](int16_t& c) { c = block[i++]; });
}
