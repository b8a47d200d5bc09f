// Guest entries that the effect objects' tests call one at a time: a fresh heap, task ring and
// effect system, one owner fighter, and a display list the objects draw into.
#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/spine/pause.h"
#include "effects/objects/eft_beam.h"
#include "effects/objects/eft_chain_band.h"
#include "effects/objects/eft_emit_trail.h"
#include "effects/hits/eft_hit_effect.h"
#include "effects/objects/eft_flare.h"
#include "effects/objects/eft_lightning.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_ring.h"
#include "effects/objects/eft_ring_band.h"
#include "effects/objects/eft_ripple.h"
#include "effects/objects/eft_screen_wave.h"
#include "effects/objects/eft_shatter.h"
#include "effects/objects/eft_shock_ring.h"
#include "effects/objects/eft_spline_band.h"
#include "effects/objects/eft_streak.h"
#include "effects/objects/eft_swing.h"
#include "effects/objects/eft_tether.h"
#include "effects/objects/eft_tint.h"
#include "effects/objects/eft_trail_ribbon.h"
#include "effects/objects/eft_unproject.h"
#include "effects/objects/spawn.h"
#include "effects/system/eft_res_sets.h"
#include "effects/system/effect_system.h"
#include "files/tex_dict.h"
#include "render3d/image/img_texture.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/gum.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kListWords = 16384;
// At the fixed address: the shared image's zeroed data must stay below it.
FIXED_ADDRESS alignas(64) uint8_t objects_arena[1024u << 10];
FIXED_ADDRESS alignas(64) uint8_t objects_system_arena[256u << 10];
FIXED_ADDRESS alignas(16) uint32_t display_list[kListWords];
uint32_t answer[2];
bool tables_made;

uint32_t free_records(const ItemPool* pool) {
  if (pool == nullptr) return 0;
  uint32_t n = 0;
  for (const uint32_t* link = pool->free_head; link != nullptr; link = reinterpret_cast<const uint32_t*>(*link)) ++n;
  return n;
}

}  // namespace

FighterObject eft_objects_fighter;

extern "C" {

// The system started over a fresh heap and ring; the owner cleared (slot 20, time step 1.0),
// play neither paused nor held, and the display list empty.
void eft_objects_setup(void) {
  HeapInit(&MainHeap, objects_arena, sizeof objects_arena - 16);
  TaskInit();
  if (!tables_made) {
    HeapInit(&SysHeap, objects_system_arena, sizeof objects_system_arena - 16);
    MathInitTables();
    tables_made = true;
  }
  memset(&eft_objects_fighter, 0, sizeof eft_objects_fighter);
  eft_objects_fighter.slot = 20;
  eft_objects_fighter.time_step = 1.0f;
  memset(&GameBattle, 0, sizeof GameBattle);
  memset(&GamePause, 0, sizeof GamePause);
  GameSysWork.kill_target = 0;
  GameSysWork.kill_code = 0;
  ViewClearCurrent();
  GameEffects.started = 0;
  EftSystemInit();
  ge_list_begin(gu_list(), display_list, kListWords);
}

FighterObject* eft_objects_owner(void) { return &eft_objects_fighter; }
BattleState* eft_objects_battle(void) { return &GameBattle; }
PauseState* eft_objects_pause(void) { return &GamePause; }
SysWork* eft_objects_sys_work(void) { return &GameSysWork; }
uint32_t* eft_objects_handled(void) { return &TaskHandledCount; }

// The display list begun again; its start.
uint32_t* eft_objects_list_begin(void) {
  ge_list_begin(gu_list(), display_list, kListWords);
  return display_list;
}
uint32_t eft_objects_list_words(void) { return static_cast<uint32_t>(ge_list_size(gu_list())); }

// {answer, flags after} of EftObjEndCheck.
const uint32_t* eft_objects_end_check(FighterObject* who, uint32_t flags, int32_t state) {
  answer[0] = static_cast<uint32_t>(EftObjEndCheck(who, &flags, state));
  answer[1] = flags;
  return answer;
}

// Free records of pool `index` of the effect system, and of the emitter trails' block pool.
uint32_t eft_objects_pool_free(int32_t index) { return free_records(GameEffects.pools[index]); }
uint32_t eft_objects_trail_blocks_free(void) { return free_records(EftEmitTrailBlockPool()); }
uint32_t eft_objects_heap_used(void) { return HeapUsedBlocks(&MainHeap); }

// The flare command's eight values {x, y, z, size, red, green, blue, type}, as it passes them.
EftFlare* eft_objects_flare(const float* values) {
  EftFlareCreate(static_cast<int32_t>(values[7]), values[0], values[1], values[2], values[3], values[4], values[5],
                 values[6]);
  return EftFlareCurrent();
}
// EftDirTo's answer for two points.
const SdkVec4* eft_objects_dir_to(const SdkVec3* from, const SdkVec3* to) {
  static SdkVec4 out;
  EftDirTo(from, to, &out);
  return &out;
}

// The game's sine table.
const float* eft_objects_sine(void) { return GameMath.sine; }
// The GU's projection and view matrices loaded (the model matrix the identity).
void eft_objects_load_matrices(const SdkMat4* projection, const SdkMat4* view) {
  gum_matrix_mode(GUM_PROJECTION);
  gum_load_matrix(projection);
  gum_matrix_mode(GUM_VIEW);
  gum_load_matrix(view);
  gum_matrix_mode(GUM_MODEL);
  gum_load_identity();
}
// A view made current by its own start (its projection block the frame's).
ViewCamera* eft_objects_view(void) {
  static ViewCamera view;
  ViewInit(&view, 0);
  return &view;
}
// EftUnprojectScreen of the screen point {x, y}.
const SdkVec4* eft_objects_unproject(const float* point) {
  static SdkVec4 out;
  EftUnprojectScreen(&out, point[0], point[1]);
  return &out;
}

// A model's parts: up to 8 bones and 151 nodes.
struct ModelParts {
  ModelInstance model;
  GmoModel gmo;
  GmoBone bones[8];
  GmoBone* bone_list[8];
  int16_t nodes[152];
};

// `parts` made afresh: `bone_count` bones with identity world matrices, `node_count` nodes
// without a bone; the caller puts nodes on bones.
ModelInstance* fresh_model(ModelParts* parts, int32_t bone_count, int32_t node_count) {
  memset(parts, 0, sizeof *parts);
  parts->nodes[0] = static_cast<int16_t>(node_count);
  for (int32_t i = 1; i <= node_count; ++i) parts->nodes[i] = -1;
  for (int32_t i = 0; i < bone_count; ++i) {
    parts->bone_list[i] = &parts->bones[i];
    sdk_mat4_identity(reinterpret_cast<SdkMat4*>(parts->bones[i].world));
  }
  parts->gmo.bones = parts->bone_list;
  parts->gmo.bone_count = bone_count;
  parts->model.model = &parts->gmo;
  parts->model.nodes = parts->nodes;
  return &parts->model;
}

// A model of `count` bones (at most 8) whose nodes are the bones in order, its world matrices
// the identity; MdlNodeMatrix answers them.
ModelInstance* eft_objects_model(int32_t count) {
  static ModelParts parts;
  ModelInstance* model = fresh_model(&parts, count, count);
  for (int32_t i = 0; i < count; ++i) parts.nodes[1 + i] = static_cast<int16_t>(i);
  return model;
}

// A fighter-sized model for the hit swing: nodes 0-150, node 130 on bone 0 and node 150 on
// bone 1 (identity world and local matrices), every other node without a bone.
ModelInstance* eft_objects_hit_model(void) {
  static ModelParts parts;
  constexpr int32_t kBones = 2;
  ModelInstance* model = fresh_model(&parts, kBones, 151);
  parts.nodes[1 + 130] = 0;
  parts.nodes[1 + 150] = 1;
  for (int32_t i = 0; i < kBones; ++i) sdk_mat4_identity(reinterpret_cast<SdkMat4*>(parts.bones[i].local));
  return model;
}

// Resource set `id` taken with two dictionaries of four items each (every set taken so shares
// them); their items, dictionary n's item k at index 4 n + k.
TexDictItem* eft_objects_res_set(int32_t id) {
  static TexDictItem items[2][4];
  static uint32_t counts[2];
  static TexDict dicts[2];
  EftResourceSet* set = EftResSetAcquire(id);
  for (uint32_t n = 0; n < 2 && set != nullptr; ++n) {
    counts[n] = 4;
    dicts[n] = {&counts[n], items[n]};
    set->dicts[n] = &dicts[n];
  }
  return &items[0][0];
}

uint32_t eft_objects_fuzz(const uint8_t* bytes, uint32_t size);
void eft_hit_setup(int32_t character, int32_t motion);
FighterObject* eft_hit_fighter(int32_t i);
const void* eft_hit_log(void);
float* eft_hit_node(int32_t n, int32_t local);
void eft_hit_drop_body_node(void);

void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(eft_objects_setup),      reinterpret_cast<const void*>(eft_objects_owner),
      reinterpret_cast<const void*>(eft_objects_battle),     reinterpret_cast<const void*>(eft_objects_pause),
      reinterpret_cast<const void*>(eft_objects_sys_work),   reinterpret_cast<const void*>(eft_objects_handled),
      reinterpret_cast<const void*>(eft_objects_list_begin), reinterpret_cast<const void*>(eft_objects_list_words),
      reinterpret_cast<const void*>(eft_objects_end_check),  reinterpret_cast<const void*>(eft_objects_pool_free),
      reinterpret_cast<const void*>(eft_objects_heap_used),  reinterpret_cast<const void*>(EftObjHidden),
      reinterpret_cast<const void*>(EftObjPaused),           reinterpret_cast<const void*>(EftObjBlendMode),
      reinterpret_cast<const void*>(EftTintCreate),          reinterpret_cast<const void*>(EftSpawnTint),
      reinterpret_cast<const void*>(EftRingBandCreate),      reinterpret_cast<const void*>(EftSpawnRingBand),
      reinterpret_cast<const void*>(TaskSend),               reinterpret_cast<const void*>(TaskRunAll),
      reinterpret_cast<const void*>(TaskBroadcast),          reinterpret_cast<const void*>(TaskIsLive),
      reinterpret_cast<const void*>(EftSystemTerm),          reinterpret_cast<const void*>(EftTetherCreate),
      reinterpret_cast<const void*>(EftTetherShape),         reinterpret_cast<const void*>(EftSpawnScreenWave),
      reinterpret_cast<const void*>(eft_objects_fuzz),       reinterpret_cast<const void*>(eft_objects_flare),
      reinterpret_cast<const void*>(eft_objects_dir_to),     reinterpret_cast<const void*>(EftFlareDestroy),
      reinterpret_cast<const void*>(EftFlareSetCells),       reinterpret_cast<const void*>(EftFlareSetDistances),
      reinterpret_cast<const void*>(EftFlareScale),          reinterpret_cast<const void*>(EftFlareCurrent),
      reinterpret_cast<const void*>(EftSpawnRipple),         reinterpret_cast<const void*>(EftShatterCreate),
      reinterpret_cast<const void*>(EftShockRingCreate),     reinterpret_cast<const void*>(EftShatterCaptureSide),
      reinterpret_cast<const void*>(eft_objects_sine),       reinterpret_cast<const void*>(eft_objects_load_matrices),
      reinterpret_cast<const void*>(eft_objects_view),       reinterpret_cast<const void*>(eft_objects_unproject),
      reinterpret_cast<const void*>(EftBeamCreate),          reinterpret_cast<const void*>(EftChainBandCreate),
      reinterpret_cast<const void*>(eft_objects_model),      reinterpret_cast<const void*>(MdlNodeMatrix),
      reinterpret_cast<const void*>(EftSpawnWeaponTrail),    reinterpret_cast<const void*>(EftSpawnChainBand),
      reinterpret_cast<const void*>(EftTrailCreate),         reinterpret_cast<const void*>(EftSpawnTrailRibbon),
      reinterpret_cast<const void*>(EftRingCreate),          reinterpret_cast<const void*>(EftSpawnRing),
      reinterpret_cast<const void*>(EftSwingCreate),         reinterpret_cast<const void*>(EftSpawnSwing),
      reinterpret_cast<const void*>(EftEmitTrailCreate),     reinterpret_cast<const void*>(EftEmitTrailAddChoice),
      reinterpret_cast<const void*>(EftEmitTrailSetConditions), reinterpret_cast<const void*>(EftEmitTrailAddKillCode),
      reinterpret_cast<const void*>(eft_objects_trail_blocks_free), reinterpret_cast<const void*>(EftStreakCreate),
      reinterpret_cast<const void*>(EftSpawnStreak),         reinterpret_cast<const void*>(EftLightningCreate),
      reinterpret_cast<const void*>(EftSpawnLightning),      reinterpret_cast<const void*>(EftSplineBandCreate),
      reinterpret_cast<const void*>(EftSpawnSplineBand),     reinterpret_cast<const void*>(EftStrandsCreate),
      reinterpret_cast<const void*>(EftSpawnStrands),        reinterpret_cast<const void*>(EftHitSwing),
      reinterpret_cast<const void*>(EftHitSwingEdges),       reinterpret_cast<const void*>(eft_objects_hit_model),
      reinterpret_cast<const void*>(eft_objects_res_set),    reinterpret_cast<const void*>(eft_hit_setup),
      reinterpret_cast<const void*>(eft_hit_fighter),        reinterpret_cast<const void*>(eft_hit_log),
      reinterpret_cast<const void*>(eft_hit_node),           reinterpret_cast<const void*>(eft_hit_drop_body_node),
      reinterpret_cast<const void*>(EftSpawnHitEffect),      reinterpret_cast<const void*>(ImgBindTexture)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
