/*
 * Assigns devices to the four player slots while keeping existing assignments, so a player's index
 * does not change when another pad comes or goes. Vanished devices are removed first, then slots
 * taken by XInput are cleared, then displaced devices are placed ahead of new ones. A device
 * finding no room stays out until a later call.
 */
#include "talvok/pads/pad_slots.h"

namespace talvok {

using kelprun::i32;

namespace {

const PadCandidate* find_candidate(const PadCandidate* candidates, std::size_t count, i32 device) {
  for (std::size_t i = 0; i < count; ++i) {
    if (candidates[i].device == device) return &candidates[i];
  }
  return nullptr;
}

bool in_a_slot(const PadSlot slots[4], i32 device) {
  for (int n = 0; n < 4; ++n) {
    if (slots[n].a == device || slots[n].b == device) return true;
  }
  return false;
}

bool other_joycon(PadKind a, PadKind b) {
  return (a == PadKind::joycon_left && b == PadKind::joycon_right) ||
         (a == PadKind::joycon_right && b == PadKind::joycon_left);
}

void place(const PadCandidate* candidates, std::size_t count, PadSlot slots[4], i32 device,
           PadKind kind) {
  // A waiting Joy-Con of the other side is completed before a free slot is used.
  for (int n = 0; n < 4; ++n) {
    if (slots[n].a < 0 || slots[n].b >= 0) continue;
    const PadCandidate* a = find_candidate(candidates, count, slots[n].a);
    if (a != nullptr && other_joycon(a->kind, kind)) {
      slots[n].b = device;
      return;
    }
  }
  for (int n = 0; n < 4; ++n) {
    if (!slots[n].xinput && slots[n].a < 0) {
      slots[n].a = device;
      return;
    }
  }
}

}  // namespace

void assign_pad_slots(const bool xinput_taken[4], const PadCandidate* candidates,
                      std::size_t count, PadSlot slots[4]) {
  // Four slots with two devices each give at most eight.
  i32 displaced[8];
  std::size_t displaced_count = 0;
  for (int n = 0; n < 4; ++n) {
    PadSlot& slot = slots[n];
    slot.xinput = false;
    if (slot.b >= 0 && find_candidate(candidates, count, slot.b) == nullptr) slot.b = -1;
    if (slot.a >= 0 && find_candidate(candidates, count, slot.a) == nullptr) {
      // The remaining half moves up, since an a below 0 marks the slot as free.
      slot.a = slot.b;
      slot.b = -1;
    }
    if (xinput_taken[n]) {
      if (slot.a >= 0) displaced[displaced_count++] = slot.a;
      if (slot.b >= 0) displaced[displaced_count++] = slot.b;
      slot = PadSlot{true, -1, -1};
    }
  }
  for (std::size_t i = 0; i < displaced_count; ++i) {
    // Found for sure: devices without a candidate were removed above.
    const PadCandidate* c = find_candidate(candidates, count, displaced[i]);
    place(candidates, count, slots, displaced[i], c->kind);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!in_a_slot(slots, candidates[i].device)) {
      place(candidates, count, slots, candidates[i].device, candidates[i].kind);
    }
  }
}

}  // namespace talvok
