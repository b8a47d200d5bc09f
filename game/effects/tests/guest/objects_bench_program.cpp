// The effect objects' benchmark program (bench/effect_objects_bench.cpp). Input: frames. A
// busy hit frame of the kinds built: two ring bands of 48 segments (one plain, one
// image-textured), a flash tint, a fan vignette, a tether between two bones, a screen wave, a
// weapon trail of 8 x 8 points with its tail, a screen shatter that breaks into 198 long-lived
// shards within its first frames, two pulsing rings, two streaks and a swing sheet on the moving
// bone, a trail ribbon of 128 samples and lightning sending 8 bolts every 10 frames, all endless;
// each timed frame steps every task and sends the passes 0x10, 0x40, 0x80 and
// 0x400000 to the effect list, drawing into a fresh list. Output: the frames run, the tasks
// alive and the words the last frame's list took.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "effects/objects/eft_ring_band.h"
#include "effects/objects/eft_screen_wave.h"
#include "effects/objects/eft_shatter.h"
#include "effects/objects/eft_tether.h"
#include "effects/objects/eft_tint.h"
#include "effects/objects/spawn.h"
#include "effects/system/effect_system.h"
#include "render3d/view/view_camera.h"
#include "guest_input.h"
#include "guest_test.h"
#include "object_blocks.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"

namespace {

constexpr uint32_t kListWords = 64u << 10;
constexpr uint32_t kEffectList = 18;
constexpr uint32_t kPasses[] = {0x10, 0x40, 0x80, 0x400000};

// Room for every effect pool (the script bindings' among them) and what the run makes.
FIXED_ADDRESS alignas(64) uint8_t arena[1u << 20];
FIXED_ADDRESS alignas(64) uint8_t sys_area[128u << 10];
FIXED_ADDRESS uint32_t display_list[kListWords];
SdkMat4 bones[2];

uint32_t f32(float v) { return __builtin_bit_cast(uint32_t, v); }

// The kinds that follow the moving bone.
void spawn_hit_kinds(void) {
  uint32_t ring[33] = {0x8, 0x2, 0x80, kEffectList, 0, 1, f32(0.5f), f32(2.0f), f32(0.5f), f32(2.0f), 30, 2, 1, 4,
                       f32(1.0f), f32(1.0f), 0xFFFFFFFF, 0x00FFFFFF, 4, static_cast<uint32_t>(-1), 4, 0, f32(0.2f),
                       f32(1.0f), 0};
  const uint32_t circle[8] = {0, 0, f32(1.0f), 0, 1, f32(1.0f), f32(1.0f), 0};
  for (uint32_t k = 0; k < 8; ++k) ring[25 + k] = circle[k];
  for (int i = 0; i < 2; ++i) EftSpawnRing(nullptr, nullptr, ring, nullptr);
  const uint32_t streak[16] = {0x8, 0, 0x80, kEffectList, 0, 8, 3, 0xFFFFFFFF, 0x80FF8040, 1, static_cast<uint32_t>(-1),
                               8, 0, f32(20.0f), f32(0.3f), 1};
  const uint32_t point[4] = {0, 0, 0, 0};
  for (int i = 0; i < 2; ++i) {
    EftStreak* s = EftSpawnStreak(nullptr, nullptr, streak, point);
    if (s != nullptr) s->node_matrix = &bones[1];
  }
  const uint32_t swing[23] = {0x8, 0, 0, kEffectList, 2, 0, 10, 4, f32(0.5f), 1, static_cast<uint32_t>(-1), 8, 0,
                              0, 0, 0, 0, 0xFFFFFFFF, 0, 0, f32(100.0f), 0, 0x80FFFFFF};
  EftSwing* sheet = EftSpawnSwing(nullptr, nullptr, swing, nullptr);
  for (EftObjLink* l = sheet != nullptr ? sheet->edges.next : nullptr; l != nullptr && l != &sheet->edges; l = l->next) {
    static_cast<EftSwingEdge*>(l->data)->node_matrix = &bones[1];
  }
  uint32_t trail[18];
  trail_ribbon_block(trail);
  EftTrail* ribbon = EftSpawnTrailRibbon(nullptr, nullptr, 0, nullptr, trail);
  if (ribbon != nullptr) {
    ribbon->matrix = &bones[1];
    ribbon->sample_count = 128;
    ribbon->samples_per_frame = 4;
  }
  uint32_t bolts[21];
  lightning_block(bolts);
  const uint32_t between[4] = {0, 1, 0, 0};
  EftLightning* e = EftSpawnLightning(nullptr, nullptr, 0, bolts, between);
  if (e != nullptr) e->start_node = &bones[0], e->direction_node = &bones[1];
}

void spawn(void) {
  for (uint32_t i = 0; i < 2; ++i) {
    const uint32_t band[27] = {0x8u | (i == 1 ? 0x80u : 0u), 0x80, kEffectList, 0, 1u << 30, 48, f32(1.0f),
                               f32(1.0f), f32(0.5f), f32(0.0f), f32(0.2f), f32(3.0f), f32(0.5f), f32(1.0f), f32(0.4f),
                               0, 0, 0, 0, f32(1.0f), f32(1.0f), 0, 0xFFFFFFFF, 0x00FFFFFF, 0, f32(360.0f), 1};
    EftSpawnRingBand(band);
  }
  const uint32_t flash[14] = {0x8, 0, 0x80, kEffectList, 0, static_cast<uint32_t>(-1), 4, 0xC0FFFFFF,
                              f32(1.0f), f32(1.0f), f32(1.0f), f32(1.0f), 0, 0};
  EftSpawnTint(nullptr, nullptr, 0, flash);
  uint32_t vignette[14] = {0x200004, 0, 0x80, kEffectList, 0, static_cast<uint32_t>(-1), 4, 0xFF000000,
                           f32(1.0f), f32(1.0f), f32(1.0f), f32(1.0f), 0, 0};
  EftSpawnTint(nullptr, nullptr, 1, vignette);
  uint32_t tether[25];
  tether_block(tether);
  EftTether* t = EftSpawnTether(nullptr, nullptr, nullptr, tether);
  for (uint32_t k = 0; k < 2; ++k) {
    sdk_mat4_identity(&bones[k]);
    bones[k].rows[3] = {static_cast<float>(k) * 1.5f, 1.0f, 0.0f, 1.0f};
  }
  if (t != nullptr) t->end_a = &bones[0], t->end_b = &bones[1];
  uint32_t wave[20];
  screen_wave_block(wave, 0.004f);
  EftSpawnScreenWave(nullptr, wave, 0);
  // The shatter: 22 columns and 5 rings, one ring a frame, breaking once complete.
  uint32_t shatter[34];
  shatter_block(shatter, 22, 5);
  SdkMat4 place;
  sdk_mat4_identity(&place);
  EftShatterCreate(&place, shatter);
  // The weapon trail: its tail, 8 control points of 8 subdivisions unrolled over 8 frames.
  uint32_t trail[62];
  weapon_trail_block(trail);
  EftSpawnWeaponTrail(nullptr, nullptr, nullptr, nullptr, trail);
  spawn_hit_kinds();
}

void frame(uint32_t n) {
  bones[1].rows[3].y = 1.0f + 0.01f * static_cast<float>(n & 63);
  bones[1].rows[3].x = 1.5f + 0.05f * static_cast<float>(n & 15);
  TaskRunAll();
  ge_list_begin(gu_list(), display_list, kListWords);
  for (uint32_t pass : kPasses) TaskSendList(kEffectList, pass, 0);
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t frames = 0;
  if (guest_input_read(&frames, sizeof frames) == 0) {
    result_put(0xFFFFFFFFu);
    return;
  }
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  TaskInit();
  MathInitTables();
  EftSystemInit();
  ViewClearCurrent();  // the frame's default projection, which the shatter's break projects through
  spawn();
  for (uint32_t i = 0; i < frames; ++i) frame(i);
  result_put(frames);
  result_put(TaskCount());
  result_put(static_cast<uint32_t>(ge_list_size(gu_list())));
}
