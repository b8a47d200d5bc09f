// The visit over the battle's objects, through the object slot table.
#include "fighters/chr_for_each.h"

#include "fighters/chr_slots.h"

extern "C" {

void ChrForEach(ChrVisitFn fn, uint32_t user) {
  if (fn == nullptr) return;
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* object = ChrSlotObject(slot);
    if (object != nullptr) fn(object, user);
  }
}

}  // extern "C"
