/*
 * Builds a small model in static storage and hands its guest addresses to the caller as plain
 * words. One call clears both static objects, fills the layers, materials and meshes, and ties
 * bone, node and instance to them by pointer. Nothing is copied out, so the caller reads and
 * changes the live fixture through those addresses. A second call wipes and rebuilds the same
 * storage.
 */
#include "stage_fixture.h"

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "fighters/stage_object.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/view/battle_camera.h"
#include "sdk/string.h"

namespace {

enum { kParts = 4, kMaterials = 3 };

struct Fixture {
  GmoModel gmo;
  GmoBone bone;
  GmoBone* bones[1];
  GmoPart parts[kParts];
  GmoPart* part_list[kParts];
  GmoMesh meshes[kParts];
  GmoMesh* mesh_lists[kParts][1];
  GmoMaterial materials[kMaterials];
  GmoMaterial* material_list[kMaterials];
  GmoLayer layers[kMaterials];
  ModelPartRecord records[kParts];
  int16_t nodes[2];
  StageObject stage;
  BattleCamera camera;
};

// The instance record and its one node state, as one heap block holds them.
struct Instance {
  ModelInstance instance;
  ModelNode node;
};

// Static storage keeps the addresses handed out valid after StageFixtureBuild returns.
Fixture fixture;
Instance model;

void* records_alloc(uint32_t size) { return HeapAlloc(&MainHeap, size); }
void records_free(void* block) { HeapFree(&MainHeap, block); }

void identity(float* m) {
  memset(m, 0, 64);
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// The cast to a 32-bit word needs pointers of that size, as on the guest.
uint32_t word(const void* p) { return reinterpret_cast<uint32_t>(p); }

// Part 0: group 1 without meshes; 1: group 1, material 0; 2: group 2, material 1; 3: group 1
// but not active, material 2.
constexpr uint32_t kPartTags[kParts] = {0x10001, 0x10001, 0x20001, 0x10000};
constexpr int32_t kPartMeshes[kParts] = {0, 1, 1, 1};

}  // namespace

void StageFixtureBuild(uint32_t (&registers)[kStageFixtureWords]) {
  GmoSetAllocator(records_alloc, records_free);
  Fixture& f = fixture;
  // Whatever is not set below stays zero or null, and a rebuild drops what a script changed.
  memset(&f, 0, sizeof f);
  memset(&model, 0, sizeof model);
  for (int i = 0; i < kMaterials; ++i) {
    GmoLayer& layer = f.layers[i];
    layer.texture = -1;
    layer.uv[0] = 24.0f;
    layer.uv[1] = 0.5f;
    layer.uv[2] = layer.uv[3] = 1.0f;
    f.materials[i].layers[0] = &layer;
    f.materials[i].layer_count = 1;
    f.materials[i].colours[kGmoDiffuse] = 0xFA112233u;
    f.material_list[i] = &f.materials[i];
  }
  for (int i = 0; i < kParts; ++i) {
    // Part 0 gets -1, which is no material index, but its mesh count of 0 keeps that mesh out of
    // the part's list. Part 1 gets material 0 and so layers[0], part 3 gets material 2.
    f.meshes[i].material = i - 1;
    f.mesh_lists[i][0] = &f.meshes[i];
    f.parts[i].meshes = f.mesh_lists[i];
    f.parts[i].mesh_count = kPartMeshes[i];
    f.part_list[i] = &f.parts[i];
    f.records[i].tags = kPartTags[i];
  }
  GmoBone& bone = f.bone;
  bone.parent = -1;
  identity(bone.local);
  identity(bone.world);
  bone.model = &f.gmo;
  f.bones[0] = &bone;
  f.gmo.bones = f.bones;
  f.gmo.bone_count = 1;
  f.gmo.parts = f.part_list;
  f.gmo.part_count = kParts;
  f.gmo.materials = f.material_list;
  f.gmo.material_count = kMaterials;

  ModelNode& node = model.node;
  node.flags = kNodePlaced;
  node.owner = &model.instance;
  node.bone = &bone;
  identity(node.matrix);
  node.matrix[12] = 1.0f, node.matrix[13] = 2.0f, node.matrix[14] = 3.0f;
  // These point at the bone's own matrices, so the copies below show through the node as well.
  node.local = bone.local;
  node.world = bone.world;
  // Replaces the identities written above: node and bone must agree on the translation (1, 2, 3).
  memcpy(bone.local, node.matrix, sizeof node.matrix);
  memcpy(bone.world, node.matrix, sizeof node.matrix);
  f.nodes[0] = 1;
  f.nodes[1] = 0;
  ModelInstance& instance = model.instance;
  instance.model = &f.gmo;
  instance.nodes = f.nodes;
  instance.node_count = 1;
  // The one Instance block holds the node state too, matching node_count 1.
  instance.node_states = reinterpret_cast<uint8_t*>(&model.node);
  instance.part_count = kParts;
  instance.parts = f.records;

  // The order is the contract with the header: fields[i] goes to register i + 2, so fields[5], the
  // layer word of record 1, arrives in r7.
  const uint32_t fields[kStageFixtureWords] = {
      word(&instance),          word(&f.layers[0].uv[0]),   word(&f.layers[1].uv[0]),
      word(&f.layers[2].uv[0]), word(&f.materials[0].colours[kGmoDiffuse]),
      word(&f.records[1].layer), word(&f.layers[0].flags),  word(node.matrix),
      word(bone.local),         word(&GameBattle),          word(&f.stage),
      word(&f.layers[0].projection), word(&f.camera.eye),   word(&GameCamera.battle),
      word(&f.camera)};
  memcpy(registers, fields, sizeof fields);
}
