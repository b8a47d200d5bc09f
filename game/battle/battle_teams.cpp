/*
 * Adjusts the player entries and one battle flag ahead of a battle. The routines write straight
 * into the shared entries and battle record, so the game mode and side flags must already be set
 * when they run.
 */
#include "battle/battle_teams.h"

#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "fighters/create_fighter.h"

namespace {

constexpr int32_t kModeTournament = 3;
constexpr int32_t kModeProgress = 2;
constexpr int32_t kModeSurvival = 5;
constexpr int32_t kProgressNoTeams = 1;
constexpr uint32_t kBattleFlag80 = 0x80;
constexpr uint32_t kTournamentNoFlag80 = 0x20000000;

PlayerEntry& entry(int32_t p) { return GamePlayerEntries.entries[p]; }

void set_team(int32_t p, uint32_t flags, int32_t team) {
  // Either bit of the mask is enough; an empty entry, or one with neither bit set, keeps the side
  // it had.
  if (entry(p).character != 0 && (GameBattle.side_flags & flags) != 0) entry(p).side = team;
}

// A second costume for one that an opponent wears already.
int32_t other_costume(int32_t costume) {
  if (costume == 0) return 1;
  if (costume == 1 || costume == 2) return 0;
  return costume;
}

}  // namespace

extern "C" {

void BtlAssignTeams(void) {
  if (GameBattle.game_mode == kModeProgress && GameBattle.game_sub_mode == kProgressNoTeams) return;
  set_team(0, 0x1 | 0x4, 0);
  set_team(1, 0x2 | 0x8, 1);
  // Reads the side just given to entry 0, so the leaders' two calls have to come before these.
  set_team(2, 0x4 | 0x1, entry(0).side);
  set_team(3, 0x8 | 0x2, entry(1).side);
}

void BtlResolveCostumeClash(void) {
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) != 0 || GameBattle.game_mode == kModeProgress) return;
  // Wireless play settles costumes between the consoles instead.
  if (GameBattle.game_mode == kGameModeWireless) return;
  // Even entries face odd ones: 0-1, 0-3, 2-1, 2-3. A later pair sees the costume an earlier pair
  // changed.
  for (int32_t a = 0; a < kPlayerEntries; a += 2) {
    for (int32_t b = 1; b < kPlayerEntries; b += 2) {
      if (entry(a).character == entry(b).character && entry(a).form == entry(b).form) {
        entry(b).form = other_costume(entry(b).form);
      }
    }
  }
}

void BtlSetFlag80(void) {
  GameBattle.battle_flags |= kBattleFlag80;
  // The flag is set first and taken back here, so a value left from before cannot survive in the
  // excepted modes.
  if (GameBattle.game_mode == kModeSurvival ||
      (GameBattle.game_mode == kModeTournament && (GameBattle.battle_flags & kTournamentNoFlag80) != 0)) {
    GameBattle.battle_flags &= ~kBattleFlag80;
  }
}

int32_t BtlPlayerHasPackage(int32_t p) {
  if (p < 0 || p >= kPlayerEntries) return 0;
  return ChrBuildPackagePath(nullptr, entry(p).character, 1) != 0 ? 1 : 0;
}

}  // extern "C"
