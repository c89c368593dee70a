// One cell of each point table by its natural indices, as the tests set and
// read them; the program itself goes through ScoreTables::cell. Each gives
// the cell itself for tables a test may change, its value for const ones.
#pragma once

#include <cstdint>

#include "records.h"

template <class Tables>
decltype(auto) sitUpsCell(Tables& t, int g, int age, int reps) {
    return t.cell(TableId::SitUps, g, age, reps);
}
template <class Tables>
decltype(auto) pushUpsCell(Tables& t, int g, int age, int reps) {
    return t.cell(TableId::PushUps, g, age, reps);
}
template <class Tables>
decltype(auto) longJumpCell(Tables& t, int g, int age, int feet, int inches) {
    return t.cell(TableId::LongJump, g, age, feet * kInchesPerFoot + inches);
}
template <class Tables>
decltype(auto) pullUpsCell(Tables& t, int g, int age, int reps) {
    return t.cell(TableId::PullUps, g, age, reps);
}
template <class Tables>
decltype(auto) shuttleRunCell(Tables& t, int g, int age, int minutes, int seconds) {
    return t.cell(TableId::ShuttleRun, g, age, minutes * kSecondsPerMinute + seconds);
}
template <class Tables>
decltype(auto) modPushUpsCell(Tables& t, int age, int reps) {
    return t.cell(TableId::ModPushUps, kGirl, age, reps);
}
template <class Tables>
decltype(auto) modPullUpsCell(Tables& t, int age, int reps) {
    return t.cell(TableId::ModPullUps, kGirl, age, reps);
}
