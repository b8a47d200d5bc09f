/*
 * Sets up the next battle of a run: the counter selects a row or an opponent, whose ids become
 * computer-controlled entries beside the player's entry 0. Sides, team flag and presence follow,
 * and the stage is drawn last because the draw depends on the characters and the team flag.
 */
#include "gamedata/gd_fill_battles.h"

#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/base/game_rand.h"
#include "fighters/chr_buddy.h"
#include "gamedata/gd_battle_entries.h"
#include "gamedata/gd_chars.h"
#include "gamedata/gd_mode_tables.h"
#include "gamedata/gd_run_lists.h"
#include "gamedata/gd_tables.h"

namespace {

constexpr int32_t kEarlyBattles = 1000;

// A random loadout: sets 1-4 early in the run, 6-232 after.
int32_t random_loadout() {
  return GameBattle.battle_counter < kEarlyBattles ? game_rand_range(1, 5) : game_rand_range(6, 233);
}

// A random form below the character's class.
int32_t random_form(int32_t character) {
  // The draw covers -1 to class - 1 and -1 becomes 0, so form 0 owns two of the values: class 3
  // draws -1, 0, 1 or 2.
  const int32_t form = game_rand_range(-1, GdCharClass(character));
  return form < 0 ? 0 : form;
}

void fill_team(const int32_t* ids, uint32_t kind) {
  for (int32_t k = 0; k < kRunRowIds; ++k) GdSetFighter(1 + k, ids[k], 0, random_loadout(), kind);
  GdSetTeamBattle(1);
  // Four different sides, unlike the three against one of GdFillTrioBattle.
  GdSetSides(0, 1, 2, 3);
  for (int32_t i = 1; i < 4; ++i) GdSetControl(i, kGdControlCpu);
  GdSetPresence(kGdPresenceBits);
}

void fill_pair(const int32_t* ids, uint32_t kind) {
  const int32_t form = random_form(ids[0]);
  const int32_t loadout = random_loadout();
  GdSetFighter(1, ids[0], form, loadout, kind);
  if ((kind & kGdSecondSlot) != 0) {
    // Drawn in its own statement because C++ does not fix the order in which arguments are
    // evaluated, and two draws in one call could swap.
    const int32_t own_form = random_form(ids[1]);
    GdSetFighter(3, ids[1], own_form, random_loadout(), kind);
  } else {
    // The partner shares the loadout, and the form if its class allows it: form 2 with a partner
    // of class 2 falls back to 0.
    GdSetFighter(3, ids[1], form < GdCharClass(ids[1]) ? form : 0, loadout, kind);
  }
  GdSetTeamBattle(0);
  GdSetSides(0, 1, 0, 1);
  GdSetControl(1, kGdControlCpu);
  GdSetControl(3, kGdControlCpu);
  // Reads the flags that GdSetFighter stored for entry 1 above, so it cannot move before those
  // calls.
  GdSetPresence(GdPairPresence());
}

}  // namespace

extern "C" {

void GdFillListBattle(int32_t) {
  // The rows repeat: counter 23 uses row 3.
  const int32_t slot = GameBattle.battle_counter % kGdRandomRows;
  const uint32_t kind = GdRunLists.kinds[slot];
  GdSetControl(0, kGdControlPlayer);
  if (kind == kGdTeamBattle) {
    fill_team(GdRunLists.rows[slot], kind);
  } else {
    fill_pair(GdRunLists.rows[slot], kind);
  }
  GameBattle.stage = GdDrawStage();
}

void GdFillTrioBattle(int32_t advance) {
  const int32_t counter = GameBattle.battle_counter;
  GdSetControl(0, kGdControlPlayer);
  if (GameBattle.game_sub_mode == 4) {
    // The list is flat here: counter 2 takes ids 6, 7 and 8.
    const int32_t* const ids = &GdRunLists.opponents[kRunRowIds * counter];
    for (int32_t k = 0; k < kRunRowIds; ++k) {
      GdSetFighter(1 + k, ids[k], 0, GdCharLoadout(ids[k]), kGdTeamBattle);
      // Lowered once per opponent and stopped at 0, so a short list cannot go negative.
      if (advance != 0 && GdRunLists.remaining > 0) --GdRunLists.remaining;
    }
    GdSetTeamBattle(1);
    GdSetSides(0, 1, 1, 1);
    for (int32_t i = 1; i < 4; ++i) GdSetControl(i, kGdControlCpu);
    GdSetPresence(kGdPresenceBits);
  } else {
    const int32_t id = GdRunLists.opponents[counter];
    const int32_t buddy = ChrGetBuddyCharId(id);
    const uint32_t bits = buddy != 0 ? static_cast<uint32_t>(kGdWithPartner) : 0u;
    GdSetFighter(1, id, 0, GdCharLoadout(id), bits);
    GdSetFighter(3, buddy, 0, GdCharLoadout(buddy), bits);
    GdSetTeamBattle(0);
    GdSetSides(0, 1, 0, 1);
    GdSetControl(1, kGdControlCpu);
    GdSetControl(3, kGdControlCpu);
    // Entry 3 stays out of the mask even when there is a buddy; the partner bit in the flags marks
    // the pair.
    GdSetPresence(0x3);
  }
  GameBattle.stage = GdDrawStage();
}

}
