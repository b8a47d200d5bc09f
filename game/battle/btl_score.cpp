#include "battle/btl_score.h"

#include "battle/battle_state.h"

namespace {

constexpr int32_t kScoreMode = 4;
constexpr uint32_t kScoresHeld = 0x400000;
constexpr int64_t kScoreTop = 9999999;

}  // namespace

extern "C" void BtlAddScore(const FighterObject* fighter, int32_t points, int32_t force, int32_t) {
  if (fighter == nullptr || GameBattle.game_mode != kScoreMode || (GameBattle.battle_flags & kScoresHeld) != 0) return;
  if (force == 0 && (fighter->status[kFighterStatus556] & 0x10) != 0) return;
  if (fighter->team < 0 || fighter->team >= kScoreRecords) return;
  int32_t& score = GameBattle.scores[fighter->team].score;
  const int64_t sum = int64_t{score} + points;
  score = static_cast<int32_t>(sum < 0 ? 0 : sum > kScoreTop ? kScoreTop : sum);
}
