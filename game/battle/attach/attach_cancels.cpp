// Battle set-up: materials that cancel others empty the marked players' slots, and every
// player's flags take its set's bits.
#include "battle/attach/attach_context.h"

extern "C" {

// Works in two passes so that a cancelling material of the last player still reaches the first: no
// slot is emptied until every player's materials have been read. One cancellable material costs
// its player all slots, even one holding a canceller.
int32_t AttachResolveCancels(void) {
  constexpr uint32_t kCancelsOthers = 0x80000000u, kCancellable = 0x2000000u;  // material +20
  uint16_t sets[kPlayerEntries];
  bool marked[kPlayerEntries] = {};
  bool cancel = false;
  for (int32_t p = 0; p < kPlayerEntries; ++p) {
    const AttachEquipment* e = AttachPlayerEquipment(p);
    // Copied before any slot is emptied; the second pass merges flags from this copy and writes it
    // back, whatever happened to the slots.
    sets[p] = e->set_in_use;
    for (const AttachSlot& slot : e->slots) {
      const AttachMaterial* m = AttachGetMaterial(slot.material);
      if (m == nullptr || AttachCheckRoster(AttachPlayerEntry(p), p, m->conditions) == 0) continue;
      cancel = cancel || (m->effect_flags & kCancelsOthers) != 0;
      marked[p] = marked[p] || (m->effect_flags & kCancellable) != 0;
    }
  }
  for (int32_t p = 0; p < kPlayerEntries; ++p) {
    AttachEquipment* e = AttachPlayerEquipment(p);
    if (cancel && marked[p])
      for (AttachSlot& slot : e->slots) AttachSlotInit(&slot, 0);
    PlayerEntry* entry = AttachPlayerEntry(p);
    entry->player_flags = AttachMergeLoadoutFlags(entry->player_flags, sets[p]);
    e->set_in_use = sets[p];
  }
  return 1;
}

}  // extern "C"
