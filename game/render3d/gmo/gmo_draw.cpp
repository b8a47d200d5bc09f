/*
 * Writes a model into a GE display list as state settings followed by geometry. GmoDrawModel opens
 * the list, visits the bones and closes it; each bone sets its skinning, morph and colour state,
 * then its visible parts draw their meshes, once for each material pass. State comes in levels,
 * with the model in slot 0, the bone or material in slot 1 and the mesh's own render state in slot
 * 2. GmoState remembers the last bone and the last material pass so that repeated settings are
 * skipped, which means that code changing those settings elsewhere has to clear the memory too.
 */
#include "render3d/gmo/gmo_draw.h"

#include "render3d/gmo/gmo_list.h"
#include "render3d/gmo/gmo_maths.h"
#include "render3d/gmo/gmo_objects.h"
#include "sdk/gu.h"
#include "sdk/gum.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kRootFolded = 0x1;      // draw option: the root matrix is in the bones
constexpr uint32_t kRestoreDefaults = 0x2;  // draw option
// Bone, part and texture references carry their index in the low 12 bits; the rest is masked off
// before a lookup.
constexpr uint32_t kIndexBits = 0xFFF;
// The width of the visibility mask, which has one bit per draw part. Parts from the 33rd on are
// not drawn.
constexpr int kPartsPerBone = 32;
constexpr uint32_t kPresetBase = 0x82, kPresetEmission = 0x84, kPresetReflection = 0x86;

// The model's patch factor as both divisions (slot 0 of the writer keeps a pointer).
float patch_factor[2];

// Sources 0 to 5 pick a material colour, and a larger number falls back to the black entry, so a
// value from a file cannot index outside the array.
uint32_t colour_at(const GmoMaterial* m, uint32_t source) {
  return source < 6 ? m->colours[source] : m->colours[kGmoBlack];
}

void set_pass_state(const GmoMaterial* m, uint32_t diffuse, uint32_t ambient, uint32_t specular, uint32_t equation,
                    uint32_t source, uint32_t destination, uint32_t lock_mask, uint32_t bits) {
  GmoSetMaterialColours(colour_at(m, diffuse), colour_at(m, ambient), colour_at(m, specular), m->specular_power);
  GmoSetBlend(equation, source, destination);
  // Bits the pass locks come from the pass, the others from the material. With lock 0x4, bits 0
  // and material bits 0x6 the result is 0 | (0x6 & ~0x4) = 0x2.
  GmoSetRenderState(1, lock_mask | m->lock_mask, bits | (m->state_bits & ~lock_mask));
}

// The automatic passes take their preset's row; the base pass's ambient and specular come
// from the material unless a preset layer of those exists.
uint32_t automatic_pass(const GmoMaterial* m, uint32_t preset) {
  const GmoPreset& p = *gmo_preset(preset);
  uint32_t ambient = p.ambient, specular = p.specular;
  if (preset == kPresetBase) {
    ambient = (m->flags & 0x8) != 0 ? kGmoBlack : kGmoAmbient;
    specular = (m->flags & 0x2) != 0 ? kGmoBlack : kGmoSpecular;
    // A top byte of 0 in the ambient colour drops the pass. The test comes before any state is
    // set, and the 0 makes draw_mesh go on to the next pass.
    if ((colour_at(m, ambient) >> 24) == 0) return 0;
  }
  set_pass_state(m, p.diffuse, ambient, specular, p.equation, p.source, p.destination, p.lock_mask, p.bits);
  // Clears what an earlier layer pass may have left, since its texture, projection and UV
  // transforms would otherwise carry over into this pass.
  GmoSetUvTransform(0, nullptr);
  GmoSetUvTransform(1, nullptr);
  GmoSetProjection(1, 0, nullptr);
  GmoSetTexture(nullptr);
  return preset;
}

uint32_t layer_pass(const GmoMaterial* m, const GmoModel* model, const GmoLayer* layer) {
  if (layer == nullptr || (colour_at(m, layer->ambient_source) >> 24) == 0) return 0;
  set_pass_state(m, layer->diffuse_source, layer->ambient_source, layer->specular_source, layer->equation,
                 layer->source, layer->destination, layer->lock_mask, layer->state_bits);
  GmoSetUvTransform(1, (layer->flags & 1) != 0 ? layer->uv : nullptr);
  GmoSetProjection(1, layer->projection_mode, layer->projection);
  const GmoTexture* texture =
      layer->texture >= 0 ? GmoTextureEntry(model, layer->texture & static_cast<int32_t>(kIndexBits)) : nullptr;
  const ImgTexture* image = texture != nullptr ? texture->image : nullptr;
  GmoSetTexture(image);
  GmoSetUvTransform(0, image != nullptr ? ImgGetUvTransform(image) : nullptr);
  // The value doubles as the sign to draw: draw_mesh skips the pass when it is 0.
  return layer->preset;
}

// The mask is two 16-bit halves, and mesh and model must share a bit in each. Mesh 0x00010003 with
// model 0x00010002 is drawn; with model 0x00020002 just 0x2 remains, the upper half is empty, and
// the mesh is left out.
bool in_groups(const GmoMesh* mesh, const GmoModel* model) {
  const uint32_t both = mesh->group_mask & model->mesh_group_mask;
  return (both & 0xFFFF) != 0 && (both & 0xFFFF0000) != 0;
}

void draw_mesh(GmoMesh* mesh, GmoPart* part, GmoBone* bone, GmoModel* model, uint32_t mode) {
  if (mesh == nullptr || !in_groups(mesh, model)) return;
  GmoSetBoneMatrices(bone, model, mesh->subset, mesh->subset_count);
  GmoSetPatchDivision(1, (mesh->flags & 1) != 0 ? mesh->divisions : nullptr);
  const GmoMaterial* material = mesh->material >= 0 ? GmoGetMaterial(model, mesh->material) : nullptr;
  // Without the render bit the mesh is written once, whatever the number of layers.
  const int32_t passes = (mode & kGmoListRender) != 0 ? GmoMaterialPassCount(material) : 1;
  for (int32_t pass = 0; pass < passes; ++pass) {
    if (GmoSelectMaterialPass(material, model, pass) == 0) continue;
    // Set again for each pass, after the material's state and before the flush; the geometry must
    // come after all three.
    GmoSetRenderState(2, mesh->lock_mask, mesh->state_bits);
    GmoListFlush();
    if (mesh->list != nullptr) {
      GmoWriteCall(mesh->list);
    } else {
      GmoMeshWriteGeometry(mesh, part);
    }
  }
}

// Skinning matrices: offset x (the rest copy's offset i) x (blend bone i's world matrix).
void update_blend_matrices(GmoBone* bone, GmoModel* model) {
  // The flag is cleared here, so later draws reuse the matrices until something marks them stale
  // again. Code that moves a blend bone has to set it.
  if ((bone->flags & kGmoBoneBlendStale) == 0) return;
  bone->flags &= ~kGmoBoneBlendStale;
  const float* offsets = bone->rest != nullptr ? bone->rest->blend_matrices : nullptr;
  const float* vertex_offset = GmoGetVertexOffset(model);
  for (int32_t i = 0; i < bone->blend_bone_count && i < bone->blend_matrix_count; ++i) {
    GmoBone* source = GmoGetBone(model, static_cast<int>(bone->blend_bones[i] & kIndexBits));
    // A bone index that finds nothing leaves that matrix as it was.
    if (source == nullptr) continue;
    float* out = bone->blend_matrices + 16 * i;
    if (offsets != nullptr) {
      __builtin_memcpy(out, offsets + 16 * i, 64);
    } else {
      gmo_identity(out);
    }
    // Both products use `out` as input and result, so MtxMul has to allow that. The offsets are
    // read afresh from the rest copy each time, because `out` is overwritten and would otherwise
    // build up from frame to frame.
    if (vertex_offset != nullptr) MtxMul(out, out, vertex_offset);
    MtxMul(out, GmoBoneMatrix(source), out);
  }
}

void draw_bone(GmoBone* bone, GmoModel* model, uint32_t mode) {
  if (bone == nullptr || bone->visibility == 0) return;
  GmoBoneDrawState(bone, model);
  for (int32_t i = 0; i < bone->draw_part_count && i < kPartsPerBone; ++i) {
    // Visibility 0x5 draws parts 0 and 2 of the bone.
    if ((bone->visibility & (1u << i)) == 0) continue;
    GmoDrawPart(GmoGetPart(model, static_cast<int>(bone->draw_parts[i] & kIndexBits)), bone, model, mode);
  }
}

}  // namespace

// Each branch also sets the empty case, so that skinning, morph weights or colour of the bone
// drawn before do not stay in force. When both morph flags are set, the index wins.
void GmoBoneDrawState(GmoBone* bone, GmoModel* model) {
  if ((bone->flags & kGmoBoneBlend) != 0) {
    update_blend_matrices(bone, model);
    GmoSetSkinMatrices(bone->blend_matrices, bone->blend_matrix_count);
  } else {
    GmoSetSkinMatrices(nullptr, 0);
  }
  if ((bone->flags & kGmoBoneMorphIndex) != 0) {
    GmoSetMorphPosition(bone->morph_index);
  } else if ((bone->flags & kGmoBoneMorphWeights) != 0) {
    GmoSetMorphWeights(bone->morph_weights, bone->morph_count);
  } else {
    GmoSetMorphWeights(nullptr, 0);
  }
  GmoSetModulation(1, (bone->flags & kGmoBoneColour) != 0 ? &bone->colour : nullptr);
}

void GmoDrawPart(GmoPart* part, GmoBone* bone, GmoModel* model, uint32_t mode) {
  if (part == nullptr) return;
  for (int32_t m = 0; m < part->mesh_count; ++m) draw_mesh(part->meshes[m], part, bone, model, mode);
}

void GmoDrawBegin(GmoModel* model, uint32_t** list_holder, uint32_t* size_holder, uint32_t mode) {
  GmoListBegin(list_holder, size_holder, mode);
  GmoSetStateMask(model->group_state_mask);
  GmoSetRenderState(0, model->lock_mask, model->state_bits);
  // With the root already in the bones' matrices, setting it here as well would apply it twice.
  if ((model->draw_options & kRootFolded) == 0) GmoSetWorldMatrix(0, model->root);
  if ((model->flags & kGmoModelUvTransform) != 0) GmoSetUvTransform(2, model->uv);
  if ((model->flags & kGmoModelColour) != 0) GmoSetModulation(0, &model->colour);
  if ((model->flags & kGmoModelPatchFactor) != 0) {
    patch_factor[0] = patch_factor[1] = model->patch_factor;
    GmoSetPatchDivision(0, patch_factor);
  }
}

int GmoDrawEnd(GmoModel* model) {
  if ((model->draw_options & kRestoreDefaults) != 0) GmoListRestoreDefaults();
  return GmoListEnd();
}

extern "C" {

void GmoSetBoneMatrices(GmoBone* bone, GmoModel* model, const uint32_t* subset, int32_t count) {
  GmoDrawState& s = GmoState;
  if (count > 0) {
    // The skinning matrices already contain the blend bones' world matrices and the vertex offset,
    // so slots 1 and 2 are emptied to avoid applying them twice. last_bone is cleared so that the
    // next mesh without a subset loads its matrices again.
    GmoSetWorldMatrix(1, nullptr);
    GmoSetWorldMatrix(2, nullptr);
    s.last_bone = nullptr;
    GmoSetSkinSubset(subset, count);
    return;
  }
  if (s.last_bone == bone) return;
  s.last_bone = bone;
  GmoSetSkinSubset(nullptr, 0);
  GmoSetWorldMatrix(1, bone != nullptr ? GmoBoneMatrix(bone) : nullptr);
  GmoSetWorldMatrix(2, GmoGetVertexOffset(model));
}

// Must agree with GmoMaterialPass, which numbers the passes as base, layers, emission, reflection.
// Two layers with the base and reflection flags make 4 passes; no material at all counts as one.
int32_t GmoMaterialPassCount(const GmoMaterial* material) {
  if (material == nullptr) return 1;
  static const uint32_t kAutomatic[] = {kGmoMaterialBasePass, kGmoMaterialEmissionPass, kGmoMaterialReflectionPass};
  int32_t count = material->layer_count;
  for (const uint32_t flag : kAutomatic) {
    if ((material->flags & flag) != 0) ++count;
  }
  return count;
}

// Each group takes its share off the pass number. With base, 2 layers and reflection, pass 3
// becomes 2 after the base, then 2 - 2 = 0 after the layers, and so selects reflection. Numbers
// beyond the last pass return 0.
uint32_t GmoMaterialPass(const GmoMaterial* material, const GmoModel* model, int32_t pass) {
  if (material == nullptr) return kPresetBase;
  const uint32_t flags = material->flags;
  if ((flags & kGmoMaterialBasePass) != 0) {
    if (pass == 0) return automatic_pass(material, kPresetBase);
    --pass;
  }
  if (pass >= 0 && pass < material->layer_count) return layer_pass(material, model, material->layers[pass]);
  pass -= material->layer_count;
  if ((flags & kGmoMaterialEmissionPass) != 0) {
    if (pass == 0) return automatic_pass(material, kPresetEmission);
    --pass;
  }
  if ((flags & kGmoMaterialReflectionPass) != 0 && pass == 0) return automatic_pass(material, kPresetReflection);
  return 0;
}

uint32_t GmoSelectMaterialPass(const GmoMaterial* material, const GmoModel* model, int32_t pass) {
  GmoDrawState& s = GmoState;
  // A negative last_pass means nothing is remembered. The result is kept along with the state, so
  // a pass that was skipped with 0 is skipped again for the next mesh.
  if (s.last_pass >= 0 && s.last_material == material && s.last_pass == pass) return s.last_result;
  s.last_material = material;
  s.last_pass = pass;
  s.last_result = GmoMaterialPass(material, model, pass);
  return s.last_result;
}

int GmoDrawModel(GmoModel* model, uint32_t** list_holder, uint32_t* size_holder, uint32_t mode) {
  if (model == nullptr) return 0;
  GmoDrawBegin(model, list_holder, size_holder, mode);
  // Two rounds over the same bones: those marked draw_late follow all the others, and the model's
  // order is kept within each round.
  for (int32_t i = 0; i < model->bone_count; ++i) {
    if (model->bones[i] != nullptr && model->bones[i]->draw_late == 0) draw_bone(model->bones[i], model, mode);
  }
  for (int32_t i = 0; i < model->bone_count; ++i) {
    if (model->bones[i] != nullptr && model->bones[i]->draw_late != 0) draw_bone(model->bones[i], model, mode);
  }
  return GmoDrawEnd(model);
}

void GmoDraw(GmoModel* model) {
  GeListWriter* writer = gu_list();
  // Writes out pending matrix changes first. This may use up list space, so both the overflow test
  // and the byte count come after it.
  gum_update();
  if (writer->overflow) return;
  // The pointers count 32-bit words, hence the factor 4. GmoDrawModel gets the address of
  // writer->next as its list holder, so the model goes straight into the current list.
  uint32_t bytes = static_cast<uint32_t>(4 * (writer->end - writer->next));
  GmoDrawModel(model, &writer->next, &bytes, 0xFFFF);
  gum_matrix_mode(GUM_MODEL);
  // The model has set world matrices that gum does not know of, so gum's own model matrix is
  // written again for whatever is drawn next. The matrix mode is GUM_MODEL afterwards.
  gum_rewrite(GUM_MODEL);
  gum_update();
}

// The layer keeps its own 64-byte copy, so the caller's matrix may go away afterwards; null
// removes it. If the allocation fails the layer stays without a matrix and the caller is not told.
void GmoLayerSetProjectionMatrix(GmoLayer* layer, const float* matrix) {
  if (layer == nullptr) return;
  if (matrix == nullptr) {
    gmo_free(kGmoSlotRecords, layer->projection);
    layer->projection = nullptr;
    return;
  }
  if (layer->projection == nullptr) layer->projection = static_cast<float*>(gmo_alloc(kGmoSlotRecords, 64));
  if (layer->projection != nullptr) __builtin_memcpy(layer->projection, matrix, 64);
}

// Returns the layer's own storage, which the setter overwrites or frees, so the pointer should not
// be kept across a call to it.
const float* GmoLayerGetProjectionMatrix(const GmoLayer* layer) { return layer != nullptr ? layer->projection : nullptr; }
uint32_t GmoMaterialGetDiffuse(const GmoMaterial* material) { return material != nullptr ? material->colours[kGmoDiffuse] : 0; }
uint32_t GmoMaterialGetSpecular(const GmoMaterial* material) { return material != nullptr ? material->colours[kGmoSpecular] : 0; }
uint32_t GmoMaterialGetAmbient(const GmoMaterial* material) { return material != nullptr ? material->colours[kGmoAmbient] : 0; }

}
