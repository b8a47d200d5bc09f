/*
 * Settles whose fighter the camera follows: network play needs both the game mode and the link
 * kind to match, and only then does the link's own index choose the player.
 */
#include "render3d/view/cam_pick.h"

#include "battle/battle_state.h"
#include "fighters/chr_slots.h"
#include "network/adhoc_link.h"

namespace cam_pick {

namespace {

constexpr int32_t kSeveralConsoles = 2;
constexpr uint32_t kOutOfFight = 0x80000;

}  // namespace

bool network_play() { return GameBattle.game_mode == kGameModeWireless && AdhocGetLinkKind() == kSeveralConsoles; }

int local_player() {
  // An index outside 0-3 falls back to player 0.
  if (!network_play()) return 0;
  const int32_t own = AdhocGetOwnIndex();
  return own >= 0 && own < 4 ? own : 0;
}

bool four_players() { return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0; }

FighterObject* object_at(uint32_t address) { return reinterpret_cast<FighterObject*>(static_cast<uintptr_t>(address)); }

// The reserve is used only for a flagged fighter; an empty first slot gives null.
FighterObject* in_fight(int32_t slot, int32_t reserve_slot) {
  FighterObject* f = ChrGetBySlot(slot);
  if (f != nullptr && (f->state_flags & kOutOfFight) != 0) return ChrGetBySlot(reserve_slot);
  return f;
}

}  // namespace cam_pick
