// The particle frame benchmark's program (bench/particle_frame_bench.cpp). Input: frames,
// mode, then a ".par" of five definitions (one per texture group and pass, the fifth a ribbon
// of the first group). Ten emitters keep 500 particles alive, two more hold one ribbon trail
// of 8 each; after 30 frames to fill up, each timed frame is the manager's step (two
// sub-steps) and its four passes into a fresh list. Output: the frames run, the particles
// alive, the quads of the last frame.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/particles/eft_batches.h"
#include "effects/particles/eft_data_slots.h"
#include "effects/particles/eft_emitter.h"
#include "effects/particles/eft_parfuncs.h"
#include "effects/system/eft_manager.h"
#include "effects/system/effect_system.h"
#include "files/res_cache.h"
#include "guest_input.h"
#include "guest_test.h"
#include "render3d/image/img_texture.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"

namespace {

constexpr uint32_t kFileBytes = 16u << 10;
constexpr uint32_t kListWords = 64u << 10;
constexpr uint32_t kFillFrames = 30;
constexpr uint32_t kSteadyEmitters = 10;
constexpr uint32_t kRibbonDef = 4;

// Room for every effect pool (the script bindings' among them) and what the run makes.
FIXED_ADDRESS alignas(64) uint8_t arena[1u << 20];
FIXED_ADDRESS alignas(64) uint8_t sys_area[128u << 10];
FIXED_ADDRESS alignas(16) uint8_t file[kFileBytes];
FIXED_ADDRESS uint32_t display_list[kListWords];
FIXED_ADDRESS ImgTexture texture;

// One batch a pass (bits 7-9); the ribbon joins the first.
const EftBatchSpec kSpecs[] = {{200, 0 << 7}, {200, 1 << 7}, {200, 2 << 7}, {200, 3 << 7}, {100, 0}, {-1, 0}};

void frame() {
  EftManagerTask(GameEffects.manager, kTaskStep);
  ge_list_begin(gu_list(), display_list, kListWords);
  for (uint32_t pass = 0; pass < 4; ++pass) EftManagerTask(GameEffects.manager, 0x10u << pass);
}

uint32_t live_particles() {
  uint32_t count = 0;
  for (uint32_t n = 0; n < kParticleLists; ++n) {
    for (EftpsNode* node = EftpsParticleList(n)->next; !EftpsIsSentinel(node); node = node->next) ++count;
  }
  return count;
}

uint32_t quads() {
  uint32_t filled = 0;
  for (ListLink* l = EftpsBatchList()->next; l != EftpsBatchList(); l = l->next) {
    filled += static_cast<uint32_t>(static_cast<const EftpsBatch*>(l->owner)->filled);
  }
  return filled;
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[3] = {0, 0, 0};
  if (guest_input_read(head, sizeof head) == 0 || head[2] > kFileBytes || guest_input_read(file, (head[2] + 3) & ~3u) == 0) {
    result_put(0xFFFFFFFFu);
    return;
  }
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  TaskInit();
  MathInitTables();
  EftSystemInit();
  GameSysWork.draw_enable = 0x28;
  EftDataSet set = {nullptr, file, ResParChunk(file, head[2], "ptl"), nullptr, ResParChunk(file, head[2], "txg"), nullptr};
  const int32_t slot = EftDataSetFits(&set) != 0 ? EftDataLoad(&set) : -1;
  if (slot < 0) {
    result_put(0xFFFFFFFFu);
    return;
  }
  EftpsBuildBatches(&set, nullptr, kSpecs, slot);
  for (ListLink* l = EftpsBatchList()->next; l != EftpsBatchList(); l = l->next) {
    static_cast<EftpsBatch*>(l->owner)->texture = &texture;
  }
  for (uint32_t i = 0; i < kSteadyEmitters + 2; ++i) {
    EftpsEmitter* e = EftpsEmitterCreate(i & 7, static_cast<uint32_t>(slot), i < kSteadyEmitters ? i & 3 : kRibbonDef);
    if (e == nullptr) continue;
    e->position = {static_cast<float>(i), 0.0f, 5.0f};
    if (i >= kSteadyEmitters) e->parfuncs = EftpsGetParfunc(0);
  }
  for (uint32_t i = 0; i < kFillFrames; ++i) frame();
  for (uint32_t i = 0; i < head[0]; ++i) frame();
  result_put(head[0]);
  result_put(live_particles());
  result_put(quads());
}
