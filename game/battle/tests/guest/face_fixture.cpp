// A face for the face tests: a body model of two bones (node 55 the face node, node 7 the
// head the eyes turn from), eye and mouth materials, eye and mouth picture slots of three
// pictures each, two poses and two mouth sequences, given to a fighter; the opponent gets a
// head node of its own.
#include <stdint.h>

#include "battle/face_anim.h"
#include "core/base/heap.h"
#include "files/res_cache.h"
#include "files/res_model.h"
#include "files/tex_dict.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/image/img_texture.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"
#include "ui2d/tex_packs.h"

namespace {

constexpr int kPictures = 6, kNodes = 56, kLookNode = 7;

struct FaceModel {
  ModelInstance instance;
  GmoModel gmo;
  GmoBone bones[2];
  GmoBone* bone_table[2];
  int16_t nodes[1 + kNodes];
  ModelNode states[2];
  float world[16];
  GmoTexture textures[2];
  GmoTexture* texture_table[2];
};

struct FaceFixture {
  FaceModel models[2];
  ImgTexture defaults[2];        // the fighter's default eye and mouth
  ImgTexture pictures[2][kPictures];
  TexDictItem items[2][kPictures];
  uint32_t item_counts[2];
  TexDict packs[2];
  TexImage images[2];
  FacePose poses[2];
  int32_t seqs[2][12];
  ResEntry entries[4];
} fixture;

void make_model(FaceModel& m) {
  m.instance.model = &m.gmo;
  m.instance.nodes = m.nodes;
  m.instance.node_states = reinterpret_cast<uint8_t*>(m.states);
  m.instance.attachments.prev = m.instance.attachments.next = &m.instance.attachments;
  m.instance.eye_texture = 0;
  m.instance.mouth_texture = 1;
  m.gmo.bones = m.bone_table;
  m.gmo.bone_count = 2;
  m.gmo.textures = m.texture_table;
  m.gmo.texture_count = 2;
  m.nodes[0] = kNodes;
  for (int n = 0; n < kNodes; ++n) m.nodes[1 + n] = -1;
  m.nodes[1 + kFaceNode] = 0;
  m.nodes[1 + kLookNode] = 1;
  for (int b = 0; b < 2; ++b) {
    m.bone_table[b] = &m.bones[b];
    m.texture_table[b] = &m.textures[b];
    for (int i = 0; i < 4; ++i) m.bones[b].world[5 * i] = 1.0f;
  }
  m.states[1].world = m.world;
  for (int i = 0; i < 4; ++i) m.world[5 * i] = 1.0f;
}

}  // namespace

extern "C" {

// The face given to f, its opponent o's model; the fixture's address.
uint32_t face_fixture(FighterObject* f, FighterObject* o) {
  memset(&fixture, 0, sizeof fixture);
  for (FaceModel& m : fixture.models) make_model(m);
  f->model = reinterpret_cast<uint32_t>(&fixture.models[0].instance);
  o->model = reinterpret_cast<uint32_t>(&fixture.models[1].instance);
  f->target = reinterpret_cast<uint32_t>(o);
  for (int k = 0; k < 2; ++k) {
    fixture.defaults[k].refs = 100;
    fixture.models[0].textures[k].image = &fixture.defaults[k];
    for (int n = 0; n < kPictures; ++n) {
      fixture.pictures[k][n].refs = 100;
      fixture.items[k][n].texture = &fixture.pictures[k][n];
    }
    fixture.item_counts[k] = kPictures;
    fixture.packs[k] = {&fixture.item_counts[k], fixture.items[k]};
    const uint32_t id = (k == 0 ? kFaceEyeSlots : kFaceMouthSlots) + static_cast<uint32_t>(f->slot);
    TexRegisterPack(id, &fixture.packs[k], &fixture.images[k], kPictures);
  }
  f->face_eye_image = reinterpret_cast<uint32_t>(&fixture.defaults[0]);
  f->face_mouth_image = reinterpret_cast<uint32_t>(&fixture.defaults[1]);
  for (int p = 0; p < 2; ++p) {
    fixture.entries[p].data = &fixture.poses[p];
    fixture.entries[p].size = sizeof(FacePose);
    f->face_poses[p] = reinterpret_cast<uint32_t>(&fixture.entries[p]);
    fixture.entries[2 + p].data = fixture.seqs[p];
    fixture.entries[2 + p].size = sizeof fixture.seqs[p];
    f->face_mouths[p] = reinterpret_cast<uint32_t>(&fixture.entries[2 + p]);
  }
  return reinterpret_cast<uint32_t>(&fixture);
}

// A cache of four entries holding f's face animation 0: `size` bytes copied from `bytes`
// into a main-heap block, as a loaded ".fan" is held. The entry.
uint32_t face_cached_anim(FighterObject* f, const void* bytes, uint32_t size) {
  ResInit(4);
  ResEntry* entry = res_new_entry("face0.fan", kResFan);
  entry->data = HeapAlloc(&MainHeap, size);
  entry->size = size;
  memcpy(entry->data, bytes, size);
  f->face_anims[0] = reinterpret_cast<uint32_t>(entry);
  return reinterpret_cast<uint32_t>(entry);
}

// The fixture's parts the tests read and write: 0 node 55's state, 1 and 2 the default eye
// and mouth images, 9 and 10 the poses, 11 and 12 the mouth sequences' words, 13 and 14 the
// eye and mouth materials' image words, 15 the fighter's node 7 world matrix, 16 the
// opponent's node 7 matrix, 100 + n eye picture n, 200 + n mouth picture n.
uint32_t face_fixture_part(int32_t k) {
  const auto at = [](const void* p) { return reinterpret_cast<uint32_t>(p); };
  FaceModel& m = fixture.models[0];
  if (k == 0) return at(&m.states[0]);
  if (k == 1 || k == 2) return at(&fixture.defaults[k - 1]);
  if (k >= 100 && k < 100 + kPictures) return at(&fixture.pictures[0][k - 100]);
  if (k >= 200 && k < 200 + kPictures) return at(&fixture.pictures[1][k - 200]);
  if (k == 9 || k == 10) return at(&fixture.poses[k - 9]);
  if (k == 11 || k == 12) return at(fixture.seqs[k - 11]);
  if (k == 13 || k == 14) return at(&m.textures[k - 13].image);
  if (k == 15) return at(m.world);
  if (k == 16) return at(fixture.models[1].bones[1].world);
  return 0;
}

}  // extern "C"
