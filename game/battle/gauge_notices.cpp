/*
 * Announces a fighter's gauge rising across 1.5 or 3.0 with an effect and, while the round is
 * acting, a sound. The check compares the gauge with its earlier value, then uses the player's
 * threshold and armed flag in GameGaugeNotices so that small wobbles at the top level do not
 * repeat the notice. Clearing a player resets both.
 */
#include "battle/gauge_notices.h"

#include "battle/battle_state.h"
#include "core/base/pin.h"
#include "effects/hits/eft_hit_effect.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "sound/sound_manager.h"

GAME_PIN(GAUGE_NOTICES) GaugeNotices GameGaugeNotices;

namespace {

constexpr float kHalfLevel = 1.5f, kFullLevel = 3.0f, kBand = 0.02f;
constexpr int32_t kHalfSound = 0x103A, kFullSound = 0x103B, kNoticeEffect = 18;
constexpr uint32_t kRoundActing = 0x1, kRoundNoNotice = 0x4;  // RoundFlags
constexpr uint32_t kBoostTimedState = 0x800;

bool any_player(int32_t which, uint32_t bits) {
  for (int32_t p = 0; p < 4; ++p) {
    const FighterObject* f = ChrGetByPlayer(p);
    if (f != nullptr && (f->status[which] & bits) != 0) return true;
  }
  return false;
}

}  // namespace

extern "C" {

int32_t ChrGaugeRuleHolds(const FighterObject* f) {
  switch (f->character) {
    case 10:
      return any_player(kFighterStatus564, 0x200) ? 1 : 0;
    case 11:
    case 73:
    case 81:
      return (f->status[kFighterStatus560] & 0x20000000) != 0 ? 1 : 0;
    case 23:
    case 25:
      return f->counter_1272 != 0 ? 1 : 0;
    default:
      return 0;
  }
}

void GaugeNoticeClear(int32_t player) {
  if (player < 0 || player >= 4) return;
  GameGaugeNotices.armed[player] = 0;
  GameGaugeNotices.threshold[player] = 0.0f;
}

void GaugeNoticeCheck(FighterObject* f, float before) {
  const int32_t p = f->player;
  if (p < 0 || p >= 4) return;
  const float gauge = f->gauge, threshold = GameGaugeNotices.threshold[p];
  // Comes before the status and round tests, so the flag re-arms even while notices are held back.
  // With threshold 3.0, a dip to 2.99 leaves it unarmed and a dip to 2.9 arms it.
  if (!(gauge > threshold - kBand && gauge < threshold + kBand)) GameGaugeNotices.armed[p] = 1;
  if (any_player(kFighterStatus532, 0x3000000)) return;
  const bool short_gauge = f->gauge_max < kFullLevel;
  // The exact comparison holds because the same constant was stored. After a clear the threshold
  // is 0, so an unarmed flag does not block the first notice.
  if (threshold - (short_gauge ? kHalfLevel : kFullLevel) == 0.0f && GameGaugeNotices.armed[p] == 0) return;
  const uint32_t round = GameBattle.round_flags;
  const bool shown = short_gauge || ChrGaugeRuleHolds(f) != 0 ||
                     ((round & kRoundActing) != 0 && (round & kRoundNoNotice) == 0 &&
                      ChrTestTimedState(f, kBoostTimedState, kChrAllTimedStates) == 0);
  if (!shown) return;
  int32_t sound;
  // A jump from 1.0 to 3.0 stops here and gives the half sound only.
  if (before < kHalfLevel && gauge >= kHalfLevel) {
    sound = kHalfSound;
  } else if (before >= kHalfLevel && before < kFullLevel && gauge >= kFullLevel) {
    sound = kFullSound;
  } else {
    return;
  }
  GameGaugeNotices.armed[p] = 0;
  GameGaugeNotices.threshold[p] = short_gauge ? kHalfLevel : kFullLevel;
  // Short gauges and character rules get here outside the acting round too, where only the effect
  // appears.
  if ((round & kRoundActing) != 0) SndPlay(sound);
  EftSpawnHitEffect(f, nullptr, nullptr, nullptr, nullptr, kNoticeEffect, -1, nullptr);
}

}  // extern "C"
