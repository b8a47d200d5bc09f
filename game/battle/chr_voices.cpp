#include "battle/chr_voices.h"

#include "battle/battle_state.h"
#include "core/base/game_rand.h"
#include "fighters/chr_play_voice.h"

namespace {

constexpr int32_t kVoiceTableWord = 24 / 4;
constexpr int32_t kHurtHeavy = 15, kHurtMiddle = 12, kHurtLight = 9, kKnockOut = 24, kLastRound = 25;
constexpr uint32_t kKnockOutSeen = 0x2000;

void play_entry(const FighterObject* f, int32_t entry) {
  if (f->param_set == 0) return;
  const uint32_t table = reinterpret_cast<const uint32_t*>(f->param_set)[kVoiceTableWord];
  if (table == 0) return;
  ChrPlayVoice(reinterpret_cast<const int32_t*>(table)[entry], f->player);
}

}  // namespace

extern "C" {

void ChrPlayHurtVoice(FighterObject* f) {
  if (f == nullptr || (f->state_flags & kKnockOutSeen) != 0) return;
  const int32_t i = game_rand_range(0, 3);
  switch (f->status[kFighterStatus548] & 7) {
    case 4: play_entry(f, kHurtHeavy + i); break;
    case 2: play_entry(f, kHurtMiddle + i); break;
    case 1: play_entry(f, kHurtLight + i); break;
    default: break;
  }
}

void ChrPlayRoundVoice(FighterObject* f) {
  if (f == nullptr || (f->state_flags & (kFighterSharesOwnerVitals | kFighterSetupAlternative)) != 0) return;
  const FighterObject* hitter = reinterpret_cast<const FighterObject*>(f->hold_link);
  const bool last_round = hitter != nullptr &&
                          static_cast<uint32_t>(hitter->rounds_won) >= static_cast<uint32_t>(GameBattle.rounds_to_win - 1);
  play_entry(f, last_round ? kLastRound : kKnockOut);
}

}  // extern "C"
