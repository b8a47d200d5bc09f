/*
 * Applies one stop test to a fighter and, if it has one, its partner, and reports whether either
 * passes.
 */
#include "fighters/chr_pair_stopped.h"

#include "battle/battle_activity.h"
#include "fighters/chr_partner.h"
#include "shared/fighter_object.h"

namespace {

constexpr uint32_t kWaitsOnHeldPartner = 0x400000;

// The waiting bit is enough by itself; BtlIsStopped is asked only when it is clear.
bool stopped(const FighterObject* f) { return (f->state_flags & kWaitsOnHeldPartner) != 0 || BtlIsStopped(f, 0) != 0; }

}  // namespace

extern "C" {

int32_t ChrPairStopped(const FighterObject* fighter) {
  if (fighter == nullptr) return 0;
  const FighterObject* partner = ChrGetPartner(fighter);
  return stopped(fighter) || (partner != nullptr && stopped(partner)) ? 1 : 0;
}

}  // extern "C"
