// The effect objects' scenes as TalvokNative shows them (effect_objects_scene.h): each case
// starts a fresh world and effect system, places a model's nodes, spawns its objects from
// their blocks, steps their frames and shows one frame: the checker stage, then the effect
// list's four passes through the front view. The screen-picture kinds read the frame shown
// before theirs, the previous case's; the flare's texture comes from the disc's pack.
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "effect_objects_scene.h"
#include "effect_scene_stage.h"
#include "effects/objects/eft_beam.h"
#include "effects/objects/eft_chain_band.h"
#include "effects/objects/eft_flare.h"
#include "effects/objects/eft_shatter.h"
#include "effects/objects/eft_shock_ring.h"
#include "effects/objects/spawn.h"
#include "effects/system/eft_res_sets.h"
#include "effects/system/effect_system.h"
#include "guest_test.h"
#include "instance_scene.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "sdk/gu.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kEffectList = 18;
constexpr uint32_t kPasses[] = {0x10, 0x40, 0x80, 0x400000};
constexpr uint32_t kStrandsAllowed = 0x8;
constexpr uint32_t kEndless = static_cast<uint32_t>(-1);
constexpr int32_t kNodes = 8;
constexpr int32_t kTextureSet = 1;

const uint8_t* pack;
uint32_t pack_bytes;

// A model of eight nodes, node i on bone i; the cases place the bones' world matrices.
ModelInstance model;
GmoModel gmo;
GmoBone bones[kNodes];
GmoBone* bone_list[kNodes];
int16_t node_list[kNodes + 1];

uint32_t f32(float v) { return __builtin_bit_cast(uint32_t, v); }

SdkMat4* node(int32_t i) { return reinterpret_cast<SdkMat4*>(bones[i].world); }

void place(int32_t i, float x, float y, float z) {
  sdk_mat4_identity(node(i));
  node(i)->rows[3] = {x, y, z, 1.0f};
}

void make_model() {
  memset(&model, 0, sizeof model);
  memset(&gmo, 0, sizeof gmo);
  memset(bones, 0, sizeof bones);
  node_list[0] = kNodes;
  for (int32_t i = 0; i < kNodes; ++i) {
    bone_list[i] = &bones[i];
    node_list[1 + i] = static_cast<int16_t>(i);
    place(i, -1.5f + 0.4f * static_cast<float>(i), 1.0f, 0.0f);
  }
  gmo.bones = bone_list;
  gmo.bone_count = kNodes;
  model.model = &gmo;
  model.nodes = node_list;
}

// Node 7 swings round an arc above the stage, a step a frame.
void swing_node(uint32_t frame) {
  const float t = -1.2f + 0.1f * static_cast<float>(frame);
  place(7, t, 1.2f + 0.6f * (1.0f - t * t / 2.0f), 0.0f);
}

void run_frames(uint32_t n, bool moving) {
  for (uint32_t i = 0; i < n; ++i) {
    if (moving) swing_node(i);
    TaskRunAll();
  }
}

void show() {
  SysFrameBegin();
  effect_scene_stage();
  for (uint32_t pass : kPasses) TaskSendList(kEffectList, pass, 0);
  EftFlareDraw();
  SysFrameFlush();
  gu_sync();
  SysFrameEnd();
}

void tint(int32_t variant, uint32_t flags, uint32_t fade_in, uint32_t colour) {
  const uint32_t block[14] = {flags,     0,         0x80,      kEffectList, fade_in, kEndless, 4, colour,
                              f32(1.0f), f32(1.0f), f32(1.0f), f32(1.0f),   0,       0};
  EftSpawnTint(nullptr, nullptr, variant, block);
}

void ring_band() {
  const uint32_t block[27] = {0x8, 0x80, kEffectList, 0, 20, 48, f32(1.0f), f32(1.0f), f32(0.2f), f32(0.0f),
                              f32(0.4f), f32(2.0f), f32(0.8f), f32(1.5f), f32(0.0f), 0, 0, 0, 0, f32(1.0f),
                              f32(1.0f), 0, 0xFFFFC080, 0x00FF4000, 0, f32(360.0f), 1};
  EftSpawnRingBand(block);
  run_frames(10, false);
}

void rings() {
  uint32_t block[33] = {0x8, 0x2, 0x80, kEffectList, 0, 1, f32(0.5f), f32(1.5f), f32(0.5f), f32(1.5f), 30, 2, 1, 4,
                        f32(1.0f), f32(1.0f), 0xFFFFFFFF, 0x0080C0FF, 4, kEndless, 4, 0, f32(0.2f), f32(1.0f), 0};
  const uint32_t circle[8] = {0, 0, f32(0.0f), 0, 1, f32(1.0f), f32(1.0f), 0};
  for (uint32_t k = 0; k < 8; ++k) block[25 + k] = circle[k];
  place(0, -1.0f, 1.0f, 0.0f);
  place(1, 1.0f, 1.0f, 0.0f);
  for (uint32_t n = 0; n < 2; ++n) {
    block[25] = n;
    block[6] = block[8] = f32(0.5f + 0.5f * static_cast<float>(n));
    EftSpawnRing(nullptr, &model, block, nullptr);
  }
  run_frames(8, false);
}

void swing() {
  const uint32_t block[23] = {0x8, 0, 0, kEffectList, 2, 0, 10, 4, f32(0.5f), 1, kEndless, 8, 0,
                              7, 0, 0, 0, 0xFFFFFFFF, 7, 0, f32(-60.0f), 0, 0x80FF6040};
  EftSpawnSwing(nullptr, &model, block, nullptr);
  run_frames(14, true);
}

void tether() {
  uint32_t block[25] = {kEftTetherNoBones | 0x8, 0, 0, kEndless, 4};
  block[10] = block[11] = f32(8.0f);
  block[12] = f32(20.0f);
  block[13] = 6;
  block[19] = 0xFFFF8040;
  block[24] = 0x80FFFFFF;
  EftTether* t = EftSpawnTether(nullptr, nullptr, nullptr, block);
  place(0, -1.5f, 1.5f, 0.0f);
  place(1, 1.5f, 1.5f, 0.0f);
  if (t != nullptr) t->end_a = node(0), t->end_b = node(1);
  run_frames(12, false);
}

void lightning() {
  const uint32_t block[21] = {0x8, 0, 0, 0, f32(40.0f), 0, 0, 0, 0, 2, 8, 8, 12, 3, 10, f32(6.0f), f32(12.0f),
                              f32(0.5f), f32(30.0f), f32(0.1f), 0};
  const uint32_t between[4] = {0, 1, 0, 0};
  place(0, -1.5f, 1.2f, 0.0f);
  place(1, 1.5f, 1.2f, 0.0f);
  EftSpawnLightning(nullptr, &model, 0, block, between);
  run_frames(3, false);
}

void strands() {
  GameSysWork.draw_enable |= kStrandsAllowed;
  const uint32_t block[17] = {0, 0, 0, 0, 0, 0, 0, 3, 12, f32(30.0f), f32(6.0f), f32(15.0f), f32(0.0f),
                              f32(1.0f), 0, 0, 0};
  const int32_t groups[] = {6, 1, 2, 3, 4, 5, 6, -2};
  const float radii[kNodes] = {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f};
  EftSpawnStrands(nullptr, &model, nullptr, block, groups, radii);
  run_frames(20, false);
}

void trail_ribbon() {
  const uint32_t block[18] = {0x8, 0, 0xFFFFFFFF, 0x80FFFFFF, f32(1.0f), 0, f32(3.0f), f32(0.9f), f32(10.0f),
                              f32(2.0f), 0, 0, 0, 4, kEndless, 8, 1, 0};
  const SdkVec3 offset = {0.0f, 0.0f, 0.0f};
  EftTrail* ribbon = EftSpawnTrailRibbon(nullptr, &model, 7, &offset, block);
  if (ribbon != nullptr) ribbon->sample_count = 64, ribbon->samples_per_frame = 2;
  run_frames(20, true);
}

void spline_band() {
  const uint32_t block[10] = {0x8, 0, 4, 8, 0, 100, 4, f32(30.0f), f32(5.0f), 0};
  uint32_t entries[20];
  const float heights[4] = {0.4f, 1.6f, 0.8f, 1.8f};
  const uint32_t colours[4] = {0xFF2040FF, 0xFF40FF40, 0xFFFFFF40, 0xFFFF4040};
  for (int32_t i = 0; i < 4; ++i) {
    place(i, -1.5f + static_cast<float>(i), heights[i], 0.0f);
    const uint32_t entry[5] = {static_cast<uint32_t>(i), 0, 0, 0, colours[i]};
    for (int32_t k = 0; k < 5; ++k) entries[5 * i + k] = entry[k];
  }
  EftSpawnSplineBand(nullptr, &model, block, entries);
  run_frames(3, false);
}

void ripple() {
  const uint32_t block[21] = {0x400000, 9, 0x80, kEffectList, 0xFF0000FF, 0x8000FF00, 0x00FF0000, 24, 4,
                              f32(0.01f), f32(0.02f), f32(10.0f), f32(90.0f), f32(0.0f), f32(150.0f), 0, 0, 60, 8, 1,
                              0};
  const SdkVec3 centre = {0.0f, 1.0f, 0.0f};
  EftSpawnRipple(nullptr, nullptr, -1, &centre, block);
  run_frames(20, false);
}

void wave() {
  uint32_t block[20] = {0x4, kEffectList, 0, 0, kEndless, 4};
  for (uint32_t k = 0; k < 4; ++k) {
    block[6 + k] = f32(0.05f * static_cast<float>(k + 1));
    block[10 + k] = f32(0.01f);
    block[14 + k] = f32(0.3f);
  }
  block[18] = 0xFFFFFFFF;
  EftSpawnScreenWave(nullptr, block, 0);
  run_frames(10, false);
}

// The shatter's first words (flags, list, columns, rings, repeat, life, fade-out, delay, shard
// after-life, shard life from and to, grow and break intervals, break delay).
void shatter() {
  uint32_t block[34] = {0x80000008u, kEffectList, 16, 4, 1, 0, 4, 0, 10, 30000, 30001, 1, 1, kEndless};
  const float motion[12] = {0.5f, 2.0f, 50.0f, 150.0f, 5.0f, 20.0f, 0.0f, 60.0f, 0.0f, 360.0f, 0.9f, 1.0f};
  for (uint32_t k = 0; k < 12; ++k) block[14 + k] = f32(motion[k]);
  block[26] = kEndless;
  block[27] = 0xC0FFFFFF, block[28] = 0x00FF8040;
  SdkMat4 at;
  sdk_mat4_identity(&at);
  EftShatterCreate(&at, block);
  run_frames(8, false);
}

// The shatter's first words, then height, inner and outer radius, the shards' motion, the two
// pulls, colours, kill code and id.
void shock_ring() {
  uint32_t block[33] = {0x4, kEffectList, 12, 3, 1, 0, 4, 0, 0, 100, 101, 1, 1, 0};
  const float shape[4] = {0.0f, 1.2f, 0.6f, 1.8f};
  const float motion[9] = {100.0f, 100.0f, 10.0f, 20.0f, 90.0f, 90.0f, 0.0f, 0.0f, 1.0f};
  for (uint32_t k = 0; k < 4; ++k) block[14 + k] = f32(shape[k]);
  for (uint32_t k = 0; k < 9; ++k) block[18 + k] = f32(motion[k]);
  block[27] = block[28] = f32(0.5f);
  block[29] = 0xFF40FF80, block[30] = 0x8040FF80;
  SdkMat4 at;
  sdk_mat4_identity(&at);
  at.rows[3] = {0.0f, 0.1f, 0.0f, 1.0f};
  EftShockRingCreate(&at, block);
  run_frames(6, false);
}

void weapon_trail() {
  uint32_t block[62] = {0x8, 0x200, 0, 0, 4, 0, 0, 0, 0, kEndless};
  block[0x30 / 4] = f32(10.0f), block[0x38 / 4] = 6, block[0x40 / 4] = f32(100.0f), block[0x58 / 4] = f32(100.0f);
  block[0x4c / 4] = 0x80FFFFFF, block[0x60 / 4] = 0x00FF0000;
  block[0x64 / 4] = 8, block[0x68 / 4] = 8, block[0x80 / 4] = f32(100.0f), block[0x88 / 4] = f32(100.0f);
  block[0xa0 / 4] = block[0xa4 / 4] = f32(0.3f), block[0xa8 / 4] = kEndless;
  block[0xb0 / 4] = f32(10.0f), block[0xc0 / 4] = 8, block[0xc4 / 4] = kEndless;
  block[0xc8 / 4] = block[0xdc / 4] = kEndless, block[0xe4 / 4] = f32(3.0f);
  EftSpawnWeaponTrail(nullptr, nullptr, nullptr, nullptr, block);
  run_frames(12, false);
}

// Block: flags, pass mask, -, list, root node and point, half-width, s, texture 1, rate, colour,
// life, kill code, fade-in, fade-out, J, texture 2, split, taper.
void chain_band() {
  const uint32_t block[28] = {0x4 | 0x8000000, 0x80, 0, kEffectList, 0, f32(0.0f), f32(0.0f), f32(0.0f),
                              f32(20.0f), 4, 0, 0, 0, f32(1.0f), 0xFF40A0FF, kEndless, 0, 0, 0, 4, 0, 0, 0, 0,
                              2, f32(2.0f), 3, f32(0.0f)};
  const uint32_t nodes[12] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  place(0, -1.5f, 0.6f, 0.0f);
  place(1, -0.5f, 1.4f, 0.0f);
  place(2, 0.5f, 0.8f, 0.0f);
  place(3, 1.5f, 1.6f, 0.0f);
  EftChainBandCreate(nullptr, &model, block, nodes);
  run_frames(4, false);
}

// Block: flags, n, s, colours, delay, life, kill code, half-width, end ratio, fade-out, draw
// repeat, offset, node; control points {x, y, z, -}.
void beams() {
  const uint32_t block[16] = {0x8, 4, 8, 0xFF0000FF, 0x4000FF00, 0, 0, 0, f32(10.0f), f32(50.0f), 4, 1,
                              f32(0.0f), f32(0.0f), f32(0.0f), 0};
  for (int32_t mode = 0; mode < 3; ++mode) {
    const float y = 0.5f + 0.6f * static_cast<float>(mode);
    const float xs[4] = {-1.8f, -0.6f, 0.6f, 1.8f}, ys[4] = {y, y + 0.5f, y - 0.3f, y + 0.2f};
    uint32_t points[16];
    for (int32_t i = 0; i < 4; ++i) {
      points[4 * i] = f32(xs[i]), points[4 * i + 1] = f32(ys[i]), points[4 * i + 2] = f32(0.0f);
      points[4 * i + 3] = 0;
    }
    EftBeamCreate(nullptr, 0, mode, block, points);
  }
  run_frames(3, false);
}

// The flare's sprites take the pack's soft disc through a resource set.
void flare() {
  EftResSetLoad(EftResSetAcquire(kTextureSet), 0, "eft/objects");
  EftFlareCreate(0, 0.0f, 1.5f, 0.0f, 100.0f, 1.0f, 0.9f, 0.6f);
  EftFlareSetTexture(kTextureSet, 0, 0);
}

void run_case(uint32_t which) {
  // The last case's objects and pools go back before the world starts afresh.
  EftFlareDestroy();
  EftSystemTerm();
  instance_scene_world(pack, pack_bytes);
  EftSystemInit();
  make_model();
  effect_scene_view(0.0f, -6.0f);
  switch (which) {
    case kObjectsFlash:
      tint(0, 0x8, 10, 0xFFFFFFFF);
      run_frames(5, false);
      break;
    case kObjectsVignette:
      tint(1, 0x200004, 0, 0xFF000000);
      run_frames(2, false);
      break;
    case kObjectsRingBand: ring_band(); break;
    case kObjectsRing: rings(); break;
    case kObjectsSwing: swing(); break;
    case kObjectsTether: tether(); break;
    case kObjectsLightning: lightning(); break;
    case kObjectsStrands: strands(); break;
    case kObjectsTrailRibbon: trail_ribbon(); break;
    case kObjectsSplineBand: spline_band(); break;
    case kObjectsRipple: ripple(); break;
    case kObjectsWave: wave(); break;
    case kObjectsShatter: shatter(); break;
    case kObjectsShockRing: shock_ring(); break;
    case kObjectsWeaponTrail: weapon_trail(); break;
    case kObjectsChainBand: chain_band(); break;
    case kObjectsBeam: beams(); break;
    case kObjectsFlare: flare(); break;
    default: break;
  }
  show();
}

}  // namespace

void effect_objects_scenes(const uint8_t* scene_pack, uint32_t bytes) {
  pack = scene_pack;
  pack_bytes = bytes;
  for (uint32_t which = 0; which < kObjectsSceneCases; ++which) run_case(which);
}
