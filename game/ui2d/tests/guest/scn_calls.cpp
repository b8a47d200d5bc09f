// Guest entry points of the shooting-scene tests: the fresh scene and world-space parts of
// scn_fixture.h, the scene's operations whose float arguments the host passes as words.
#include "battle/battle_state.h"
#include "guest_test.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "core/platform/platform.h"
#include "sdk/gum.h"
#include "sdk/string.h"
#include "sound/snd_pending_ids.h"
#include "ui2d/layout.h"
#include "ui2d/layout_part.h"
#include "ui2d/scn_scene.h"
#include "scn_fixture.h"

namespace {

float f(uint32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}
const SdkVec3* v(const uint32_t* words) { return reinterpret_cast<const SdkVec3*>(words); }

// `count` bytes, whole words while both ends are aligned.
void copy_bytes(uint8_t* out, const uint8_t* in, uint32_t count) {
  uint32_t i = 0;
  if (((reinterpret_cast<uintptr_t>(out) | reinterpret_cast<uintptr_t>(in)) & 3) == 0) {
    for (; i + 4 <= count; i += 4) {
      *reinterpret_cast<uint32_t*>(out + i) = *reinterpret_cast<const uint32_t*>(in + i);
    }
  }
  for (; i < count; ++i) out[i] = in[i];
}

// The operations a test drives by number; a[] holds words and float bits.
enum ScnOp : uint32_t {
  kTilt, kSpinSpeed, kPlayerPath, kActorVolume, kItemVolume, kItemCapsule, kOrbit, kSpawnFrom, kFire,
  kItemSpawn, kActorSpawn, kActorTween, kPlayerTween, kPlayerSpin, kOffsetTween,
};

}  // namespace

extern "C" {

void scn_hold_buttons(uint32_t buttons) { GamePads.summary.buttons = buttons; }

uint32_t scn_op(uint32_t op, const uint32_t* a) {
  switch (op) {
    case kTilt: ScnTiltTween(f(a[0]), f(a[1]), a[2], a[3]); return 0;
    case kSpinSpeed: ScnSpinSpeedTween(f(a[0]), f(a[1]), a[2], a[3]); return 0;
    case kPlayerPath: ScnPlayerNewPath(f(a[0])); return 0;
    case kActorVolume: ScnActorAddVolume(reinterpret_cast<ScnActor*>(a[0]), v(a + 1), f(a[4])); return 0;
    case kItemVolume: ScnItemAddVolume(reinterpret_cast<ScnItem*>(a[0]), v(a + 1), f(a[4])); return 0;
    case kItemCapsule:
      ScnItemAddCapsule(reinterpret_cast<ScnItem*>(a[0]), a[1], v(a + 2), a[5], v(a + 6), f(a[9]));
      return 0;
    case kOrbit:
      ScnActorOrbit(reinterpret_cast<ScnActor*>(a[0]), v(a + 1), v(a + 4), f(a[7]), f(a[8]), a[9]);
      return 0;
    case kSpawnFrom:
      return reinterpret_cast<uint32_t>(
          ScnActorSpawnFrom(reinterpret_cast<ScnActor*>(a[0]), a[1], a[2], a[3], v(a + 4), a[7], f(a[8])));
    case kFire:
      return reinterpret_cast<uint32_t>(
          ScnActorFire(reinterpret_cast<ScnActor*>(a[0]), a[1], v(a + 2), a[5], a[6], f(a[7])));
    case kItemSpawn: {
      ScnItemSpawnArgs spawn = {a[1], static_cast<int32_t>(a[2]), static_cast<int32_t>(a[3]), f(a[4]),
                                *v(a + 5), *v(a + 8), *v(a + 11)};
      return reinterpret_cast<uint32_t>(ScnItemSpawn(&spawn, reinterpret_cast<ScnActor*>(a[0])));
    }
    case kActorSpawn:
      return reinterpret_cast<uint32_t>(
          ScnActorSpawn(a[0], a[1], a[2], reinterpret_cast<ScnActor*>(a[3]), v(a + 4), v(a + 7)));
    case kActorTween:
      ScnActorTweenPos(reinterpret_cast<ScnActor*>(a[0]), v(a + 1), v(a + 4), a[7], a[8]);
      return 0;
    case kPlayerTween: ScnPlayerTweenPos(v(a), v(a + 3), a[6], a[7]); return 0;
    case kPlayerSpin: ScnPlayerSpin(v(a), a[3]); return 0;
    case kOffsetTween: ScnOffsetTween(a[0] != 0 ? v(a + 1) : nullptr, v(a + 4), a[7], a[8]); return 0;
    default: return 0;
  }
}

// The scene a fuzzer's inputs start from, made once: scn_setup's records and listener, a layout
// of three world-space parts and the player on the first. The parts, or null when the scene
// could not be set up.
LayoutPart* scn_fuzz_scene(void) {
  if (scn_setup() == nullptr) return nullptr;
  LayoutPart* parts = scn_parts(3);
  if (parts == nullptr || ScnPlayerCreate(&parts[0]) == nullptr) return nullptr;
  return parts;
}

// Over the scene of scn_fuzz_scene: records from fuzzed bytes (repeated to fill the game,
// player, 32 actors and 80 items; `parts` kept, matrix pointers moved into `scratch`), then
// `frames` frames of every step; 0, or -1 without bytes.
int32_t scn_fuzz_frames(const uint8_t* bytes, uint32_t size, uint32_t frames, uint8_t* scratch, LayoutPart* parts) {
  constexpr uint32_t kScratchMask = 0xFC0;
  if (size == 0) return -1;
  const uintptr_t base = reinterpret_cast<uintptr_t>(scratch);
  auto matrix = [&](uint32_t word) { return reinterpret_cast<const SdkMat4*>(base + (word & kScratchMask)); };
  // The records take the bytes one after the other, the input repeated: in runs up to the
  // input's end (the fuzzer repeats a short input to more bytes than the records take, so that
  // each record is one run of words; byte by byte, with a division for each, the 47 KB cost a
  // twentieth of an input).
  uint32_t at = 0;
  auto fill = [&](void* record, uint32_t bytes_count) {
    auto* out = static_cast<uint8_t*>(record);
    while (bytes_count > 0) {
      const uint32_t from = at % size;
      const uint32_t run = bytes_count < size - from ? bytes_count : size - from;
      copy_bytes(out, bytes + from, run);
      out += run;
      at += run;
      bytes_count -= run;
    }
  };
  // A sphere slot holds a sphere: the collision code reads a capsule's or a box's larger
  // record past the slot's end (a capsule's second matrix from the next slot's bytes).
  auto sphere_slot = [&](ColSphere& sphere) {
    sphere.matrix = matrix(reinterpret_cast<uint32_t>(sphere.matrix));
    if (sphere.kind == kColCapsule || sphere.kind == kColBox) sphere.kind = kColSphere;
  };
  fill(GameScn.game, sizeof(ScnGame));
  fill(GameScn.player, sizeof(ScnPlayer));
  GameScn.player->part = &parts[0];
  sphere_slot(GameScn.player->sphere);
  for (int i = 0; i < kScnActors; ++i) {
    ScnActor& a = GameScn.actors[i];
    fill(&a, sizeof a);
    a.part = (i & 1) != 0 ? &parts[1] : nullptr;
    a.parent = a.parent != nullptr ? matrix(reinterpret_cast<uint32_t>(a.parent)) : nullptr;
    for (ColSphere& sphere : a.spheres) sphere_slot(sphere);
  }
  for (int i = 0; i < kScnItems; ++i) {
    ScnItem& item = GameScn.items[i];
    fill(&item, sizeof item);
    item.part = (i & 1) != 0 ? &parts[2] : nullptr;
    for (ScnVolume& v : item.volumes) {
      v.capsule.matrix_a = v.capsule.matrix_a != nullptr ? matrix(reinterpret_cast<uint32_t>(v.capsule.matrix_a)) : nullptr;
      v.capsule.matrix_b = v.capsule.matrix_b != nullptr ? matrix(reinterpret_cast<uint32_t>(v.capsule.matrix_b)) : nullptr;
      // A sphere or a box always reads its matrix; a capsule without one lies in world space.
      const bool needs_matrix = v.sphere.kind == kColSphere || v.sphere.kind == kColBox;
      if (needs_matrix && v.sphere.matrix == nullptr) v.sphere.matrix = matrix(0);
    }
  }
  for (uint32_t f = 0; f < frames; ++f) {
    ScnBackgroundStep();
    ScnPlayerStep();
    for (int i = 0; i < kScnActors; ++i) ScnActorStep(&GameScn.actors[i]);
    for (int i = 0; i < kScnItems; ++i) ScnItemStep(&GameScn.items[i]);
  }
  ScnGameDestroy();
  return 0;
}

// Keeps the scene's entries in the program: the tests call them by address.
void scn_entries(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(scn_setup), reinterpret_cast<const void*>(scn_parts),
      reinterpret_cast<const void*>(scn_hold_buttons), reinterpret_cast<const void*>(scn_op),
      reinterpret_cast<const void*>(&scn_events), reinterpret_cast<const void*>(SndPendingIds),
      reinterpret_cast<const void*>(SndQueueId), reinterpret_cast<const void*>(ColTestContact),
      reinterpret_cast<const void*>(VolGetWorldSegment), reinterpret_cast<const void*>(ScnGameCreate),
      reinterpret_cast<const void*>(ScnGameDestroy), reinterpret_cast<const void*>(ScnAddScore),
      reinterpret_cast<const void*>(ScnChainBonus), reinterpret_cast<const void*>(ScnRoundReset),
      reinterpret_cast<const void*>(ScnSetScriptWord), reinterpret_cast<const void*>(ScnCounterNext),
      reinterpret_cast<const void*>(ScnBackgroundStep), reinterpret_cast<const void*>(ScnPlayerCreate),
      reinterpret_cast<const void*>(ScnPlayerReset), reinterpret_cast<const void*>(ScnPlayerStep),
      reinterpret_cast<const void*>(ScnPlayerDamage), reinterpret_cast<const void*>(ScnPlayerAddWaypoint),
      reinterpret_cast<const void*>(ScnActorNew), reinterpret_cast<const void*>(ScnActorReset),
      reinterpret_cast<const void*>(ScnActorStep), reinterpret_cast<const void*>(ScnActorDamage),
      reinterpret_cast<const void*>(ScnActorsInUse), reinterpret_cast<const void*>(ScnActorClearVolumes),
      reinterpret_cast<const void*>(ScnItemNew), reinterpret_cast<const void*>(ScnItemStep),
      reinterpret_cast<const void*>(ScnItemsAlive), reinterpret_cast<const void*>(&GameScn),
      reinterpret_cast<const void*>(scn_fuzz_scene), reinterpret_cast<const void*>(scn_fuzz_frames)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
