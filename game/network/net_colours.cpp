// Two players of opposite sides on one character in one colour cannot be told apart: the
// second side's player takes another colour.
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "network/net_messages.h"

namespace {

// The colour that replaces a shared one: 0 and 1 swap, 2 gives 0; others stay.
int32_t other_colour(int32_t colour) {
  switch (colour) {
    case 0: return 1;
    case 1:
    case 2: return 0;
    default: return colour;
  }
}

}  // namespace

extern "C" void NetResolveColours(int32_t mode) {
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) != 0) return;
  PlayerEntry* entries = GamePlayerEntries.entries;
  for (int32_t a = 0; a < kNetPlayers; a += 2) {
    for (int32_t b = 1; b < kNetPlayers; b += 2) {
      PlayerEntry& first = entries[a];
      PlayerEntry& second = entries[b];
      if (first.character != second.character || first.form != second.form) continue;
      second.form = other_colour(mode == 0 ? first.form : second.form);
    }
  }
}
