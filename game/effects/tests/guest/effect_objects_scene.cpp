// The effect objects' scenes as TalvokNative shows them (effect_objects_scene.h): each case
// starts a fresh world and effect system, places a model's nodes, spawns its objects from
// their blocks, steps their frames and shows its frame: the checker stage, then the effect
// list's four passes through the front view. The screen-picture kinds read the frame buffer
// on display when their frame began, which is still the one the frame draws into: the stage
// drawn before them. The textured ring's and the flare's texture comes from the disc's pack.
#include "core/base/game_rand.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "effect_objects_scene.h"
#include "effect_scene_stage.h"
#include "effects/objects/eft_beam.h"
#include "effects/objects/eft_chain_band.h"
#include "effects/objects/eft_flare.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_shatter.h"
#include "effects/objects/eft_shock_ring.h"
#include "effects/objects/spawn.h"
#include "effects/system/eft_res_sets.h"
#include "effects/system/effect_system.h"
#include "guest_test.h"
#include "instance_scene.h"
#include "object_blocks.h"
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
constexpr uint32_t kMainSeed = 1;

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

// The pack's texture dictionary as the scenes' resource set.
void load_textures() { EftResSetLoad(EftResSetAcquire(kTextureSet), 0, "eft/objects"); }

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

// A ring block of one camera-facing circle on `node`: from size `from` to 1.5 over 30 frames in
// loop mode 2 on curves 1 and 4, endless, fading in and out over 4 frames, pulsing from 0.2.
void ring_block(uint32_t (&block)[33], uint32_t flags, uint32_t kind, float from, uint32_t node) {
  const uint32_t words[33] = {flags, kind, 0x80, kEffectList, 0, 1, f32(from), f32(1.5f), f32(from), f32(1.5f), 30, 2,
                              1, 4, f32(1.0f), f32(1.0f), 0xFFFFFFFF, 0x0080C0FF, 4, kEndless, 4, 0, f32(0.2f),
                              f32(1.0f), 0, node, 0, f32(0.0f), 0, 1, f32(1.0f), f32(1.0f), 0};
  for (uint32_t k = 0; k < 33; ++k) block[k] = words[k];
}

void rings() {
  uint32_t block[33];
  place(0, -1.0f, 1.0f, 0.0f);
  place(1, 1.0f, 1.0f, 0.0f);
  for (uint32_t n = 0; n < 2; ++n) {
    ring_block(block, 0x8, kEftRingPulse, 0.5f + 0.5f * static_cast<float>(n), n);
    EftSpawnRing(nullptr, &model, block, nullptr);
  }
  run_frames(8, false);
}

// The textured ring's petals are the pack's soft disc, once a segment (u 1/30 of a degree);
// the refraction ring over the checker's far edge samples its rim half as far out again.
void image_rings() {
  load_textures();
  uint32_t block[33];
  place(0, -1.0f, 1.2f, 0.0f);
  place(1, 1.0f, 0.4f, 0.0f);
  ring_block(block, kEftRingImage | 0x8, 0, 0.8f, 0);
  block[14] = f32(1.0f / 30.0f);
  block[17] = 0xFF40C0FF;
  EftRing* textured = EftSpawnRing(nullptr, &model, block, nullptr);
  const uint32_t soft_disc[3] = {kTextureSet, 0, 0};
  if (textured != nullptr) textured->texture = EftObjTextureRef(nullptr, soft_disc);
  ring_block(block, kEftRingScreen | 0x4, 0, 1.2f, 1);
  block[14] = block[15] = f32(0.5f);
  block[17] = 0xFFFFFFFF;
  EftSpawnRing(nullptr, &model, block, nullptr);
  run_frames(8, false);
}

void swing() {
  const uint32_t block[23] = {0x8, 0, 0, kEffectList, 2, 0, 10, 4, f32(0.5f), 1, kEndless, 8, 0,
                              7, 0, 0, 0, 0xFFFFFFFF, 7, 0, f32(-60.0f), 0, 0x80FF6040};
  EftSpawnSwing(nullptr, &model, block, nullptr);
  run_frames(14, true);
}

// The streak is filled and drawn in the draw passes: all its frames but the last are shown
// here, the last by the case.
void streak() {
  const uint32_t block[16] = {0x8, 0, 0x80, kEffectList, 0, 6, 4, 0xFFFFFFFF, 0x00FF8020, 1, kEndless, 4, 0,
                              f32(40.0f), f32(0.2f), 1};
  const uint32_t at_node[4] = {7, 0, 0, 0};
  EftSpawnStreak(nullptr, &model, block, at_node);
  for (uint32_t frame = 0; frame < kObjectsStreakFrames; ++frame) {
    swing_node(2 * frame);
    TaskRunAll();
    if (frame + 1 < kObjectsStreakFrames) show();
  }
}

void tether() {
  uint32_t block[25];
  tether_block(block);
  EftTether* t = EftSpawnTether(nullptr, nullptr, nullptr, block);
  place(0, -1.5f, 1.5f, 0.0f);
  place(1, 1.5f, 1.5f, 0.0f);
  if (t != nullptr) t->end_a = node(0), t->end_b = node(1);
  run_frames(12, false);
}

void lightning() {
  uint32_t block[21];
  lightning_block(block);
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
  uint32_t block[18];
  trail_ribbon_block(block);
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

// Over the checker's far edge, white to a clear rim, growing from 1.2 to 1.5.
void ripple() {
  const uint32_t block[21] = {0x400000 | 0x4, 9, 0x80, kEffectList, 0xFFFFFFFF, 0xFFFFFFFF, 0x00FFFFFF, 24, 4,
                              f32(0.01f), f32(0.02f), f32(10.0f), f32(90.0f), f32(120.0f), f32(150.0f), 0, 0, 60, 8, 1,
                              0};
  const SdkVec3 centre = {0.0f, 0.3f, 0.0f};
  EftSpawnRipple(nullptr, nullptr, -1, &centre, block);
  run_frames(20, false);
}

void wave() {
  uint32_t block[20];
  screen_wave_block(block, 0.01f);
  EftSpawnScreenWave(nullptr, block, 0);
  run_frames(10, false);
}

void shatter() {
  uint32_t block[34];
  shatter_block(block, 16, 4);
  SdkMat4 at;
  sdk_mat4_identity(&at);
  EftShatterCreate(&at, block);
  run_frames(8, false);
}

// The shatter block's first words (object_blocks.h), then height, inner and outer radius, the
// shards' motion, the two pulls, colours, kill code and id.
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
  uint32_t block[62];
  weapon_trail_block(block);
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

// The flare's sprites take the pack's soft disc.
void flare() {
  load_textures();
  EftFlareCreate(0, 0.0f, 1.5f, 0.0f, 100.0f, 1.0f, 0.9f, 0.6f);
  EftFlareSetTexture(kTextureSet, 0, 0);
}

void run_case(uint32_t which) {
  // The last case's objects and pools go back before the world starts afresh.
  EftFlareDestroy();
  EftSystemTerm();
  instance_scene_world(pack, pack_bytes);
  // The world's start seeds the main generator from the clock, which runs with the program's
  // own work: a fixed seed keeps the ripple's random colours the same from build to build.
  MathSeedRandom(kMainSeed);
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
    case kObjectsImageRings: image_rings(); break;
    case kObjectsSwing: swing(); break;
    case kObjectsStreak: streak(); break;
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
