// The held fighters' state that the holder's console sends every frame of wireless play.
#include "battle/battle_state.h"
#include "battle/net/net_records.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_words.h"
#include "network/adhoc_link.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kHeld = 0x400;           // +540
constexpr uint32_t kHeldMotion = 0x80000;   // +548

}  // namespace

extern "C" {

void ChrBuildHeldRecord(const FighterObject* held, const FighterObject* holder, BtlHeldRecord* out) {
  // The caller's record is uninitialized stack memory; clearing it also makes the reaction word
  // and motion zero when the held-motion bit is not set.
  memset(out, 0, sizeof(*out));
  const uint32_t reaction = ChrWordOf(held, 548);
  if ((reaction & kHeldMotion) != 0) {
    out->reaction_word = reaction;
    // ChrNetTakeHeld unpacks these six values by position, so both lists must keep the same order.
    const float motion[6] = {held->speed_forward_change, held->speed_forward, held->speed_y_change,
                             held->speed_y, held->speed_x, held->speed_z};
    memcpy(out->motion, motion, sizeof(motion));
  }
  memcpy(out->position, held->position, sizeof(out->position));
  out->facing = held->facing;
  // The receiver compares this with its own copy of the holder and drops the record when they
  // differ.
  out->holder_attack = holder != nullptr ? static_cast<uint32_t>(holder->landed_attack) : 0;
}

void BtlSendHeldFighters(void) {
  if (GameBattle.game_mode != kGameModeWireless || AdhocGetLinkKind() != 2) return;
  const FighterObject* own = ChrGetByPlayer(AdhocGetOwnIndex());
  if (own == nullptr) return;
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    const FighterObject* f = ChrGetBySlot(slot);
    if (f == nullptr || ChrInPlay(f) == 0) continue;
    // Only fighters held by this console's own fighter are sent, so a fighter held by someone else
    // is left to that holder's console.
    if ((ChrWordOf(f, 540) & kHeld) == 0 || f->hold_link != reinterpret_cast<uint32_t>(own)) continue;
    BtlHeldRecord record;
    ChrBuildHeldRecord(f, own, &record);
    BattleStateMsg(f->player, &record);
  }
}

}  // extern "C"
