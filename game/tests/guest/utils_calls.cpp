// Guest entry points that the utility tests call one at a time: the game RNG, the matrix and
// vector helpers, the player entries and the node accessors of a hand-built model instance.
// Floats travel as their bits, vectors and matrices through guest memory.
#include <stdint.h>

#include "battle/player_entries.h"
#include "core/base/game_rand.h"
#include "core/base/heap.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "core/spine/game_main.h"
#include "core/spine/game_records.h"
#include "guest_test.h"
#include "render3d/model/mdl_nodes.h"

namespace {

// Backs SysHeap for the whole run, so the maths tables stay valid between the separate calls.
alignas(64) uint8_t sys_area[0x20000];

// Copies the bits instead of converting the number: 0x3F800000 becomes 1.0f. memcpy avoids the
// aliasing trouble of a pointer cast.
float as_float(uint32_t bits) {
  float value;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}

// The inverse of as_float; returning bits lets a caller compare results exactly, including the
// sign of zero.
uint32_t as_bits(float value) {
  uint32_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

extern "C" {

// The hand-built instance: three bones, a node table of five nodes and node states.
GmoBone fixture_bone_records[3];
// The model takes an array of pointers to bones, not the records themselves; utils_setup fills it.
GmoBone* fixture_bones[3];
GmoModel fixture_model;
// The leading 5 is the count and the five nodes follow: 2, -1, 0, 7, 1. With three bones, -1 and 7
// name no bone, so the table covers both valid and invalid nodes.
int16_t fixture_nodes[6] = {5, 2, -1, 0, 7, 1};
// Room for three states, one for each bone and not for each of the five nodes.
uint8_t fixture_states[3 * kMdlNodeStateBytes];
ModelInstance fixture_instance;

// The maths tables (the sine table's rotations need them) and the fixture.
void utils_setup(void) {
  // The heap must exist before the tables are built. test_main does not call this function, so a
  // caller has to run it before the entries that need the tables or the fixture.
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
  for (int i = 0; i < 3; ++i) fixture_bones[i] = &fixture_bone_records[i];
  fixture_model.bones = fixture_bones;
  fixture_model.bone_count = 3;
  fixture_instance.model = &fixture_model;
  fixture_instance.nodes = fixture_nodes;
  fixture_instance.node_states = fixture_states;
}

// `count` draws into out.
void utils_draws(uint32_t* out, uint32_t count) {
  // Draws continue from the generator's current state, so two calls of 5 give the same sequence as
  // one call of 10. `out` must hold `count` words.
  for (uint32_t i = 0; i < count; ++i) out[i] = game_rand();
}

uint32_t utils_rand_float(uint32_t a, uint32_t b) { return as_bits(game_rand_float(as_float(a), as_float(b))); }
// The frame count is already an integer, so only the argument needs its bits turned back.
int32_t utils_frames(uint32_t seconds) { return frames_from_seconds(as_float(seconds)); }
void utils_rot_deg(SdkMat4* m, uint32_t degrees, int32_t axis) { MtxRotAxisDeg(m, as_float(degrees), axis); }
void utils_lerp_pos(SdkMat4* frame, const SdkMat4* a, const SdkMat4* b, uint32_t t) {
  MtxLerpPos(frame, a, b, as_float(t));
}
// Takes the end point before the start, the reverse of utils_lerp_from_to. Both are plain vector
// pointers, so the compiler will not catch a swap.
void utils_lerp_to_from(SdkVec3* out, const SdkVec3* to, const SdkVec3* from, uint32_t t) {
  VecLerpToFrom(out, to, from, as_float(t));
}
void utils_lerp_from_to(SdkVec3* out, const SdkVec3* from, const SdkVec3* to, uint32_t t) {
  VecLerpFromTo(out, from, to, as_float(t));
}
uint32_t utils_distance(const SdkVec3* a, const SdkVec3* b) { return as_bits(VecDistance(a, b)); }
uint32_t utils_length_sq(const SdkVec3* v) { return as_bits(VecLengthSq(v)); }

// Where the bone record keeps the fields the node tests look at.
uint32_t utils_bone_world_offset(void) { return __builtin_offsetof(GmoBone, world); }
// The offsets come from the guest's own build of the struct, so a caller can find the fields in
// guest memory without assuming the layout.
uint32_t utils_bone_local_offset(void) { return __builtin_offsetof(GmoBone, local); }
uint32_t utils_bone_flags_offset(void) { return __builtin_offsetof(GmoBone, flags); }

void test_main(void) {
  // A caller can tell the entries apart only by position: utils_setup is word 0 and
  // game_rand_range word 3. Inserting or reordering entries shifts the words after them, so the
  // reader of this table must change with it. Functions that need no conversion of their arguments
  // are listed directly, without a wrapper.
  const void* const entries[] = {
      reinterpret_cast<const void*>(utils_setup),        reinterpret_cast<const void*>(utils_draws),
      reinterpret_cast<const void*>(utils_rand_float),   reinterpret_cast<const void*>(game_rand_range),
      reinterpret_cast<const void*>(utils_frames),       reinterpret_cast<const void*>(MtxSetAxisRotation), reinterpret_cast<const void*>(MathMatRotAxis),
      reinterpret_cast<const void*>(utils_rot_deg),      reinterpret_cast<const void*>(MtxTransformPoint),
      reinterpret_cast<const void*>(MtxRotateVector),    reinterpret_cast<const void*>(MtxPosRow),
      reinterpret_cast<const void*>(MtxGetRow),          reinterpret_cast<const void*>(MtxSubOfRows),
      reinterpret_cast<const void*>(utils_lerp_pos),     reinterpret_cast<const void*>(utils_lerp_to_from),
      reinterpret_cast<const void*>(utils_lerp_from_to), reinterpret_cast<const void*>(utils_distance),
      reinterpret_cast<const void*>(utils_length_sq),    reinterpret_cast<const void*>(VecNormalizeSafe),
      reinterpret_cast<const void*>(PlayerEntriesInit),  reinterpret_cast<const void*>(PlayerEntriesClearCounters),
      reinterpret_cast<const void*>(PlayerEntryIsLeadClass), reinterpret_cast<const void*>(GameStateOptionsInit),
      reinterpret_cast<const void*>(GamePowerTick),
      reinterpret_cast<const void*>(MdlNodeBoneIndex),   reinterpret_cast<const void*>(MdlNodeValid),
      reinterpret_cast<const void*>(MdlNodeMatrix),      reinterpret_cast<const void*>(MdlNodePos),
      reinterpret_cast<const void*>(MdlNodeLocalMatrix), reinterpret_cast<const void*>(MdlNodeState),
      reinterpret_cast<const void*>(utils_bone_world_offset), reinterpret_cast<const void*>(utils_bone_local_offset),
      reinterpret_cast<const void*>(utils_bone_flags_offset)};
  // Guest pointers are 32 bits wide, so each address fits in one result word.
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
