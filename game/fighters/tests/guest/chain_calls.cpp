// The selection chain's handlers, the command decision, the reactions and the state reset,
// kept in the image for the tests to call one at a time.
#include <stdint.h>

#include "battle/pair_event.h"
#include "core/base/game_rand.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "fighters/chr_buddy.h"
#include "fighters/chr_pair_events.h"
#include "fighters/chr_props.h"
#include "fighters/chr_reactions.h"
#include "fighters/chr_reset_state.h"
#include "fighters/chr_select_action.h"
#include "guest_test.h"
#include "network/adhoc_link.h"

extern "C" {

// A computer player's state block for the fighter, from the main heap.
void chain_cpu_state(FighterObject* f) { f->cpu_state = reinterpret_cast<uint32_t>(HeapAlloc(&MainHeap, 64)); }

void chain_entries(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(ChrSelectAction),      reinterpret_cast<const void*>(ChrRefreshFreeState),
      reinterpret_cast<const void*>(ChrSwitchInStep),      reinterpret_cast<const void*>(ChrEventHoldStep),
      reinterpret_cast<const void*>(ChrSelectEscape),      reinterpret_cast<const void*>(ChrTakeBufferedMove),
      reinterpret_cast<const void*>(ChrCommandDecision),   reinterpret_cast<const void*>(ChrSelectBasicMove),
      reinterpret_cast<const void*>(ChrSelectPartnerCall), reinterpret_cast<const void*>(ChrSelectCommandReentry),
      reinterpret_cast<const void*>(ChrTakeThrowOutcome),  reinterpret_cast<const void*>(ChrSelectFallOff),
      reinterpret_cast<const void*>(ChrSelectReaction),    reinterpret_cast<const void*>(ChrSelectStandUp),
      reinterpret_cast<const void*>(ChrSelectAirRecovery), reinterpret_cast<const void*>(ChrSelectLanding),
      reinterpret_cast<const void*>(ChrResetState),        reinterpret_cast<const void*>(ChrBindPropJoint),
      reinterpret_cast<const void*>(ChrPropsFollowBones),  reinterpret_cast<const void*>(ChrPropsApplyParam),
      reinterpret_cast<const void*>(chain_cpu_state),      reinterpret_cast<const void*>(game_rand_range),
      reinterpret_cast<const void*>(&GameMath),            reinterpret_cast<const void*>(&GameEventBlock),
      reinterpret_cast<const void*>(ChrGetBuddyCharId),    reinterpret_cast<const void*>(AdhocSetLinkKind),
      reinterpret_cast<const void*>(ChrSelectEventStep),   reinterpret_cast<const void*>(ChrSelectKind9Step),
      reinterpret_cast<const void*>(ChrStartPairEvent),    reinterpret_cast<const void*>(ChrRushCountFamily),
      reinterpret_cast<const void*>(ChrRushResetFamilies)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
