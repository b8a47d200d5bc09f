/*
 * Sets how strong computer fighters are and gives fighters the handicaps of a mode 3 challenge.
 * CpuHandicapSet changes the controller or strength of one player, or of the listed objects when
 * the player is negative. Mode3Handicaps reads the challenge and its level from the save progress,
 * picks the players and gives each a status slot, a timed state or both. CpuStrengthFactorsInit
 * has to run before strengths are scaled by difficulty, since that step multiplies by the table it
 * fills.
 */
#include "battle/battle_handicaps.h"

#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/base/pin.h"
#include "core/spine/game_records.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/cpu/cpu_state.h"
#include "gamedata/gd_data.h"
#include "network/save_record.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

GAME_PIN(STRENGTH_FACTORS) float CpuStrengthFactors[kStrengthOptions];

namespace {

constexpr int32_t kStrengthTop = 255;
constexpr int32_t kRuleMode = 3, kHandicapSlotKind = 20;
constexpr int32_t kChallengeWord = 8, kLevelWord = 6;  // save progress words
constexpr uint32_t kSlotKept = 0x200;
constexpr int32_t kSelf = -4, kNeverEnds = -100;

int32_t& strength_of(const FighterObject& f) { return GamePlayerEntries.entries[f.player & 3].cpu_strength; }

void apply(int32_t kind, FighterObject& f, int32_t value) {
  // Handled before the player range check, because the controller and style live on the fighter
  // itself and not in a player entry.
  if (kind == 0) {
    f.controller = value;
    if (CpuAiState* state = CpuStateOf(&f)) state->style = static_cast<int16_t>(value);
    return;
  }
  if (f.player < 0 || f.player > 3) return;
  int32_t& strength = strength_of(f);
  switch (kind) {
    case 1: {
      const uint32_t option = GameOptions.difficulty;
      // The product is cut to a whole number and not capped: 101 at a factor of 1.25 becomes 126.
      // An option outside the table leaves the strength as it was.
      if (option < kStrengthOptions) strength = static_cast<int32_t>(static_cast<float>(value) * CpuStrengthFactors[option]);
      return;
    }
    case 2:
      strength = value;
      return;
    case 3:
      // Only the top is limited: 200 + 100 gives 255, while a negative value can take the strength
      // below 0.
      strength = strength + value > kStrengthTop ? kStrengthTop : strength + value;
      return;
    default:
      return;
  }
}

// The players a challenge handicaps: bit p for player p.
uint32_t handicapped_players(int32_t challenge) {
  const bool four = (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0;
  if (challenge == 3) return 0xF;
  // With four players the mask is player 0 alone, otherwise players 0 and 2; from challenge 5 on
  // it is the remaining players, 1 to 3 or 1 and 3.
  if (challenge <= 4) return four ? 0x1 : 0x5;
  return four ? 0xE : 0xA;
}

void set_words(uint32_t* words, int32_t first, const float* values, int32_t n) {
  // Copies the float's bits, since an assignment would convert the number: 1.5 must be stored as
  // 0x3FC00000, not as 1.
  for (int32_t i = 0; i < n; ++i) memcpy(&words[first + i], &values[i], sizeof(float));
}

void timed_state(FighterObject* f, uint32_t extra) {
  // The current flags are passed along with the new ones, so the call names the states the fighter
  // already has.
  ChrApplyTimedState(f, kSelf, ChrGetTimedStateFlags(f, 4) | extra, kNeverEnds, 0);
}

void apply_challenge(FighterObject* f, int32_t c, int32_t level) {
  if (f == nullptr) return;
  // The slot is taken even for challenges that work only through a timed state; without a free one
  // the handicap is dropped entirely.
  FighterStatusSlot* slot = ChrStatusAdd(f, kHandicapSlotKind, 0, 0);
  if (slot == nullptr) return;
  slot->flags |= kSlotKept;
  slot->timer = -1;
  // The slot is addressed as 32-bit words from its start, so word 17 is byte 68; a change to the
  // slot's layout moves what these indexes hit.
  auto* words = reinterpret_cast<uint32_t*>(slot);
  // Clamped because it indexes three-entry tables: a saved level of 5 counts as 2. Only challenges
  // 4 and 6 pick by level; the other tables are written whole.
  const int32_t l = level < 0 ? 0 : (level > 2 ? 2 : level);
  static constexpr float kSlow[3] = {0.00015f, 0.00025f, 0.00035f}, kFast[3] = {0.0002f, 0.0005f, 0.0008f};
  static constexpr float kPush[3] = {-1.5f, -2.0f, -2.5f}, kPull[3] = {1.5f, 2.0f, 2.5f};
  static constexpr float kBoost[4] = {1.2f, 1.3f, 1.5f, 1.2f}, kDouble[3] = {2.0f, 3.0f, 4.0f};
  switch (c) {
    case 0: timed_state(f, 0x8000); return;
    case 1: set_words(words, 17, kSlow, 3); return;
    case 2:
      words[9] = 0;
      timed_state(f, 0x128000);
      return;
    case 3:
    case 10: timed_state(f, 0x80000000u); return;
    case 4: set_words(words, 6, &kPush[l], 1); return;
    case 5: set_words(words, 17, kFast, 3); return;
    case 6:
      set_words(words, 17, &kBoost[0], 1);
      // Two words with separate sources: at level 1, word 17 gets 1.2 and word 6 gets 2.0.
      set_words(words, 6, &kPull[l], 1);
      return;
    case 7: set_words(words, 17, kBoost, 4); return;
    case 8:
      words[13] = 5;
      words[14] = 8;
      words[15] = 12;
      return;
    case 9: set_words(words, 17, kDouble, 3); return;
    default: return;
  }
}

}  // namespace

extern "C" {

void CpuStrengthFactorsInit(void) {
  // The copy takes its size from the destination, so a source of another length must fail the
  // build.
  static_assert(sizeof CpuStrengthFactors == sizeof kGdStrengthFactors);
  memcpy(CpuStrengthFactors, kGdStrengthFactors, sizeof CpuStrengthFactors);
}

void CpuHandicapSet(int32_t kind, int32_t player, int32_t value) {
  if (player >= 0) {
    if (FighterObject* f = ChrGetByPlayer(player)) apply(kind, *f, value);
    return;
  }
  // Every list is walked up to an empty node, or up to and including an object without a
  // computer state (the companions after a human fighter are left).
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (const TeamListNode* node = ChrTeamFirstNode(team); node != nullptr && node->object != nullptr;
         node = node->next) {
      apply(kind, *node->object, value);
      // Tested after apply, so the object that ends the walk has already been changed.
      if (node->object->cpu_state == 0) break;
    }
  }
}

void Mode3Handicaps(void) {
  if (GameBattle.game_mode != kRuleMode) return;
  const int32_t c = GameSave.progress[kChallengeWord];
  // Keeps a saved value outside the known challenges from reaching handicapped_players, which
  // would give a mask for it all the same.
  if (c < 0 || c > 10) return;
  const uint32_t players = handicapped_players(c);
  for (int32_t p = 0; p < 4; ++p) {
    if ((players & (1u << p)) != 0) apply_challenge(ChrGetByPlayer(p), c, GameSave.progress[kLevelWord]);
  }
}

}  // extern "C"
