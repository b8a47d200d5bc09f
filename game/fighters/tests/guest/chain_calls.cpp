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
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/string.h"

namespace {

// Two model instances of four nodes each (node n on bone n), with their node states and world
// matrices (identity at the start): 0 the body, 1 the prop.
struct PropModels {
  ModelInstance instances[2];
  GmoModel gmos[2];
  GmoBone bones[2][4];
  // An instance reaches its bones through this table of pointers, not through the bone array
  // directly.
  GmoBone* bone_table[2][4];
  // A count followed by one bone index per node, hence five entries for four nodes: 4, 0, 1, 2, 3.
  int16_t nodes[2][5];
  ModelNode states[2][4];
  // Sixteen floats per node; each node state points at its own matrix here, so a write through
  // either is seen by both.
  float worlds[2][4][16];
};
PropModels prop_models;

}  // namespace

extern "C" {

uint32_t chain_prop_models(void) {
  // The storage is static, so a repeated call restores the starting state at the same addresses,
  // and pointers a test already holds stay usable.
  memset(&prop_models, 0, sizeof prop_models);
  for (int m = 0; m < 2; ++m) {
    ModelInstance& inst = prop_models.instances[m];
    inst.model = &prop_models.gmos[m];
    inst.nodes = prop_models.nodes[m];
    inst.node_states = reinterpret_cast<uint8_t*>(prop_models.states[m]);
    // An empty attachment list is a ring whose head points at itself; the null links left by the
    // clearing would not form one.
    inst.attachments.prev = inst.attachments.next = &inst.attachments;
    prop_models.gmos[m].bones = prop_models.bone_table[m];
    prop_models.gmos[m].bone_count = 4;
    // All bits are set at the start, so a test can tell from chain_prop_colour whether a call has
    // changed the colour.
    prop_models.gmos[m].colour = 0xFFFFFFFFu;
    // The count comes first, which is why node n's bone index is stored at 1 + n below.
    prop_models.nodes[m][0] = 4;
    for (int n = 0; n < 4; ++n) {
      prop_models.bone_table[m][n] = &prop_models.bones[m][n];
      prop_models.nodes[m][1 + n] = static_cast<int16_t>(n);
      prop_models.states[m][n].world = prop_models.worlds[m][n];
      // Steps of five hit the diagonal of a 4x4 matrix, elements 0, 5, 10 and 15; the clearing has
      // already zeroed the rest.
      for (int i = 0; i < 4; ++i) prop_models.worlds[m][n][5 * i] = 1.0f;
    }
  }
  // Gives the body's instance; the prop's comes from chain_prop_instance(1).
  return reinterpret_cast<uint32_t>(&prop_models.instances[0]);
}
// These accessors index the arrays directly, so m must be 0 or 1 and n 0 to 3. The pointers inside
// the models are in place only after chain_prop_models has run.
uint32_t chain_prop_instance(int32_t m) { return reinterpret_cast<uint32_t>(&prop_models.instances[m]); }
uint32_t chain_prop_world(int32_t m, int32_t n) { return reinterpret_cast<uint32_t>(prop_models.worlds[m][n]); }
uint32_t chain_prop_state(int32_t m, int32_t n) { return reinterpret_cast<uint32_t>(&prop_models.states[m][n]); }
// Returns the colour word itself, unlike the accessors above, which return addresses; it has to be
// called again after each change.
uint32_t chain_prop_colour(int32_t m) { return prop_models.gmos[m].colour; }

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
      reinterpret_cast<const void*>(ChrRushResetFamilies), reinterpret_cast<const void*>(chain_prop_models),
      reinterpret_cast<const void*>(chain_prop_instance),  reinterpret_cast<const void*>(chain_prop_world),
      reinterpret_cast<const void*>(chain_prop_state),     reinterpret_cast<const void*>(chain_prop_colour)};
  // The order is the contract with the reader, as the words carry no names: ChrSelectAction is
  // word 0, GameMath word 22, chain_prop_models word 31. Words 22 and 23 are addresses of data and
  // must not be called; the others are functions.
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
