// The end of a round and its winner: the clock, knock-outs, and in four-player battles the
// fighter with the most life left.
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/round_result.h"
#include "battle/round_fighters.h"
#include "network/adhoc_link.h"

namespace {

constexpr uint32_t kKnockedOut = 0x1000;
constexpr uint32_t kTwoSidesAlive = 0x3000;

uint32_t side_bit(int32_t side) { return static_cast<uint32_t>(kRoundSideWon) << (side & 3); }

// The life left in percent, truncated; 0 from the maximum damage on.
int32_t life_percent(const FighterObject& f) {
  if (f.max_life <= 0 || f.damage >= f.max_life) return 0;
  return static_cast<int32_t>(static_cast<float>(f.max_life - f.damage) / static_cast<float>(f.max_life) * 100.0f);
}

// The side with the most life in percent, summed per fighter; ties to the lower side.
uint32_t time_out_winner() {
  int32_t sums[kTeamLists] = {};
  round_fighters::for_each([&](const FighterObject& f) { sums[f.team & 3] += life_percent(f); });
  int32_t best = 0;
  for (int32_t s = 1; s < kTeamLists; ++s) {
    if (sums[s] > sums[best]) best = s;
  }
  return side_bit(best);
}

struct Field {
  uint32_t alive = 0;
  int32_t best_side = -1;
  bool consoles_out = true;  // every living fighter's player lies beyond the linked consoles
};

Field four_player_field() {
  Field field;
  float best = -1.0f;
  const int32_t consoles = AdhocGetPlayerCount();
  round_fighters::for_each([&](const FighterObject& f) {
    if ((f.state_flags & kKnockedOut) != 0) return;
    field.alive |= side_bit(f.team);
    const float ratio = BtlLifeRatio(&f);
    if (ratio > best) {
      best = ratio;
      field.best_side = f.team & 3;
    }
    if (f.player < consoles) field.consoles_out = false;
  });
  return field;
}

// The winner's bit (or the draw's) of a four-player field; 0 while the round goes on.
uint32_t four_player_outcome(const Field& field) {
  if (field.alive == 0) return kRoundDraw;
  if ((field.alive & (field.alive - 1)) == 0) return field.alive;
  if (field.best_side < 0) return 0;
  if (GameBattle.game_mode == kGameModeWireless) return field.consoles_out ? side_bit(field.best_side) : 0;
  const FighterObject* own = round_fighters::of_player(0);
  if (own != nullptr && (field.alive & side_bit(own->team)) == 0) return side_bit(field.best_side);
  return 0;
}

uint32_t two_player_outcome() {
  uint32_t alive = kTwoSidesAlive;
  round_fighters::for_each([&](const FighterObject& f) {
    if ((f.state_flags & kKnockedOut) != 0) alive &= ~side_bit(f.team);
  });
  if (alive == 0) return kRoundDraw;
  if ((alive & (alive - 1)) == 0) return alive;
  return 0;
}

// The untouched mark: no living fighter of the winning side (side 0 for a draw) took damage.
bool untouched(uint32_t outcome) {
  int32_t side = 0;
  for (int32_t s = 0; s < kTeamLists; ++s) {
    if ((outcome & side_bit(s)) != 0) side = s;
  }
  bool clean = true;
  round_fighters::for_each([&](const FighterObject& f) {
    if ((f.team & 3) == side && (f.state_flags & kKnockedOut) == 0 && f.damage != 0) clean = false;
  });
  return clean;
}

}  // namespace

extern "C" int32_t BtlCheckRoundEnd(void) {
  BattleState& b = GameBattle;
  if ((b.round_flags & kRoundTimeOut) != 0) {
    b.round_flags |= time_out_winner();
    return 1;
  }
  const bool four = (b.battle_flags & kBattleFlagFourPlayers) != 0;
  const uint32_t outcome = four ? four_player_outcome(four_player_field()) : two_player_outcome();
  if (outcome == 0) return 0;
  b.round_flags |= outcome;
  if (untouched(outcome)) b.round_flags |= kRoundUntouched;
  return 1;
}
