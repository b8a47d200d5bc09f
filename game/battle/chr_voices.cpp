/*
 * Picks an entry of the fighter's voice table from a random draw, its status bits or the battle
 * state, and plays it. The table is looked up again on every call, so a changed parameter set
 * takes effect at once. The set, hurt and round voices go through play(), while the call voice
 * files a request with a priority instead. A null fighter or a missing table gives 0.
 */
#include "battle/chr_voices.h"

#include "battle/battle_state.h"
#include "core/base/game_rand.h"
#include "fighters/chr_play_voice.h"
#include "sdk/string.h"
#include "sound/chr_voice.h"

namespace {

constexpr uint32_t kMuted = 0x2000, kNoRoundVoice = 0x60;  // +528
constexpr int32_t kVoiceTableWord = 24;                      // of the parameter set
constexpr int32_t kRoundEnd = 24, kLastRound = 25, kCallMiddle = 26, kCallEarly = 27, kCallLate = 28;
constexpr int32_t kCallPriority = 4;

// The voice table of the fighter's parameter set; null without a set or a table.
const int32_t* voice_table(const FighterObject* f) {
  if (f->param_set == 0) return nullptr;
  // The set holds the table's address as a 32-bit word; memcpy reads it from a byte pointer
  // without alignment or aliasing assumptions.
  uint32_t table;
  memcpy(&table, reinterpret_cast<const uint8_t*>(f->param_set) + kVoiceTableWord, 4);
  return reinterpret_cast<const int32_t*>(static_cast<uintptr_t>(table));
}

// Nothing is played for a fighter without a voice table.
int32_t play(const FighterObject* f, int32_t entry) {
  const int32_t* table = voice_table(f);
  return table != nullptr ? ChrPlayVoice(table[entry], f->player) : 0;
}

}  // namespace

extern "C" {

int32_t ChrPlayVoiceSet(FighterObject* f, int32_t group) {
  if (f == nullptr || (f->state_flags & kMuted) != 0) return 0;
  // Drawn before the group is checked, so an unknown group uses up a random number too.
  const int32_t i = game_rand_range(0, 2);
  switch (group) {
    case 0:
      return play(f, 18 + i);
    case 1:
      return play(f, 20 + i);
    case 2:
    case 3:
      return play(f, 22 + i);
    default:
      return 0;
  }
}

int32_t ChrPlayHurtVoice(FighterObject* f) {
  if (f == nullptr || (f->state_flags & kMuted) != 0) return 0;
  const int32_t i = game_rand_range(0, 3);
  // The three bits are matched as a whole: with two kinds set at once, such as 3, nothing plays.
  switch (f->status[kFighterStatus548] & 7) {
    case 4:
      return play(f, 15 + i);
    case 2:
      return play(f, 12 + i);
    case 1:
      return play(f, 9 + i);
    default:
      return 0;
  }
}

int32_t ChrPlayRoundVoice(FighterObject* f) {
  if (f == nullptr || (f->state_flags & kNoRoundVoice) != 0) return 0;
  const auto* hitter = reinterpret_cast<const FighterObject*>(f->hold_link);
  // With rounds_to_win 2, a hitter with 1 win gives 1 >= 1 and entry 25; with 0 wins, entry 24.
  // The 64-bit comparison keeps the subtraction from wrapping.
  const bool last_round = hitter != nullptr && static_cast<int64_t>(static_cast<uint32_t>(hitter->rounds_won)) >=
                                                   int64_t{GameBattle.rounds_to_win} - 1;
  return play(f, last_round ? kLastRound : kRoundEnd);
}

int32_t ChrPlayCallVoice(FighterObject* f) {
  if (f == nullptr) return 0;
  const int32_t frames = GameBattle.goals.frames;
  // 119 frames give entry 27, 120 give 26 and 600 give 28.
  const int32_t entry = frames < 120 ? kCallEarly : frames < 600 ? kCallMiddle : kCallLate;
  const int32_t* table = voice_table(f);
  return table != nullptr ? SndChrVoiceRequest(f, table[entry], 0, kCallPriority) : 0;
}

}  // extern "C"
