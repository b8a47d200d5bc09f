// Opcode 0's motion-frame rows on a model that a battle object's motion player plays, and
// opcode 14's keyframe rows on a bound model of two nodes whose node 1 a hand-made .bam file
// moves from (0, 0, 0) at frame 0 to (10, 20, 30) at frame 10: the player set up, stepped
// once through and looped, paused, moved to frames, bound to data in the resource cache, a
// named animation applied; then the GMO render-state bit of the model and of a part's meshes.
// Ends with a mark.
#include "core/base/heap.h"
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_ops.h"
#include "files/res_cache.h"
#include "files/res_model.h"
#include "fighters/chr_slots.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/motion/motion_player.h"
#include "script_program.h"
#include "sdk/string.h"

namespace script_test {
namespace {

constexpr int kNodes = 2, kMeshes = 2;

struct Model {
  GmoBone bones[kNodes];
  GmoBone* bone_list[kNodes];
  GmoMesh meshes[kMeshes];
  GmoMesh* mesh_list[kMeshes];
  GmoPart part;
  GmoPart* part_list[1];
  GmoModel gmo;
  ModelInstance instance;
  ModelPartRecord part_record;
  int16_t nodes[1 + kNodes];
  ModelNode states[kNodes];
};

// A .bam file of one record (node 1's translation) with float keys {time, x, y, z}.
template <int Keys>
struct BamFile {
  KeyframeFileHead head;
  BamRecord record;
  float keys[Keys][4];
};

FIXED_ADDRESS Model kf;
FIXED_ADDRESS FighterObject player_owner;
FIXED_ADDRESS MotionPlayer motion;
FIXED_ADDRESS ModelInstance unplayed;
FIXED_ADDRESS BamFile<2> ramp;
FIXED_ADDRESS BamFile<1> still;
FIXED_ADDRESS ResEntry ramp_entry, still_entry;

template <int Keys>
void make_bam(BamFile<Keys>& file, const float (&keys)[Keys][4]) {
  memset(&file, 0, sizeof file);
  file.head.count = 1;
  file.head.offset = __builtin_offsetof(BamFile<Keys>, record);
  file.record.node = 1;
  file.record.key_count[0] = Keys;
  file.record.keys[0] = __builtin_offsetof(BamFile<Keys>, keys);
  memcpy(file.keys, keys, sizeof keys);
}

void make_model() {
  memset(&kf, 0, sizeof kf);
  for (int i = 0; i < kMeshes; ++i) {
    kf.meshes[i].state_bits = 0x10;
    kf.mesh_list[i] = &kf.meshes[i];
  }
  kf.part.meshes = kf.mesh_list;
  kf.part.mesh_count = kMeshes;
  kf.part_list[0] = &kf.part;
  kf.gmo.parts = kf.part_list;
  kf.gmo.part_count = 1;
  kf.gmo.state_bits = 0xFCFE;
  kf.nodes[0] = kNodes;
  for (int i = 0; i < kNodes; ++i) {
    kf.bone_list[i] = &kf.bones[i];
    kf.nodes[1 + i] = static_cast<int16_t>(i);
    MotResetNodeState(&kf.states[i]);
    kf.states[i].bone = &kf.bones[i];
    kf.states[i].flags |= kNodeMatrixMode;
  }
  kf.gmo.bones = kf.bone_list;
  kf.gmo.bone_count = kNodes;
  ModelInstance& m = kf.instance;
  m.model = &kf.gmo;
  m.part_count = 1;
  m.parts = &kf.part_record;
  m.nodes = kf.nodes;
  m.node_count = kNodes;
  m.node_states = reinterpret_cast<uint8_t*>(kf.states);
  ListInitHead(&m.clones);
  m.attachments.prev = m.attachments.next = &m.attachments;
  const float ramp_keys[2][4] = {{0.0f, 0.0f, 0.0f, 0.0f}, {10.0f, 100.0f, 200.0f, 300.0f}};
  const float still_keys[1][4] = {{0.0f, 50.0f, 50.0f, 50.0f}};
  make_bam(ramp, ramp_keys);
  make_bam(still, still_keys);
  ramp_entry.data = &ramp;
  m.keyframes = &ramp_entry;
}

// Node 1's position row.
void put_node1() {
  for (int i = 12; i < 15; ++i) result_put(f32(kf.states[1].matrix[i]));
}

void put_player(const EftBinding* b) {
  result_put(b->player[kEftPlayerFlags]);
  result_put(b->player[kEftPlayerFrame]);
}

// Rows 25-29 with the motion player of slot 0's object at 0.5 s (30 frames).
void report_motion_rows(EftScript* s) {
  ObjectSlot& slot = ChrSlotTable()[0];
  const ObjectSlot kept = slot;
  memset(&player_owner, 0, sizeof player_owner);
  motion.time = 0.5f;
  player_owner.model = address(&kf.instance);
  player_owner.side_record = address(&motion);
  slot = {1, {}, &player_owner};
  const uint32_t model = address(&kf.instance), other = address(&unplayed);
  int32_t* r = s->threads[0]->r;
  result_put(run(s, {head(0, 25, kImm), model, kImm, 31}));
  result_put(run(s, {head(0, 25, kImm), model, kImm, 30}));
  result_put(run(s, {head(0, 25, kImm), other, kImm, 100}));
  const uint32_t reached[][2] = {{model, 30}, {model, 31}, {other, 0}};
  for (const auto& c : reached) {
    r[kEftResult] = r[kEftResult2] = 9;
    result_put(run(s, {head(0, 26, kImm), c[0], kImm, c[1]}));
    result_put(static_cast<uint32_t>(r[kEftResult]) * 16 + static_cast<uint32_t>(r[kEftResult2]));
    r[kEftResult] = r[kEftResult2] = 9;
    run(s, {head(0, 28, kImm), c[0], kImm, c[1]});
    result_put(static_cast<uint32_t>(r[kEftResult]) * 16 + static_cast<uint32_t>(r[kEftResult2]));
  }
  r[3] = 7;
  result_put(run(s, {head(0, 29, kImm), other, 3}));
  result_put(static_cast<uint32_t>(r[3]));
  result_put(run(s, {head(0, 29, kImm), model, 3}));
  result_put(static_cast<uint32_t>(r[3]));
  // Row 27: neither counter, the stop counter, the hit-stop counter, a null fighter.
  const int32_t counters[][2] = {{0, 0}, {2, 0}, {0, 1}, {-1, -1}};
  for (const auto& c : counters) {
    player_owner.stop_counter = c[0];
    player_owner.hit_stop = c[1];
    r[kEftResult] = r[kEftResult2] = 9;
    const uint32_t fighter = c[0] < 0 ? 0 : address(&player_owner);
    result_put(run(s, {head(0, 27, 0, kImm), fighter}));
    result_put(static_cast<uint32_t>(r[kEftResult]) * 16 + static_cast<uint32_t>(r[kEftResult2]));
  }
  slot = kept;
}

// Opcode 14's rows on the player of binding 0.
void report_player_rows(EftScript* s) {
  EftBinding* b = s->bindings[0];
  // Set up: flags 0, frames 2 to 6, once through; posed at 2.
  result_put(run(s, {head(14, 25, kImm), 0, kImm, 0, f32(2.0f), f32(6.0f), 0, 0}));
  for (int w = 0; w < 6; ++w) result_put(b->player[w]);
  put_node1();
  // Stepped: posed at 2, then on to 3; three more to 6; the next holds 6 and ends.
  result_put(run(s, {head(14, 27, 0, kImm), 0}));
  put_player(b);
  put_node1();
  for (int i = 0; i < 3; ++i) run(s, {head(14, 27, 0, kImm), 0});
  put_player(b);
  run(s, {head(14, 27, 0, kImm), 0});
  put_player(b);
  put_node1();
  // Looped from 0 to 2 at half speed: after four steps at 2, after five back at 0.
  run(s, {head(14, 25, kImm), static_cast<uint32_t>(-1), kImm, 0, f32(0.0f), f32(2.0f), 1, 0});
  for (int i = 0; i < 4; ++i) result_put(run(s, {head(14, 60, kImm), 0, kImm, f32(0.5f)}));
  put_player(b);
  put_node1();
  run(s, {head(14, 60, kImm), 0, kImm, f32(0.5f)});
  put_player(b);
  put_node1();
  // Paused: a step moves nothing.
  run(s, {head(14, 35, kImm), 0, kImm, 1});
  run(s, {head(14, 27, 0, kImm), 0});
  put_player(b);
  run(s, {head(14, 35, kImm), 0, kImm, 0});
  // Frame 4 (24); node 1 moved away, then 31 at another frame leaves it, at 4 poses it again;
  // 32 as 24.
  result_put(run(s, {head(14, 24, kImm), 0, kImm, f32(4.0f)}));
  put_player(b);
  put_node1();
  kf.states[1].matrix[12] = 0.0f;
  run(s, {head(14, 31, kImm), 0, kImm, f32(5.0f)});
  put_player(b);
  put_node1();
  run(s, {head(14, 31, kImm), 0, kImm, f32(4.0f)});
  put_node1();
  run(s, {head(14, 32, kImm), 0, kImm, f32(8.0f)});
  put_player(b);
  put_node1();
}

// 65's label names data the cache holds (still's) and data it does not; 250 poses the
// animation the cache finds by name at frame 0, the model's own kept.
void report_bound_data(EftScript* s) {
  ModelInstance& m = kf.instance;
  ResInit(2);
  ResEntry* held = res_new_entry("still", kResBam);
  held->data = &program[12];
  const uint32_t setup[] = {head(14, 65, kImm), 0, kImm, 0, f32(0.0f), f32(4.0f), 0, 0, 16};
  uint32_t words[12] = {};  // the label's targets: words 12 (the held data) and 13
  memcpy(words, setup, sizeof setup);
  result_put(run(s, words));
  result_put(m.keyframes == held);
  m.keyframes = &ramp_entry;
  words[8] = 20;
  result_put(run(s, words));
  result_put(m.keyframes == &ramp_entry);
  still_entry.data = &still;
  ResSetNext(&still_entry, 0);
  result_put(run(s, {head(14, 250, kImm), 0, kImm, 0, f32(0.0f), 0x006D6E, 0}));
  put_node1();
  result_put(m.keyframes == &ramp_entry);
  held->data = nullptr;
  ResRelease(held);
  HeapFree(&MainHeap, GameResources.pool);
  GameResources.pool = nullptr;
}

// 61 on the model's render-state bits: on, off, and off for C = 2; 62 on part 0's meshes: on,
// off; part 1 (none) takes its words.
void report_state_bits(EftScript* s) {
  const uint32_t c[] = {1, 0, 1, 2};
  for (const uint32_t v : c) {
    result_put(run(s, {head(14, 61, kImm), 0, kImm, v}));
    result_put(kf.gmo.state_bits);
  }
  const uint32_t cases[][2] = {{0, 1}, {0, 0}, {1, 1}};
  for (const auto& pd : cases) {
    result_put(run(s, {head(14, 62, kImm), 0, kImm, pd[0], kImm << 24, pd[1]}));
    for (const GmoMesh& mesh : kf.meshes) {
      result_put(mesh.lock_mask);
      result_put(mesh.state_bits);
    }
  }
}

}  // namespace

void report_keyframes() {
  make_model();
  EftScript* s = EftScriptStartBound(&kf.instance, 0, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  report_motion_rows(s);
  report_player_rows(s);
  report_bound_data(s);
  report_state_bits(s);
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
  result_put(kMark);
}

}  // namespace script_test
