#include "network/rank_saved.h"

#include "core/spine/game_records.h"

namespace {

struct SavedFamily {
  uint16_t name, score, done;  // byte offsets in the options record; score 0: none
};

const SavedFamily kFamilies[kRankFamilies] = {
    {3444, 3404, 4804}, {1948, 608, 3393}, {2204, 612, 3394}, {3700, 3408, 4805}, {6156, 0, 6668}, {6412, 0, 6669},
};

constexpr uint16_t kMonthOffset = 6672;

uint8_t* options_at(uint32_t offset) { return reinterpret_cast<uint8_t*>(&GameOptions) + offset; }

}  // namespace

int32_t RankFamilyOf(int32_t board) {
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

uint8_t* RankSavedDone(int32_t family) { return options_at(kFamilies[family].done); }

uint32_t* RankSavedMonth(void) { return reinterpret_cast<uint32_t*>(options_at(kMonthOffset)); }
