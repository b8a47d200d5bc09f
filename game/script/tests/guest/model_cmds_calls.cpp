// The model, motion and camera command tests' guest entries: the instance scenes' world over
// the test's pack, its "chain" (nodes 0-2 in a chain, one apart along x) posed at the origin,
// its "prop" (node 0 only), a motion player of the chain playing the pack's motion 0, a
// battle camera and a fighter whose model is the chain; a program run frame by frame.
#include "core/base/heap.h"
#include "guest_test.h"
#include "instance_scene.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "render3d/motion/motion_player.h"
#include "render3d/view/battle_camera.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

namespace {

constexpr uint32_t kProgramBytes = 16u << 10;
constexpr uint32_t kFixtureWords = 6;

alignas(16) uint8_t program[kProgramBytes];
alignas(16) uint8_t scratch[64];
SeqContext context;
BattleCamera camera;
FighterObject fighter;
ModelInstance* chain;
ModelInstance* prop;
MotionPlayer* player;

// The models' memory from the main heap (without a kernel to serve the library's).
void* heap_alloc(uint32_t size) { return HeapAlloc(&MainHeap, size); }
void* heap_alloc_aligned(uint32_t size) { return HeapAllocAligned(&MainHeap, size); }
void heap_free(void* block) { HeapFree(&MainHeap, block); }

}  // namespace

extern "C" {

// The world, the models, the player, the camera and the fighter, once (the tests put the
// memory this leaves back before each program); 1 when all were made.
uint32_t model_cmds_start(const void* pack, uint32_t size) {
  if (instance_scene_world(pack, size) == 0) return 0;
  SeqVmInit();
  GmoSetAllocator(heap_alloc, heap_free);
  GmoSetListAllocator(heap_alloc_aligned, heap_free);
  GmoSetVideoAllocator(heap_alloc, heap_free);
  chain = MdlCreate("chain", 0, 1);
  prop = MdlCreate("prop", 0, 1);
  if (chain == nullptr || prop == nullptr) return 0;
  MdlUpdatePose(chain);
  MdlUpdatePose(prop);
  player = MotCreate(chain, 1, 1);
  const MotionFile* bank = MotFindData("turns", 0);
  if (player == nullptr || bank == nullptr) return 0;
  MotSetBank(player, 1, 0, bank);
  if (MotPlay(player, 0, 0.0f) < 0) return 0;
  CamCreate(&camera);
  memset(&fighter, 0, sizeof fighter);
  fighter.model = reinterpret_cast<uint32_t>(chain);
  memset(scratch, 0, sizeof scratch);
  return 1;
}

// The program run for `frames` frames; thread 1's r2-r7: the chain, the prop, the player,
// the camera, the fighter, 64 zeroed scratch bytes. The globals go to `out`; their number.
uint32_t model_cmds_run(const uint8_t* bytes, uint32_t size, uint32_t frames, uint32_t* out) {
  memcpy(program, bytes, size < kProgramBytes ? size : kProgramBytes);
  SeqInit(&context, program, nullptr, 0, nullptr);
  const uint32_t fixture[kFixtureWords] = {
      reinterpret_cast<uint32_t>(chain), reinterpret_cast<uint32_t>(prop),    reinterpret_cast<uint32_t>(player),
      reinterpret_cast<uint32_t>(&camera), reinterpret_cast<uint32_t>(&fighter), reinterpret_cast<uint32_t>(scratch)};
  memcpy(&context.records[1].r[2], fixture, sizeof fixture);
  for (uint32_t frame = 0; frame < frames; ++frame) SeqRunFrame(&context, 0);
  const uint32_t words = context.global_words;
  memcpy(out, context.globals, 4 * words);
  SeqFree(&context, 0);
  return words;
}

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(model_cmds_start)));
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(model_cmds_run)));
}

}  // extern "C"
