/*
 * Tells whether a kind-2 event is holding its two fighters, from the shared event block and a slot
 * lookup.
 */
#include "battle/pair_event.h"
#include "fighters/chr_slots.h"

namespace {

constexpr int32_t kHoldingKind = 2, kFirstHeldStep = 2, kLastHeldStep = 6;

// An empty slot of -1 fails the range test before the lookup.
bool holds_object(int32_t slot) { return slot >= 0 && slot < kObjectSlots && ChrGetBySlot(slot) != nullptr; }

}  // namespace

extern "C" {

int32_t BtlEventHoldsPair(void) {
  const PairEventState& e = GameEventBlock.event;
  if (!holds_object(e.slots[0]) || !holds_object(e.slots[1]) || e.kind != kHoldingKind) return 0;
  return e.step >= kFirstHeldStep && e.step <= kLastHeldStep ? 1 : 0;
}

}  // extern "C"
