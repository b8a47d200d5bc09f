/*
 * Answers which action and entry a character takes with a given partner, from two constant tables
 * and no other state. A matching row decides first; only without one does the character's own
 * default count, so character 1 with partner 2, which has no row, gets 192 and -192.
 */
#include "pair_actions_model.h"

#include <algorithm>
#include <array>

namespace battle_test {

int32_t default_pair_action(int32_t c) {
  static constexpr std::array<int32_t, 23> k193 = {2,  3,  4,  5,  8,  10, 13, 14, 17, 19, 23, 26,
                                                   27, 28, 31, 35, 40, 42, 53, 62, 73, 75, 84};
  if (c == 25) return 194;
  return std::find(k193.begin(), k193.end(), c) != k193.end() ? 193 : 192;
}

PairAnswer pair_answer(int32_t c, int32_t p) {
  struct Row {
    int32_t a, b;
    bool both;
    PairAnswer answer;
  };
  // Rows with both set to false depend on the order: 35 with partner 23 gives 197 and 196, while
  // 23 with partner 35 has a row of its own giving 198 and 197.
  static constexpr Row kRows[] = {
      {1, 44, true, {197, 196}},  {4, 45, true, {197, 196}},  {6, 60, true, {197, 196}},
      {8, 10, true, {197, 196}},  {12, 15, true, {197, 196}}, {13, 30, true, {197, 196}},
      {14, 68, true, {197, 196}}, {20, 41, true, {197, 196}}, {25, 28, true, {197, 196}},
      {27, 31, true, {197, 196}}, {29, 32, true, {197, 196}}, {33, 42, true, {197, 196}},
      {36, 37, true, {197, 196}}, {46, 55, true, {197, 196}}, {52, 53, true, {197, 196}},
      {54, 57, true, {197, 196}}, {56, 58, true, {197, 196}}, {35, 23, false, {197, 196}},
      {59, 23, false, {197, 196}}, {23, 35, false, {198, 197}}, {23, 59, false, {200, 199}},
      {10, 81, true, {199, 198}}, {76, 84, true, {199, 198}}, {38, 73, true, {196, 195}},
      {40, 72, true, {195, 194}}, {61, 65, true, {195, 194}},
  };
  for (const Row& r : kRows) {
    if ((r.a == c && r.b == p) || (r.both && r.b == c && r.a == p)) return r.answer;
  }
  const int32_t d = default_pair_action(c);
  return {d, -d};
}

}  // namespace battle_test
