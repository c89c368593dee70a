// The cells of the point tables by their natural indices, and the block
// order of the data tail: for each gender and age the gendered tables, then
// for each age the tables without a gender, each in TableShape order.
#include <stdexcept>

#include "records.h"

namespace {

constexpr int blockCells() {
    int cells = 0;
    for (const TableShape& shape : kTableShapes) cells += shape.cells() * kAges * (shape.gendered ? 2 : 1);
    return cells;
}
static_assert(blockCells() == kTableCells, "the table shapes make up the data tail's block");

// The first cell of one table's row for a gender and age.
template <typename Tables>
auto* rowOf(Tables& t, TableId table, int gender, int age) {
    const int g = gender - 1, a = age - kFirstAge;
    switch (table) {
        case TableId::SitUps:
            return t.sitUps[g][a].data();
        case TableId::PushUps:
            return t.pushUps[g][a].data();
        case TableId::LongJump:
            return t.longJump[g][a].data();
        case TableId::PullUps:
            return t.pullUps[g][a].data();
        case TableId::ShuttleRun:
            return t.shuttleRun[g][a].data();
        case TableId::ModPushUps:
            return t.modPushUps[a].data();
        case TableId::ModPullUps:
            return t.modPullUps[a].data();
    }
    throw std::invalid_argument("no such table");
}

// Visits every cell in block order, with the shape of its table.
template <typename Tables, typename Visit>
void walkBlock(Tables& t, Visit visit) {
    auto visitRow = [&](const TableShape& shape, int gender, int age) {
        auto* row = rowOf(t, shape.table, gender, age);
        for (int i = 0; i < shape.cells(); ++i) visit(shape, row[i]);
    };
    for (int g = kGirl; g <= kBoy; ++g)
        for (int age = kFirstAge; age <= kLastAge; ++age)
            for (const TableShape& shape : kTableShapes)
                if (shape.gendered) visitRow(shape, g, age);
    for (int age = kFirstAge; age <= kLastAge; ++age)
        for (const TableShape& shape : kTableShapes)
            if (!shape.gendered) visitRow(shape, kGirl, age);
}

}  // namespace

int16_t& ScoreTables::cell(TableId table, int gender, int age, int measurement) {
    if (!tableShape(table).gendered) gender = kGirl;
    return rowOf(*this, table, gender, age)[tableShape(table).index(measurement)];
}

int16_t ScoreTables::cell(TableId table, int gender, int age, int measurement) const {
    if (!tableShape(table).gendered) gender = kGirl;
    return rowOf(*this, table, gender, age)[tableShape(table).index(measurement)];
}

std::vector<int16_t> tableBlock(const ScoreTables& tables) {
    std::vector<int16_t> block;
    block.reserve(kTableCells);
    walkBlock(tables, [&](const TableShape&, const int16_t& c) { block.push_back(c); });
    return block;
}

void setTableBlock(ScoreTables& tables, const std::vector<int16_t>& block) {
    if (block.size() != kTableCells) throw std::invalid_argument("a table block holds 18,180 cells");
    std::size_t i = 0;
    walkBlock(tables, [&](const TableShape&, int16_t& c) { c = block[i++]; });
}

const std::vector<TableId>& tableBlockTables() {
    static const std::vector<TableId> tables = [] {
        std::vector<TableId> ids;
        ids.reserve(kTableCells);
        const ScoreTables none;
        walkBlock(none, [&](const TableShape& shape, const int16_t&) { ids.push_back(shape.table); });
        return ids;
    }();
    return tables;
}
