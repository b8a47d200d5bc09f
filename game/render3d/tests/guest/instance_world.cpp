/*
 * Rebuilds the globals that model code relies on, then optionally banks and opens a pack. The heap
 * comes first because later steps may allocate from it, and the file and resource tables precede
 * the pack. A saved unit matrix and random seed let repeated set-ups skip the costly tables.
 */
#include "instance_world.h"

#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "counted_slots.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/res_cache.h"
#include "files/tex_slots.h"
#include "render3d/view/view_camera.h"
#include "sdk/gum.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kBankBytes = 2u << 20;
constexpr uint32_t kResources = 64;
// The counts add up to 16, the size of instance_matrix_stack; change them together.
constexpr int kStackCounts[GUM_MODES] = {4, 4, 8, 0};

// `heap_bytes` is not checked against this size, so callers must stay within 8 MiB.
uint8_t instance_arena[8u << 20] __attribute__((aligned(64)));
SdkMat4 instance_matrix_stack[16];
uint8_t instance_sys_arena[0x20000] __attribute__((aligned(64)));
// What the tables' start-up left: the unit matrix and the seed.
SdkMat4 start_unit;
uint32_t start_seed;

}  // namespace

extern "C" int32_t instance_setup(const void* pack, uint32_t size, uint32_t heap_bytes, int32_t keep_tables) {
  counted_heap_init(instance_arena, heap_bytes);
  count_model_slots<0>();
  count_image_slots<3>();
  SysVramReset();
  memset(&GameSysWork, 0, sizeof GameSysWork);
  // The first set-up builds the tables even when asked to keep them, as a null sine table shows
  // there are none yet.
  if (keep_tables == 0 || GameMath.sine == nullptr) {
    HeapInit(&SysHeap, instance_sys_arena, sizeof instance_sys_arena);
    MathInitTables();
  } else {
    // The memset above wiped the unit matrix, so it is restored from the saved copy.
    memcpy(GameSysWork.unit_matrix, &start_unit, sizeof start_unit);
    GameMath.random_seed = start_seed;
  }
  memcpy(&start_unit, GameSysWork.unit_matrix, sizeof start_unit);
  start_seed = GameMath.random_seed;
  gum_init(instance_matrix_stack, kStackCounts);
  GameSysWork.projection = &GameDefaultProjection;
  GameSysWork.view_matrix = &GameDefaultView;
  memset(&GameView, 0, sizeof GameView);
  FpackTableInit(kFpackSlots);
  FdbInit(64);
  FdbSetMemory(nullptr, kBankBytes);
  FileSetSource(kFileSourceDisc);
  memset(&GameTexSlots, 0, sizeof GameTexSlots);
  TexSlotInit(kTexSlots);
  ResInit(kResources);
  return pack != nullptr ? instance_open(pack, size) : 0;
}

extern "C" int32_t instance_open(const void* pack, uint32_t size) {
  // Both calls must use the same name, since the open finds the banked pack by it.
  if (FdbAdd("fpack/m.fpk", pack, size, 1) == nullptr) return -3;
  return FpackOpen("fpack/m.fpk", 0);
}
