/*
 * Turns a model instance into commands in the graphics library's open list. MdlDraw and
 * MdlDrawNoCull set state bits on the model, then go through draw_parts, which follows the
 * instance's draw order and writes each part's tags into its meshes and materials just before
 * drawing it. MdlDrawSimple and MdlDrawFlat end in GmoDraw for the whole model, so the draw order
 * and the tags play no role there. Both routes use an identity model matrix, which leaves the
 * placement to the model's bones. State written into meshes, materials and bones stays there after
 * the draw.
 */
#include "render3d/model/mdl_draw.h"

#include "core/base/sys_work.h"
#include "core/spine/game_records.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/gmo/gmo_draw.h"
#include "render3d/gmo/gmo_list.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/gum.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kPlainDrawFlag = 0x100;  // in the game state record's flags word
constexpr uint32_t kFogStateBit = 0x2;
constexpr uint32_t kCullStateBit = 0x8;
constexpr uint32_t kDepthTestBit = 0x10, kDepthWriteBit = 0x20;
constexpr uint32_t kMaterialGroup = 0x100000;

// Holds one material at a time; each part that shares its predecessor's material overwrites it.
GmoMaterial scratch_material;

bool fog_condition(const ModelInstance* instance) {
  return (GameState.words[3] & kPlainDrawFlag) != 0 && (instance->flags & kMdlKeepGmoFlag2) == 0;
}

// Records in lock_mask that the mesh decides this state itself, and in state_bits what it decides:
// with bit 0x10 and on false, 0x10 is set in the first and cleared in the second.
void lock(GmoMesh* mesh, uint32_t bit, bool on) {
  mesh->lock_mask |= bit;
  mesh->state_bits = on ? mesh->state_bits | bit : mesh->state_bits & ~bit;
}

// The material of the part's first mesh, or null.
const GmoMaterial* first_material(GmoModel* model, const GmoPart* part) {
  if (part == nullptr || part->mesh_count < 1 || part->meshes[0] == nullptr) return nullptr;
  const int32_t m = part->meshes[0]->material;
  return m >= 0 ? GmoGetMaterial(model, m) : nullptr;
}

// The parts in draw order through the list the graphics library has open.
void draw_parts(ModelInstance* instance) {
  GmoModel* model = instance->model;
  GeListWriter* writer = gu_list();
  // Pending matrices have to reach the list before GmoDrawBegin is given the write position and
  // the bytes left, for example 4000 for 1000 free words.
  gum_update();
  if (writer->overflow) return;
  uint32_t bytes = static_cast<uint32_t>(4 * (writer->end - writer->next));
  GmoDrawBegin(model, &writer->next, &bytes, 0xFFFF);
  GmoSetStateMask(model->group_state_mask | kMaterialGroup);
  const GmoPart* previous = nullptr;
  for (int32_t i = 0; i < instance->part_count && i < kMdlMaxParts; ++i) {
    // Entry 0 holds the highest order value and not a part, so the parts start at entry 1.
    const int32_t p = instance->draw_order[1 + i];
    if (p >= instance->part_count) continue;
    const ModelPartRecord& record = instance->parts[p];
    if ((record.flags & kPartHidden) != 0) continue;
    GmoBone* bone = GmoGetBone(model, record.bone);
    if (bone == nullptr || bone->visibility == 0) continue;
    GmoBoneDrawState(bone, model);
    GmoPart* part = GmoGetPart(model, p);
    if (part == nullptr) continue;
    // Two parts can use the same material, so the blend values must be written right before this
    // part's draw; otherwise another part's tags could still be in them.
    MdlPartMaterialState(model, part, &record);
    // The record at the loop's position decides, as the draw always did (the same one
    // unless parts are ordered).
    const GmoMaterial* material = first_material(model, part);
    // With the order 2, 0, 1 the first turn draws part 2 but tests the tags of part 0. Skipped
    // parts do not reach the assignment to previous, so it is the last part drawn.
    if ((instance->parts[i].tags & kTagShareMaterial) != 0 && previous != nullptr && previous->mesh_count == 1 &&
        material != nullptr && first_material(model, previous) == material) {
      memcpy(&scratch_material, material, sizeof scratch_material);
      GmoSelectMaterialPass(&scratch_material, model, 0);
    }
    GmoDrawPart(part, bone, model, 0xFFFF);
    previous = part;
  }
  GmoDrawEnd(model);
  // The parts were drawn with their bones' matrices, so the model matrix is written again for
  // whatever the list draws next.
  gum_matrix_mode(GUM_MODEL);
  gum_rewrite(GUM_MODEL);
  gum_update();
}

void draw_identity_model(ModelInstance* instance) {
  gum_matrix_mode(GUM_MODEL);
  gum_load_identity();
  draw_parts(instance);
}

}  // namespace

extern "C" {

void MdlDrawSimple(ModelInstance* model) {
  if ((model->flags & kMdlHidden) != 0 || model->model == nullptr) return;
  if ((GameState.words[0] & kPlainDrawFlag) != 0 && (model->flags & kMdlKeepGmoFlag2) == 0) GmoSetFlags(model->model, kFogStateBit, 0);
  gum_matrix_mode(GUM_MODEL);
  gum_load_identity();
  GmoDraw(model->model);
}

void NullHook3d(ModelInstance*) {}

// Blend values as equation, source, destination: tag 0x40 gives 2, 6, 1, tag 0x20 gives 0, 6, 1,
// tag 0x10 gives 0, 6, 7 and no blend tag gives 0, 6, 0. The layers are rewritten even in that
// last case, which clears what an earlier part left.
void MdlPartMaterialState(GmoModel* model, GmoPart* part, const ModelPartRecord* record) {
  const uint32_t tags = record->tags;
  const uint32_t blend[3] = {(tags & 0x40) != 0 ? 2u : 0u, 6u,
                             (tags & 0x20) != 0 || (tags & 0x40) != 0 ? 1u : (tags & 0x10) != 0 ? 7u : 0u};
  for (int32_t m = 0; m < part->mesh_count; ++m) {
    GmoMesh* mesh = part->meshes[m];
    if (mesh == nullptr) continue;
    // In each pair the off tag is handled second and wins: 0x80 and 0x100 together leave the depth
    // test locked off.
    if ((tags & 0x80) != 0) lock(mesh, kDepthTestBit, true);
    if ((tags & 0x100) != 0) lock(mesh, kDepthTestBit, false);
    if ((tags & 0x200) != 0) lock(mesh, kDepthWriteBit, true);
    if ((tags & 0x400) != 0) lock(mesh, kDepthWriteBit, false);
    if ((tags & 0x800) != 0) lock(mesh, kCullStateBit, true);
    // Locks the cull bit at the value it already has; together with 0x800 that value is on.
    if ((tags & 0x1000) != 0) mesh->lock_mask |= kCullStateBit;
    GmoMaterial* material = mesh->material >= 0 ? GmoGetMaterial(model, mesh->material) : nullptr;
    if (material == nullptr) continue;
    for (int32_t l = 0; l < material->layer_count && l < kGmoMaxLayers; ++l) {
      GmoLayer* layer = material->layers[l];
      if (layer == nullptr) continue;
      layer->equation = blend[0];
      layer->source = blend[1];
      layer->destination = blend[2];
    }
  }
}

void MdlDraw(ModelInstance* instance) {
  SdkVec3 root;
  MdlGetRootPos(instance, &root);
  if ((instance->flags & kMdlHidden) != 0 || instance->model == nullptr) return;
  // The bit is written in both cases, so the value from an earlier draw does not carry over.
  GmoSetFlags(instance->model, kFogStateBit, fog_condition(instance) ? kFogStateBit : 0);
  gu_disable(GU_COLOR_TEST);
  draw_identity_model(instance);
}

int32_t MdlDrawNoCull(ModelInstance* instance) {
  if ((instance->flags & kMdlNoAltDraw) != 0 || instance->model == nullptr) return 0;
  if (fog_condition(instance)) GmoSetFlags(instance->model, kFogStateBit, 0);
  GmoSetFlags(instance->model, kCullStateBit, 0);
  gu_disable(GU_CULL_FACE);
  gu_disable(GU_COLOR_TEST);
  draw_identity_model(instance);
  return 1;
}

// Needs a non-null model. GmoDraw does not see the part records, so a hidden part is suppressed
// through its bone, and other parts on that bone go with it.
int32_t MdlDrawGmo(ModelInstance* instance) {
  GmoModel* model = instance->model;
  for (int32_t p = 0; p < instance->part_count; ++p) {
    if ((instance->parts[p].flags & kPartHidden) == 0) continue;
    GmoBone* bone = GmoGetBone(model, instance->parts[p].bone);
    if (bone == nullptr) continue;
    GmoBoneSetVisibility(bone, 0.0f);
    GmoBoneAnimate(bone, model, kGmoSettle);
  }
  GmoDraw(model);
  return gu_list()->overflow ? 0 : 1;
}

int32_t MdlDrawFlat(ModelInstance* instance) {
  if ((instance->flags & kMdlNoAltDraw) != 0 || instance->model == nullptr) return 0;
  RendSetBlendMode(0);
  RendSetDepthMode(1);
  if (fog_condition(instance)) GmoSetFlags(instance->model, kFogStateBit, 0);
  gum_matrix_mode(GUM_MODEL);
  gum_load_identity();
  const int32_t drawn = MdlDrawGmo(instance);
  gu_enable(GU_COLOR_TEST);
  return drawn;
}

// The pointer leads to the live camera or to the shared unit matrix, not to a copy, so callers
// must not write through it.
float* MdlViewMatrixOrUnit(void) {
  ViewCamera* view = ViewGetCurrent();
  return view != nullptr ? &view->view.rows[0].x : GameSysWork.unit_matrix;
}

}  // extern "C"
