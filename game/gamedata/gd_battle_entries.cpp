/*
 * Fills the player entries and battle flags through small setters and derives two values from
 * them: the presence mask of a pair and the stage. Both derivations read what the setters stored,
 * so the fighters and the team flag have to be written first.
 */
#include "gamedata/gd_battle_entries.h"

#include "battle/attach/attach_loadouts.h"
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/base/game_rand.h"

namespace {

constexpr int32_t kBossCharacter = 79;
constexpr int32_t kBossStage = 55;
constexpr int32_t kArenaCharacter = 77;
constexpr int32_t kFirstArena = 51, kArenaEnd = 55;
constexpr int32_t kFirstStage = 1, kStageEnd = 30, kNoRandomStage = 17;

bool any_entry_is(int32_t character) {
  for (const PlayerEntry& e : GamePlayerEntries.entries) {
    if (e.character == character) return true;
  }
  return false;
}

}  // namespace

extern "C" {

PlayerEntry* GdEntry(int32_t i) { return &GamePlayerEntries.entries[i]; }

// Replaces the whole flag word: bits set earlier are lost unless they are passed again in
// `side_bits`.
void GdSetFighter(int32_t i, int32_t character, int32_t form, int32_t loadout, uint32_t side_bits) {
  PlayerEntry& e = *GdEntry(i);
  e.character = character;
  e.form = form;
  e.next_loadout = static_cast<int16_t>(loadout);
  e.player_flags = AttachGetLoadoutFlags(loadout) | side_bits;
}

void GdSetSides(int32_t s0, int32_t s1, int32_t s2, int32_t s3) {
  const int32_t sides[kPlayerEntries] = {s0, s1, s2, s3};
  for (int32_t i = 0; i < kPlayerEntries; ++i) GdEntry(i)->side = sides[i];
}

void GdSetControl(int32_t i, int32_t control) { GdEntry(i)->control = control; }

void GdSetPresence(uint32_t mask) { GameBattle.side_flags = (GameBattle.side_flags & ~kGdPresenceBits) | mask; }

void GdSetTeamBattle(int32_t on) {
  GameBattle.battle_flags = on != 0 ? GameBattle.battle_flags | kGdTeamBattle : GameBattle.battle_flags & ~kGdTeamBattle;
}

// With the second-slot flag on entry 1 alone the result is 0x1 | 0x8 = 0x9.
uint32_t GdPairPresence(void) {
  const uint32_t first = (GdEntry(0)->player_flags & kGdSecondSlot) != 0 ? 0x4u : 0x1u;
  const uint32_t second = (GdEntry(1)->player_flags & kGdSecondSlot) != 0 ? 0x8u : 0x2u;
  return first | second;
}

// The entries are searched whether or not the presence mask includes them, so a character left in
// an absent entry still influences the stage. Character 79 wins over the team flag.
int32_t GdDrawStage(void) {
  if (any_entry_is(kBossCharacter)) return kBossStage;
  if ((GameBattle.battle_flags & kGdTeamBattle) != 0 || any_entry_is(kArenaCharacter)) {
    return game_rand_range(kFirstArena, kArenaEnd);
  }
  int32_t stage;
  do {
    stage = game_rand_range(kFirstStage, kStageEnd);
  } while (stage == kNoRandomStage);
  return stage;
}

}
