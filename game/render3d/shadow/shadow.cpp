/*
 * Builds and draws fan-shaped ground shadows, and keeps two tables of script rows that are
 * independent of them. ShadowInit has to make the pool before ShadowCreate can place a shadow in
 * it; each shadow is then both a task and a pool entry. ShadowDrawAll walks the pool and
 * ShadowDraw works out the vertices afresh from the model's node at each draw. ShadowTask only
 * moves the state along, and at the end clears the pool entry and deletes the task.
 */
#include "render3d/shadow/shadow.h"

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "core/base/pin.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "fighters/chr_visible.h"
#include "files/draw_verts.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/battle_camera.h"
#include "script/seq_vm.h"
#include "sdk/fatal.h"
#include "sdk/gu.h"
#include "sdk/gum.h"
#include "sdk/string.h"
#include "shared/ge_commands.h"

GAME_PIN(SHADOW_POOL) ShadowPool GameShadows;
// A pool index owns one row, so shadows drawn in the same frame do not overwrite each other's
// vertices. A fan fills 14 of the 16.
GAME_PIN(SHADOW_VERTS) ShadowVertex GameShadowVerts[kShadowPoolMax][kShadowVertices];
GAME_PIN(ROW_TABLE_B) int32_t* GameRowTableB[32];
GAME_PIN(ROW_TABLE_A) int32_t* GameRowTableA[32];

namespace {

constexpr int kShadowTaskList = 26;
// 65536 / 360, a full turn being 65536 units: -30 degrees becomes -5461 after truncation.
constexpr float kUnitsPerDegree = 182.04444f;
constexpr float kGroundLift = 0.05f;
constexpr float kShrinkHeight = 10.0f, kSmallest = 0.2f;
// Centre and rim differ in alpha alone, opaque to zero, so with blending the shadow fades toward
// its edge.
constexpr uint32_t kDiscCentre = 0xFF000000u, kDiscRim = 0x00000000u;
constexpr uint32_t kPolygonCentre = 0xFF181818u, kPolygonRim = 0x00181818u;
constexpr uint32_t kFighterHidden = 0x8;  // in +552
constexpr int32_t kOrbitCameraMode = 10;
constexpr int32_t kRowTableRows = 32;

float cos_deg(float degrees) { return MathCos16(static_cast<int32_t>(degrees * kUnitsPerDegree)); }
float sin_deg(float degrees) { return MathSin16(static_cast<int32_t>(degrees * kUnitsPerDegree)); }

// The model the shadow falls from, null when it draws nothing this frame.
ModelInstance* shadow_model(const Shadow* shadow) {
  if (shadow->fighter == nullptr) {
    ModelInstance* model = shadow->model;
    return model != nullptr && (model->flags & kMdlHidden) == 0 ? model : nullptr;
  }
  // With a fighter, the model is read from the fighter at every call, not from shadow->model, so a
  // changed model is followed. kMdlHidden is tested only for shadows without a fighter.
  const FighterObject* f = shadow->fighter;
  if (ChrIsVisible(f) == 0 || (f->status[kFighterStatus552] & kFighterHidden) != 0) return nullptr;
  return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(f->model));
}

// Writes the centre and the 13 rim vertices in world space. On false no vertex has been written
// and the caller must not draw.
bool fill_vertices(Shadow* shadow, ShadowVertex* v) {
  ModelInstance* model = shadow_model(shadow);
  if (model == nullptr) return false;
  float* m = MdlNodeMatrix(model, shadow->node);
  shadow->node_matrix = m;
  if (m == nullptr) return false;
  const SdkVec3 offset = {shadow->offset[0], shadow->offset[1], shadow->offset[2]};
  SdkVec3 p;
  MtxTransformPoint(&p, reinterpret_cast<const SdkMat4*>(m), &offset);
  // The fan lies flat at 0.05, or 0.05 above the model's root, whatever the height of the node;
  // the node gives just x and z.
  float ground = kGroundLift;
  if ((shadow->flags & kShadowFollowsRoot) != 0) {
    SdkVec3 root;
    MdlGetRootPos(model, &root);
    ground += root.y;
  }
  const bool disc = (shadow->flags & kShadowDisc) != 0;
  v[0] = {disc ? kDiscCentre : kPolygonCentre, p.x, ground, p.z};
  float r = shadow->radius;
  if ((shadow->flags & kShadowShrinks) != 0) {
    // The share falls with the node's world height: at 5 the radius is halved, from 8 up it stays
    // at 0.2 of the full radius, and below 0 it is held at 1.
    const float share = 1.0f - p.y / kShrinkHeight;
    r *= share < kSmallest ? kSmallest : share > 1.0f ? 1.0f : share;
  }
  // Thirteen points 30 degrees apart cover 0 to -360, so the last repeats the first and closes the
  // fan. The negative step sets the winding, which matters because ShadowDraw enables face
  // culling.
  for (int i = 0; i < kShadowRim; ++i) {
    const float a = -30.0f * static_cast<float>(i);
    if (disc) {
      v[1 + i] = {kDiscRim, p.x + r * cos_deg(a), ground, p.z + r * sin_deg(a)};
    } else {
      // The polygon takes its stored offsets as they are; a later change of radius does not reach
      // it.
      v[1 + i] = {kPolygonRim, p.x + shadow->rim_x[i], ground, p.z + shadow->rim_z[i]};
    }
  }
  return true;
}

// The entry's address in the script's package; null for a -1 entry, a row outside 0-31 or
// one never set (the caller, which knows its instruction, decides what that means).
void* entry_in(void* script, int32_t* const* table, int32_t row, int32_t column) {
  // The column is taken as given: it must lie inside the array the row was set to.
  if (row < 0 || row >= kRowTableRows || table[row] == nullptr) return nullptr;
  const int32_t offset = table[row][column];
  return offset == -1 ? nullptr : PkgDataPtr(static_cast<SeqContext*>(script), static_cast<uint32_t>(offset));
}

// Keeps the caller's pointer, not a copy, so the array must live as long as the row is read.
// Setting null makes the row unset again.
void set_row(int32_t** table, int32_t row, const int32_t* array) {
  if (row < 0 || row >= kRowTableRows) sdk_fatal_message("row table: row %d", static_cast<int>(row));
  table[row] = const_cast<int32_t*>(array);
}

}  // namespace

extern "C" {

void ShadowInit(int32_t n) {
  // The vertex buffers are pinned for 50 entries: a larger pool would draw past them.
  if (n > kShadowPoolMax) n = kShadowPoolMax;
  if (n < 0) n = 0;
  // The 4 extra bytes keep the request above zero when n is 0.
  Shadow** entries = static_cast<Shadow**>(HeapAlloc(&MainHeap, static_cast<uint32_t>(n) * sizeof(Shadow*) + 4));
  if (entries == nullptr) return;
  // A null entry means a free place, which is what ShadowCreate searches for.
  memset(entries, 0, static_cast<uint32_t>(n) * sizeof(Shadow*));
  GameShadows.entries = entries;
  GameShadows.count = n;
}

// Returns null without an owner, with a full pool or when no task can be made. The pool entry is
// filled only once the task exists, so a failure leaves the pool as it was.
Shadow* ShadowCreate(FighterObject* fighter, ModelInstance* model, uint32_t flags, int32_t node, float radius) {
  if (fighter == nullptr && model == nullptr) return nullptr;
  int32_t index = 0;
  while (index < GameShadows.count && GameShadows.entries[index] != nullptr) ++index;
  if (index >= GameShadows.count) return nullptr;
  Shadow* shadow = static_cast<Shadow*>(TaskCreate(kShadowTaskList, ShadowTask, sizeof(Shadow)));
  if (shadow == nullptr) return nullptr;
  memset(shadow, 0, sizeof *shadow);
  GameShadows.entries[index] = shadow;
  shadow->state = 0;
  // Shrinking acts on the radius, which only the disc branch of fill_vertices uses; hence 0x20000
  // is stored as 0x30000.
  shadow->flags |= flags | ((flags & kShadowShrinks) != 0 ? static_cast<uint32_t>(kShadowDisc) : 0u);
  if (fighter != nullptr) {
    shadow->fighter = fighter;
    shadow->player = fighter->player;
    shadow->model = reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(fighter->model));
  } else {
    shadow->model = model;
  }
  shadow->radius = radius;
  shadow->node = node;
  shadow->index = index;
  // The polygon's offsets start out as a circle. With radius 2, rim 0 is (2, 0) and rim 3 is about
  // (0, -2).
  for (int i = 0; i < kShadowRim; ++i) {
    shadow->rim_x[i] = radius * cos_deg(-30.0f * static_cast<float>(i));
    shadow->rim_z[i] = radius * sin_deg(-30.0f * static_cast<float>(i));
  }
  return shadow;
}

// A shadow without a fighter answers no targeted message.
int ShadowTask(void* work, uint32_t message) {
  Shadow* shadow = static_cast<Shadow*>(work);
  if (message == kTaskStep) {
    // A stop takes two further steps: the first turns kTaskEnding into kTaskDeleteNow, the second
    // deletes. Until then the shadow remains in the pool and can be drawn.
    if (shadow->state == 0) shadow->state = 1;
    else if (shadow->state == kTaskEnding) shadow->state = kTaskDeleteNow;
    else if (shadow->state == kTaskDeleteNow) {
      shadow->state = -1;
      // The entry must be cleared before TaskDelete, or the draw loop would go on using a deleted
      // task's work.
      if (shadow->index >= 0 && shadow->index < GameShadows.count) GameShadows.entries[shadow->index] = nullptr;
      TaskDelete(work);
      return 1;
    }
    return 0;
  }
  // A message with the top bit set is aimed at one fighter: team and player must both match the
  // task message block.
  if (static_cast<int32_t>(message) < 0) {
    const FighterObject* f = shadow->fighter;
    const TaskMsgBlock& target = GameSysWork.task_message;
    if (f == nullptr || static_cast<uint32_t>(f->team) != target.code || static_cast<uint32_t>(f->player) != target.value) {
      return 0;
    }
    shadow->state = kTaskEnding;
    return 1;
  }
  if ((message & kTaskStop) != 0) {
    shadow->state = kTaskEnding;
    return 1;
  }
  return 0;
}

void ShadowDrawAll(int32_t pass) {
  const BattleCamera* camera = BattleCameraCurrent();
  if (camera != nullptr && camera->mode == kOrbitCameraMode) return;
  for (int32_t i = 0; i < GameShadows.count; ++i) {
    Shadow* shadow = GameShadows.entries[i];
    if (shadow == nullptr) continue;
    const bool second = (shadow->flags & kShadowSecondPass) != 0;
    // Any pass other than 0 counts as the second, so a call with 0 and one with 1 together draw
    // each shadow once.
    if (second == (pass != 0)) ShadowDraw(shadow, i);
  }
}

void ShadowDraw(Shadow* shadow, int32_t index) {
  if (index < 0 || index >= kShadowPoolMax) return;
  const uint32_t saved = gu_enabled_states();
  // Starts with nothing enabled, so states left on by earlier draws do not affect the fan; the
  // model matrix is the identity because the vertices are already in world space.
  gu_set_enabled_states(0);
  gum_matrix_mode(GUM_MODEL);
  gum_load_identity();
  gum_update();
  gu_enable(GU_CULL_FACE);
  RendSetBlendMode(1);
  RendSetDepthMode(3);
  ShadowVertex* v = GameShadowVerts[index];
  if (fill_vertices(shadow, v)) DrawVertsColor(v, GE_PRIM_TRIANGLE_FAN, 1 + kShadowRim);
  // The states come back whether or not the shadow was drawn.
  gu_set_enabled_states(saved);
  // Blend mode 1 and the depth function set above are still the pending values, so the flush
  // commits them and does not bring back earlier ones.
  RendFlushState();
}

void RowTableASet(int32_t row, const int32_t* array) { set_row(GameRowTableA, row, array); }
void RowTableBSet(int32_t row, const int32_t* array) { set_row(GameRowTableB, row, array); }
void* RowTableAGet(void* script, int32_t row, int32_t column) { return entry_in(script, GameRowTableA, row, column); }
void* RowTableBGet(void* script, int32_t row, int32_t column) { return entry_in(script, GameRowTableB, row, column); }

}  // extern "C"
