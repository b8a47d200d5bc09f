/*
 * Turns a ranking family into fixed byte offsets in the global options record and returns typed
 * pointers straight into it, so a write through one changes the record at once. A board index goes
 * through RankFamilyOf first; its -1 must be stopped by the caller, because the other functions
 * use the family directly as a table index.
 */
#include "network/rank_saved.h"

#include "core/spine/game_records.h"

namespace {

// Byte offsets in the options record; score 0: none. The modes have four values, "char" and
// "ruzi" a table of `values[1]` values at `values[0]`.
struct SavedFamily {
  uint16_t name, score, done;
  uint16_t values[4];
};

// Rows follow the order of RankFamily. The kRankChar table holds 84 four-byte values from 4812, so
// it ends at 5148, exactly where the kRankRuzi table starts.
const SavedFamily kFamilies[kRankFamilies] = {
    {3444, 3404, 4804, {4724, 4728, 4764, 4768}}, {1948, 608, 3393, {3268, 3272, 3348, 3352}},
    {2204, 612, 3394, {3276, 3280, 3356, 3360}},  {3700, 3408, 4805, {4732, 4736, 4772, 4776}},
    {6156, 0, 6668, {4812, 84, 0, 0}},             {6412, 0, 6669, {5148, 252, 0, 0}},
};

constexpr uint16_t kMonthOffset = 6672;

uint8_t* options_at(uint32_t offset) { return reinterpret_cast<uint8_t*>(&GameOptions) + offset; }

}  // namespace

int32_t RankFamilyOf(int32_t board) {
  // Boards 0-3 and 4-7 share families: 2 and 6 both give 2, kRankTimeR.
  if (board >= 0 && board < 8) return board % 4;
  if (board >= 10 && board <= 18) return kRankChar;
  if (board >= 19 && board <= 44) return kRankRuzi;
  return -1;
}

char* RankSavedName(int32_t family) { return reinterpret_cast<char*>(options_at(kFamilies[family].name)); }

int32_t RankSavedScore(int32_t family) {
  if (kFamilies[family].score == 0) return 0;
  return *reinterpret_cast<int32_t*>(options_at(kFamilies[family].score));
}

void RankSetSavedScore(int32_t family, int32_t score) {
  if (kFamilies[family].score != 0) *reinterpret_cast<int32_t*>(options_at(kFamilies[family].score)) = score;
}

int32_t* RankSavedValue(int32_t family, int32_t i) {
  // Valid for families 0-3 only; in the last two rows values[1] is a table length, not an offset.
  return reinterpret_cast<int32_t*>(options_at(kFamilies[family].values[i]));
}

int32_t* RankSavedTable(int32_t family, int32_t* count) {
  *count = kFamilies[family].values[1];
  return reinterpret_cast<int32_t*>(options_at(kFamilies[family].values[0]));
}

uint8_t* RankSavedDone(int32_t family) { return options_at(kFamilies[family].done); }

uint32_t* RankSavedMonth(void) { return reinterpret_cast<uint32_t*>(options_at(kMonthOffset)); }
