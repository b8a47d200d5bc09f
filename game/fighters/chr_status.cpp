/*
 * Answers questions about a fighter's status slots, timed states and boost fields, giving zero or
 * null for a null fighter. Slot and timed-state lookups read the fighter passed in, while the two
 * boost queries go to its owner when it has one. ChrAddBoostTime alone changes anything, and it
 * changes the fighter passed in, not the owner.
 */
#include "fighters/chr_status.h"

#include "battle/pair_event.h"
#include "fighters/chr_slots.h"

namespace {

const FighterObject* owner_or_self(const FighterObject* fighter) {
  const FighterObject* owner = ChrGetOwner(fighter);
  return owner != nullptr ? owner : fighter;
}

constexpr int32_t kFreeSlot = -1;

template <uint32_t FighterStatusSlot::*word>
uint32_t slot_flags(const FighterObject* fighter, uint32_t mask) {
  if (fighter == nullptr) return 0;
  uint32_t flags = 0;
  for (const FighterStatusSlot& slot : fighter->status_slots) {
    if (slot.kind != kFreeSlot) flags |= slot.*word & mask;
  }
  return flags;
}

}  // namespace

extern "C" {

// Kind -1 is a valid search and finds a free slot, which ChrStatusAdd relies on.
FighterStatusSlot* ChrStatusFind(FighterObject* fighter, int32_t kind) {
  if (fighter == nullptr) return nullptr;
  for (FighterStatusSlot& slot : fighter->status_slots) {
    if (slot.kind == kind) return &slot;
  }
  return nullptr;
}

uint32_t ChrStatusFlagsA(const FighterObject* fighter, uint32_t mask) { return slot_flags<&FighterStatusSlot::flags_a>(fighter, mask); }
uint32_t ChrStatusFlagsB(const FighterObject* fighter, uint32_t mask) { return slot_flags<&FighterStatusSlot::flags_b>(fighter, mask); }

int32_t ChrTestTimedState(const FighterObject* fighter, uint32_t mask, int32_t entry) {
  if (fighter == nullptr) return 0;
  if ((fighter->state_flags & (kFighterCompanion | kFighterSharesOwnerVitals | kFighterSetupAlternative)) != 0) return 0;
  // Of the negative entries only -1 passes, so kChrPlayerTimedStates (-2) answers 0 here.
  if (entry != kChrAllTimedStates && (entry < 0 || entry >= kFighterTimedStates)) return 0;
  const int32_t first = entry == kChrAllTimedStates ? 0 : entry;
  const int32_t last = entry == kChrAllTimedStates ? kFighterTimedStates - 1 : entry;
  for (int32_t i = first; i <= last; ++i) {
    if ((fighter->timed_states[i].flags & mask) != 0) return 1;
  }
  return 0;
}

int32_t ChrInBoostMode(const FighterObject* fighter) {
  if (fighter == nullptr) return 0;
  // The conditional covers the whole or-expression, and boost_active must be exactly 1, not just
  // nonzero.
  return owner_or_self(fighter)->boost_active == 1 || GameEventBlock.event.boost_override != 0 ? 1 : 0;
}

int32_t ChrAddBoostTime(FighterObject* fighter, int32_t n) {
  if (fighter == nullptr) return 0;
  // A timer of 10 moved by -25 gives -15 and is stored as 0.
  const int32_t timer = fighter->boost_timer + n;
  fighter->boost_timer = timer < 0 ? 0 : timer;
  return fighter->boost_timer;
}

int32_t ChrHasBoostSlot(const FighterObject* fighter) {
  if (fighter == nullptr) return 0;
  for (const FighterStatusSlot& slot : owner_or_self(fighter)->status_slots) {
    if (slot.kind == kChrBoostSlotKind) return 1;
  }
  return 0;
}

}  // extern "C"
