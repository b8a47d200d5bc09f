/*
 * Holds the fixed answers to hit kinds and finds them by linear search, in one table for plain
 * kinds and another for special hits by character and column. A kind, character or column without
 * an entry gives null, which the caller takes as nothing to raise. The pointers returned lead into
 * constant tables, so they stay valid and nobody frees them.
 */
#include "effects/hits/eft_hit_tables.h"

namespace eft_hits {
namespace {

constexpr int8_t L = kLevel;
constexpr uint8_t kAll = 0xF;
constexpr uint8_t kStrike = kSignal;
// Guard rows send no hit signal; they report the other fighter's state in I4 and I5 instead.
constexpr uint8_t kGuard = kOtherWord | kSparkRule;
constexpr uint8_t kLine = kSignal | kLineWord;

// Row 16 raises event 46 with I2 = 1 and leaves I0, I1 and I3 alone, so zeros outside the mask are
// mere filling. Kinds have to be unique, as the search stops at the first match.
constexpr HitKindRow kKinds[] = {
    {1, 0, kAll, {10, L, 0, 0}, kStrike},
    {2, 1, kAll, {10, L, 0, 0}, kStrike | kSwing},
    {3, 2, kAll, {10, L, 0, 0}, kStrike},
    {4, 3, kAll, {10, L, 0, 0}, kGuard},
    {5, 4, kAll, {10, L, 0, 0}, kGuard},
    {6, 4, kAll, {10, L, 0, 0}, kGuard},
    {7, 34, kAll, {10, L, 0, 0}, kStrike},
    {8, 0, kAll, {10, L, 1, 0}, kStrike},
    {9, 1, kAll, {10, L, 1, 0}, kStrike},
    {10, 2, kAll, {10, L, 1, 0}, kStrike},
    {11, 3, kAll, {10, L, 1, 0}, 0},
    {12, 4, kAll, {10, L, 1, 0}, 0},
    {13, 4, kAll, {10, L, 1, 0}, 0},
    {15, 46, 0x4, {0, 0, 0, 0}, 0},
    {16, 46, 0x4, {0, 0, 1, 0}, 0},
    {17, 46, 0x4, {0, 0, 2, 0}, 0},
    {18, 33, 0x1, {0, 0, 0, 0}, 0},
    {19, 33, 0x1, {0, 0, 0, 0}, 0},
    {20, 0, kAll, {10, 0, 0, 0}, kStrike},
    {21, 1, kAll, {10, 0, 0, 0}, kStrike},
    {22, 0, kAll, {10, 2, 0, 0}, kStrike},
    {23, 1, kAll, {10, 2, 0, 0}, kStrike},
    {24, 0, kAll, {10, 0, 1, 0}, kStrike},
    {25, 1, kAll, {10, 0, 1, 0}, kStrike},
    {26, 0, kAll, {10, 2, 1, 0}, kStrike},
    {27, 1, kAll, {10, 2, 1, 0}, kStrike},
    {29, 33, 0x1, {1, 0, 0, 0}, 0},
    {30, -1, 0x1, {2, 0, 0, 0}, kHitNode},
    {31, 33, 0x1, {3, 0, 0, 0}, 0},
    {32, 49, 0x1, {0, 0, 0, 0}, 0},
    {40, 25, kAll, {10, L, 0, 0}, kLine},
    {41, 25, kAll, {10, L, 1, 0}, kLine},
    {42, 25, kAll, {10, 0, 0, 0}, kLine},
    {43, 25, kAll, {10, 2, 0, 0}, kLine},
    {44, 25, kAll, {10, 0, 1, 0}, kLine},
    {45, 25, kAll, {10, 2, 1, 0}, kLine},
    {46, 4, kAll, {10, L, 0, 0}, kOtherWord | kSparkShown},
    {47, 27, kAll, {10, L, 0, 0}, kOtherWord},
    {50, 25, kAll, {10, 2, 1, 0}, kStrike},
    {51, 26, kAll, {10, 2, 1, 0}, kStrike},
    {52, 24, kAll, {10, L, 1, 0}, kStrike},
};

constexpr SpecialCell E(int8_t a, int8_t b = -1) { return SpecialCell{a, b}; }

// Cells start at column 0, and those left out default to -1. Character 7 sends 6 and then 10 for
// column 0, 10 alone for column 1 and nothing from column 2 on. Event 0 is a real event, as in
// column 3 of character 10, so only a negative value means empty.
constexpr SpecialRow kSpecials[] = {
    {1, {E(1)}},
    {2, {E(15), E(15), E(15), E(15), E(15), E(15), E(15), E(15)}},
    {3, {E(3), E(3)}},
    {5, {E(12), E(13), E(3)}},
    {6, {E(6)}},
    {7, {E(6, 10), E(10)}},
    {8, {E(6), E(7)}},
    {9, {E(3, 1)}},
    {10, {E(10), E(11), E(14), E(0)}},
    {14, {E(3), E(11)}},
    {15, {E(10), E(10)}},
    {16, {E(9, 1)}},
    {17, {E(8), E(8), E(8), E(8)}},
    {20, {E(5), E(6)}},
    {25, {E(0), E(6)}},
    {26, {E(5), E(12)}},
    {27, {E(11), E(12), E(14), E(15)}},
    {28, {E(15), E(15), E(15), E(15)}},
    {29, {E(12), E(1)}},
    {31, {E(8), E(8)}},
    {32, {E(5), E(5), E(5), E(6), E(6), E(6)}},
    {38, {E(15), E(16)}},
    {40, {E(11), E(12)}},
    {42, {E(5)}},
    {45, {E(7), E(4)}},
    {46, {E(5), E(5)}},
    {47, {E(5, 25)}},
    {51, {E(4), E(4)}},
    {52, {E(9), E(2), E(9)}},
    {53, {E(4), E(4)}},
    {60, {E(1), E(5), E(7), E(8), E(9)}},
    {62, {E(10), E(11), E(12), E(13)}},
    {65, {E(6), E(15), E(16), E(17), E(18), E(19), E(20), E(21)}},
    {66, {E(2)}},
    {68, {E(19), E(20), E(21)}},
    {69, {E(8), E(11)}},
    {70, {E(9), E(11)}},
    {71, {E(5), E(6)}},
    {72, {E(10), E(11), E(12)}},
    {74, {E(15, 17), E(4)}},
    {75, {E(1), E(2)}},
    {76, {E(9), E(10), E(12)}},
    {78, {E(2)}},
    {79, {E(2), E(2), E(2), E(4), E(4), E(4), E(4)}},
    {80, {E(11), E(12), E(15), E(15), E(11)}},
    {81, {E(10), E(11), E(12), E(13), E(14), E(15), E(16), E(17), E(18)}},
    {83, {E(4), E(4)}},
    {84, {E(12), E(13), E(15)}},
    {87, {E(1), E(2)}},
};
// Stops the build when a row is lost or added by accident; change the number together with the
// table.
static_assert(sizeof kSpecials / sizeof kSpecials[0] == 49, "one row per character with special hits");

}  // namespace

const HitKindRow* HitKindFind(int32_t kind) {
  for (const HitKindRow& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

const SpecialCell* SpecialHitFind(int32_t character, int32_t column) {
  // The column is the hit kind less 1000 and can be as high as 997, so this check keeps the read
  // inside the nine cells.
  if (column < 0 || column >= kSpecialColumns) return nullptr;
  for (const SpecialRow& row : kSpecials) {
    if (row.character != character) continue;
    const SpecialCell& cell = row.cells[column];
    // Only the first event decides whether a cell is empty, so a single event has to be stored as
    // the first.
    return cell.first >= 0 ? &cell : nullptr;
  }
  return nullptr;
}

}  // namespace eft_hits
