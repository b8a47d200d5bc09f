// The ended round's score in the side records and the fighters' rounds, and the match's
// decision.
#include "battle/round_result.h"

#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/round_fighters.h"
#include "core/spine/game_records.h"
#include "network/adhoc_link.h"

namespace {

constexpr uint32_t kSpecialFinish = 0x800;
constexpr uint32_t kMatchKeptRoundFlags = 0x3FE007FF;
constexpr int32_t kSeveralPeers = 2;
constexpr uint32_t kCountCap = 99999;
constexpr int32_t kTimeOutRounds = 2;
enum : int32_t { kScoreRound = 0, kDecideMatch = 1, kAnyEnoughRounds = 2 };

// Both counts are compared as unsigned, so a rounds_to_win of -1 becomes the largest value, which
// ordinary counts do not reach.
bool enough_rounds(const FighterObject& f) {
  return static_cast<uint32_t>(f.rounds_won) >= static_cast<uint32_t>(GameBattle.rounds_to_win);
}

// The single winning side of the round flags; -1 for none or several.
int32_t single_winner(uint32_t flags) {
  // The winner bits move down to bits 0 to 3; clearing the lowest set one leaves something only
  // when several sides won. Flags of 0x4000 give bits 4 and side 2, while 0x5000 gives 5 and the
  // answer -1.
  const uint32_t bits = (flags & kRoundWinnerBits) >> 12;
  if (bits == 0 || (bits & (bits - 1)) != 0) return -1;
  int32_t side = 0;
  while ((bits >> side) != 1) ++side;
  return side;
}

void count_wireless_battle(int32_t winner) {
  uint32_t& total = GameOptions.wireless_battles;
  if (total < kCountCap) ++total;
  if (winner == AdhocGetOwnIndex()) {
    GameAddBattleCount();
    GameAddNetCount();
  }
}

// Only the records of sides 0 and 1 are side records; the bytes of 2 and 3 belong to others.
void score_side_records(int32_t s, uint32_t flags) {
  BattleState& b = GameBattle;
  // Both clocks grow whichever side won, so this comes before the return for sides 2 and 3.
  for (int32_t side = 0; side < 2; ++side) b.side_results[side].round_ticks_total += b.round_ticks;
  if ((flags & kRoundUntouched) != 0 && s < 2) {
    const bool both = AdhocGetLinkKind() == kSeveralPeers;
    // Both tallies sit in record 0, indexed by the winning side; with link kind 2 one win raises
    // both.
    if (s == 0 || both) ++b.side_results[0].untouched_wins[0];
    if (s == 1 || both) ++b.side_results[0].untouched_wins[1];
  }
  if (s >= 2) return;
  SideResult& won = b.side_results[s];
  const FighterObject* f = round_fighters::of_player(s);
  if (f != nullptr) won.life_percent_sum += static_cast<int32_t>(BtlLifeRatio(f) * 100.0f);
  // A win on time without the special finish raises neither of these counters, only rounds_won.
  if ((flags & kSpecialFinish) != 0) {
    ++won.special_wins;
  } else if ((flags & kRoundTimeOut) == 0) {
    ++won.wins_in_time;
  }
  ++won.rounds_won;
}

// A draw scores no round.
void score_round() {
  BattleState& b = GameBattle;
  const uint32_t flags = b.round_flags;
  const int32_t s = single_winner(flags);
  if (s < 0) return;
  score_side_records(s, flags);
  if (b.game_mode == kGameModeWireless) {
    count_wireless_battle(s);
  } else if (s == 0) {
    GameAddBattleCount();
  }
  const bool time_out_pair = (flags & kRoundTimeOut) != 0 && (b.battle_flags & kBattleFlagFourPlayers) == 0;
  round_fighters::for_each([&](FighterObject& f) {
    // Team 4 would pass the masked test as side 0, so the range is checked as well.
    if ((f.team & 3) != s || f.team < 0 || f.team > 3) return;
    // Outside four-player battles a win on time sets the count to 2 instead of adding 1.
    f.rounds_won = time_out_pair ? kTimeOutRounds : f.rounds_won + 1;
  });
}

// Reads the counts that score_round raises, so scoring has to come first; while no side has
// enough, the round flags stay as they are.
int32_t decide_match() {
  BattleState& b = GameBattle;
  uint32_t sides = 0;
  round_fighters::for_each([&](const FighterObject& f) {
    if (enough_rounds(f)) sides |= static_cast<uint32_t>(kRoundSideWon) << (f.team & 3);
  });
  if (sides == 0) {
    ++b.word_64;
    return 0;
  }
  const uint32_t time_out = b.round_flags & kRoundTimeOut;
  // The mask drops bits 11 to 20, the time-out bit among them, which is why that bit was read
  // first. Sides 0 and 2 together give 0x5000, more than one bit, so the draw is written in place
  // of the sides.
  b.round_flags &= kMatchKeptRoundFlags;
  b.round_flags |= (sides & (sides - 1)) != 0 ? static_cast<uint32_t>(kRoundDraw) : sides | time_out;
  return 1;
}

}  // namespace

extern "C" int32_t BtlRoundResult(int32_t k) {
  switch (k) {
    case kScoreRound:
      score_round();
      return 0;
    case kDecideMatch:
      return decide_match();
    case kAnyEnoughRounds: {
      bool any = false;
      round_fighters::for_each([&](const FighterObject& f) { any = any || enough_rounds(f); });
      return any ? 1 : 0;
    }
    default:
      return 0;
  }
}
