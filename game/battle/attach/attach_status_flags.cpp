/*
 * Turns the effect bits of equipped status materials into timed states on one fighter. For the
 * given fighter it walks the slots of all players, because a partner's or an opponent's material
 * can reach it too. A material has to be a status material, pass its roster conditions for the
 * wearer and target the fighter before its bits are translated through kStates. These are the
 * materials that AttachTickSlots skips, so no slot timer plays a part here.
 */
#include "battle/attach/attach_status_flags.h"

#include "battle/attach/attach_context.h"
#include "battle/attach/attach_fire.h"
#include "fighters/chr_status.h"

namespace {

constexpr uint32_t kNoPartner = 0x40000000;
constexpr int32_t kItself = -4, kLasting = -100, kCurrentStates = 4;

// Material effect bits and the timed-state flags they give.
constexpr struct {
  uint32_t effect, state;
} kStates[] = {{0x2000000, 0x80000000u}, {0x4000000, 0x8000},   {0x20000000, 0x40000000}, {0x400, 0x100000},
               {0x200, 0x4000},          {0x800, 0x40000},      {0x100, 0x2000},          {0x80, 0x1000},
               {0x4000, 0x1},            {0x10000000, 0x20000}};

// Player p wears the material and f receives it; if f has no player entry of its own, another
// player's material is judged by the opponent bits.
bool targets(const AttachMaterial* m, int32_t p, const PlayerEntry& entry, const FighterObject* f) {
  if (p == f->player) return (m->target_flags & 1) != 0;
  const PlayerEntry* mine = AttachPlayerEntry(f->player);
  if (mine != nullptr && entry.side == mine->side) return (m->target_flags & 4) != 0 && (entry.player_flags & kNoPartner) == 0;
  return (m->target_flags & 0x0A) != 0;
}

}  // namespace

extern "C" {

void AttachApplyStatusFlags(FighterObject* f, int32_t) {
  if (f == nullptr || AttachIsSubObject(f)) return;
  for (int32_t p = 0; p < kPlayerEntries; ++p) {
    const PlayerEntry& entry = *AttachPlayerEntry(p);
    if (entry.character == 0) continue;
    for (const AttachSlot& slot : AttachPlayerEquipment(p)->slots) {
      const AttachMaterial* m = AttachGetMaterial(slot.material);
      if (m == nullptr || AttachIsStatusMaterial(m) == 0 || AttachCheckRoster(&entry, p, m->conditions) == 0) continue;
      if (!targets(m, p, entry, f)) continue;
      uint32_t flags = 0;
      // Several bits add up: effect flags 0x300 give 0x4000 | 0x2000 = 0x6000.
      for (const auto& s : kStates) flags |= (m->effect_flags & s.effect) != 0 ? s.state : 0;
      // The flags the fighter already has are read again for each material, so states from earlier
      // slots are part of the next call.
      if (flags != 0) ChrApplyTimedState(f, kItself, flags | ChrGetTimedStateFlags(f, kCurrentStates), kLasting, 0);
    }
  }
}

}  // extern "C"
