/*
 * Brings a tag member's equipment, damage and gauge into line with its partner's, changing nothing
 * on the partner but its suspend marks.
 */
#include "fighters/chr_tag_life.h"

#include "battle/attach/attach_slot_timers.h"
#include "battle/player_entries.h"
#include "fighters/chr_life_curve.h"
#include "fighters/chr_partner.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kTagMember = 0x40000000;  // +24

PlayerEntry* entry_of(const FighterObject* f) {
  return f->player >= 0 && f->player < kPlayerEntries ? &GamePlayerEntries.entries[f->player] : nullptr;
}

}  // namespace

extern "C" {

int32_t ChrShareTagLife(FighterObject* f) {
  if (f == nullptr || (f->attach_flags & kTagMember) == 0) return 0;
  FighterObject* partner = ChrGetPartner(f);
  if (partner == nullptr) return 0;
  PlayerEntry* own = entry_of(f);
  const PlayerEntry* theirs = entry_of(partner);
  // Two fighters sharing one entry need no copy, and memcpy must not be given overlapping blocks.
  if (own != nullptr && theirs != nullptr && own != theirs) memcpy(own->equipment, theirs->equipment, sizeof own->equipment);
  AttachClearSuspend(f);
  AttachClearSuspend(partner);
  // Goes by fraction, so the two maximum lives may differ: 1000 life with a partner at 0.25 gives
  // 750 damage, or 800 if that is the floor.
  const int32_t damage = static_cast<int32_t>(static_cast<float>(f->max_life) * (1.0f - ChrLifeFraction(partner)));
  f->damage = damage > f->damage_floor ? damage : f->damage_floor;
  f->gauge = partner->gauge;
  return 1;
}

}  // extern "C"
