// The commands that make lightning emitters (7), spline bands (10), ring bands (1) and the lens flare (13)
// from an effect script, on the three-node model and a fighter standing on it: each object
// against its spawn routine's from the same words, field by field but for its own list links,
// then each changing row's field, null objects taking the same words and unknown sub-codes
// stopping the instance.
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/commands/eft_commands.h"
#include "effects/objects/eft_flare.h"
#include "effects/objects/spawn.h"
#include "effects/system/effect_system.h"
#include "effects/system/eft_kills.h"
#include "object_blocks.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_node.h"
#include "script_program.h"
#include "shared/fighter_object.h"
#include "three_node_model.h"

namespace script_test {
namespace {

constexpr uint32_t kBlockAt = 128;
constexpr uint32_t kEntriesAt = 160;
constexpr uint32_t imm = kImm << 24;
constexpr uint32_t kReg3 = 3u << 24;
constexpr uint32_t kLink = 12;  // an object's list head or a list item's link

FIXED_ADDRESS ThreeNodeModel node_model;
FIXED_ADDRESS FighterObject node_fighter;

// Two records equal but for the list link of `link_at` bytes at that offset.
bool same_but_link(const void* a, const void* b, uint32_t size, uint32_t link_at) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  return memcmp(x, y, link_at) == 0 && memcmp(x + link_at + kLink, y + link_at + kLink, size - link_at - kLink) == 0;
}

void set_vector(EftScript* s, float x, float y, float z) {
  s->threads[0]->r[3] = static_cast<int32_t>(f32(x));
  s->threads[0]->r[4] = static_cast<int32_t>(f32(y));
  s->threads[0]->r[5] = static_cast<int32_t>(f32(z));
}

void lightning(EftScript* s) {
  uint32_t block[21];
  lightning_block(block);
  memcpy(&program[kBlockAt], block, sizeof block);
  const uint32_t owner = address(&node_fighter), model = address(&node_model.instance), offset = kBlockAt * 4;
  // Variant 0 between nodes 0 and 1; variants 1 and 2 around node 1 take 5 and 8 words.
  result_put(run(s, {cmd(7, 0, kImm), owner, imm, model, 0, 1, 0, 0, offset}));
  EftLightning* l = made<EftLightning>(s);
  if (l == nullptr) return;
  const uint32_t between[4] = {0, 1, 0, 0};
  const EftLightning* spawned = EftSpawnLightning(&node_fighter, &node_model.instance, 0, &program[kBlockAt], between);
  result_put(s->threads[0]->r[28] == s->threads[0]->r[27]);
  result_put(spawned != nullptr && same_but_link(l, spawned, sizeof *l, 0));
  result_put(run(s, {cmd(7, 1, kImm), owner, imm, model, 1, 2, 0, 0, 0, offset}));
  result_put(made<void>(s) != nullptr);
  result_put(run(s, {cmd(7, 2, kImm), owner, imm, model, 1, 0, 0, 0, 2, 0, 0, 0, offset}));
  result_put(made<void>(s) != nullptr);
  const uint32_t a = address(l);
  result_put(run(s, {cmd(7, 5, kImm), a, f32(1), f32(2), f32(3)}));
  put_vec3(l->start_offset);
  result_put(run(s, {cmd(7, 8, kImm), a, imm, owner}));
  result_put(run(s, {cmd(7, 8, kImm), a, imm, 0}));
  result_put(static_cast<uint32_t>(l->recorded_action));
  result_put(run(s, {cmd(7, 9, kImm), a, 7}));
  result_put(static_cast<uint32_t>(l->life));
  set_vector(s, 4, 5, 6);
  result_put(run(s, {cmd(7, 10, kImm), a, kReg3}));
  put_vec3(l->start);
  result_put(l->kind_flags & kEftBoltStartSet);
  set_vector(s, 7, 8, 9);
  result_put(run(s, {cmd(7, 11, kImm), a, kReg3}));
  put_vec3(l->start_offset);
  result_put(run(s, {cmd(7, 12, kImm), a, imm, 5}));
  result_put(run(s, {cmd(7, 13, kImm), a, imm, 9}));
  result_put(static_cast<uint32_t>(l->spread_min));
  result_put(static_cast<uint32_t>(l->spread_max));
  result_put(run(s, {cmd(7, 6, kImm), a}));
  result_put(run(s, {cmd(7, 7, kImm), a}));
  result_put(l->flags & 0x60000);
  result_put(run(s, {cmd(7, 5, kImm), 0, 1, 2, 3}));
}

void spline_bands(EftScript* s) {
  const uint32_t block[10] = {0x48, 0, 4, 8, 0, 100, 4, f32(30.0f), f32(5.0f), 0};
  memcpy(&program[kBlockAt], block, sizeof block);
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t entry[5] = {i, f32(10), 0, 0, 0xFF000000u | i};
    memcpy(&program[kEntriesAt + 5 * i], entry, sizeof entry);
  }
  const uint32_t owner = address(&node_fighter), model = address(&node_model.instance);
  result_put(run(s, {cmd(10, 0, kImm), owner, imm, model, kBlockAt * 4, kEntriesAt * 4}));
  EftSplineBand* b = made<EftSplineBand>(s);
  if (b == nullptr) return;
  EftSplineBand* spawned = EftSpawnSplineBand(&node_fighter, &node_model.instance, &program[kBlockAt], &program[kEntriesAt]);
  bool same = spawned != nullptr && same_but_link(b, spawned, sizeof *b, 8);
  for (int32_t i = 0; same && i < 4; ++i) {
    same = same_but_link(EftSplineBandNode(b, i), EftSplineBandNode(spawned, i), sizeof(EftSplineNode), 0);
  }
  result_put(same);
  const uint32_t a = address(b);
  // 1 takes signed 16-bit times; 5 puts node record 2 on the fighter's node 1.
  result_put(run(s, {cmd(10, 1, kImm), a, 0x1FFFF, 0x18000, 7}));
  result_put(static_cast<uint32_t>(b->delay));
  result_put(static_cast<uint32_t>(b->life));
  result_put(static_cast<uint32_t>(b->fade_out));
  result_put(run(s, {cmd(10, 3, kImm), a, 0x40}));
  result_put(b->pass_mask);
  result_put(run(s, {cmd(10, 5, kImm), a, imm, owner, 2, 1, f32(100), f32(200), f32(300), 0xABCDEF01u}));
  const EftSplineNode* n = EftSplineBandNode(b, 2);
  result_put(n->matrix == reinterpret_cast<const SdkMat4*>(node_model.bones[1].world));
  put_vec3(n->offset);
  result_put(n->colour);
  // A null model, a null fighter and a record past the chain change nothing.
  result_put(run(s, {cmd(10, 4, kImm), a, imm, 0, 2, 0, 0, 0, 0, 0}));
  result_put(run(s, {cmd(10, 5, kImm), a, imm, 0, 2, 0, 0, 0, 0, 0}));
  result_put(run(s, {cmd(10, 5, kImm), a, imm, owner, 9, 0, 0, 0, 0, 0}));
  result_put(n->colour);
  result_put(run(s, {cmd(10, 6, kImm), a, 0, 0, 0, f32(2.5f)}));
  result_put(f32(b->texture_scale));
  result_put(b->flags);
  result_put(run(s, {cmd(10, 2, kImm), a}));
  result_put(run(s, {cmd(10, 7, kImm), a}));
  result_put(b->flags & 0x60000);
  result_put(run(s, {cmd(10, 5, kImm), 0, imm, owner, 2, 1, 0, 0, 0, 0}));
}

void put_row(const SdkVec4& row) { put_vec3({row.x, row.y, row.z}); }

void ring_bands(EftScript* s) {
  // Copying its node, 10 frames, 16 segments, shapes 1-4 to 5-8, strength 1 toward 0.5.
  uint32_t block[27] = {kEftBandCopyNode, 0x80, kList, 0, 10, 16, f32(1)};
  for (uint32_t k = 0; k < 8; ++k) block[7 + k] = f32(static_cast<float>(k + 1));
  block[19] = f32(1), block[20] = f32(0.5f), block[22] = 0xFFFFFFFF, block[23] = 0x00FFFFFF, block[25] = f32(90);
  block[26] = 1;
  memcpy(&program[kBlockAt], block, sizeof block);
  use_node_states(node_model, true);
  const uint32_t owner = address(&node_fighter), model = address(&node_model.instance), offset = kBlockAt * 4;
  // 0 on the model's node 1 (its node state's world matrix), 8 on the fighter's node 1.
  result_put(run(s, {cmd(1, 0, kImm), model, imm, 1, offset}));
  EftRingBand* b = made<EftRingBand>(s);
  EftRingBand* spawned = EftSpawnRingBand(&program[kBlockAt]);
  if (b == nullptr || spawned == nullptr) return;
  const SdkMat4* world = reinterpret_cast<const SdkMat4*>(MdlNodeWorldMatrix(&node_model.instance, 1));
  if (world == nullptr) return;
  spawned->node_matrix = world;
  spawned->base = *world;
  result_put(world == reinterpret_cast<const SdkMat4*>(node_model.bones[1].world) && memcmp(b, spawned, sizeof *b) == 0);
  result_put(run(s, {cmd(1, 8, kImm), owner, imm, model, imm, 1, offset}));
  EftRingBand* on_fighter = made<EftRingBand>(s);
  const SdkMat4* bone = reinterpret_cast<const SdkMat4*>(node_model.bones[1].world);
  spawned->node_matrix = bone;
  spawned->base = *bone;
  spawned->owner = &node_fighter;
  result_put(on_fighter != nullptr && memcmp(on_fighter, spawned, sizeof *spawned) == 0);
  // A model other than the fighter's (none): the owner only.
  result_put(run(s, {cmd(1, 8, kImm), owner, imm, 0, imm, 1, offset}));
  result_put(made<EftRingBand>(s)->node_matrix == nullptr && made<EftRingBand>(s)->owner == &node_fighter);
  use_node_states(node_model, false);
  const uint32_t a = address(b);
  result_put(run(s, {cmd(1, 3, kImm), a, imm, 7, imm, 1010}));
  result_put(static_cast<uint32_t>(b->kill_id));
  result_put(run(s, {cmd(1, 4, kImm), a, imm, owner, imm, 1016}));
  result_put(static_cast<uint32_t>(b->kill_id));
  result_put(static_cast<uint32_t>(b->kill_code));
  // 6 sets the frames; 12 shortens them (not lengthens) with the strength's speed to reach w2.
  result_put(run(s, {cmd(1, 6, kImm), a, 20}));
  result_put(run(s, {cmd(1, 12, kImm), a, 5, 0, f32(2)}));
  result_put(run(s, {cmd(1, 12, kImm), a, 9, 0, f32(7)}));
  result_put(static_cast<uint32_t>(b->frames));
  result_put(f32(b->strength_speed));
  // 16 takes a matrix, 2 its translation, 1 and 10 the offset; 11 turns it at random about
  // the offset's point.
  SdkMat4 m;
  sdk_mat4_identity(&m);
  m.rows[3] = {1, 2, 3, 1};
  result_put(run(s, {cmd(1, 16, kImm), a, imm, address(&m)}));
  result_put(b->node_matrix == nullptr);
  put_row(b->base.rows[3]);
  set_vector(s, 4, 5, 6);
  result_put(run(s, {cmd(1, 2, kImm), a, kReg3}));
  put_row(b->base.rows[3]);
  set_vector(s, 1, 1, 1);
  result_put(run(s, {cmd(1, 1, kImm), a, kReg3}));
  result_put(run(s, {cmd(1, 11, kImm), a}));
  put_row(b->base.rows[3]);
  set_vector(s, 7, 8, 9);
  result_put(run(s, {cmd(1, 10, kImm), a, kReg3}));
  result_put(b->flags & kEftBandCentreFromView);
  put_vec3(b->offset);
  // 9 on the fighter's node 0 at (100, 0, 0) hundredths facing straight up from node 0; 21 on
  // node 1, turned; 15 on a model: its node states are gone, so nothing.
  result_put(run(s, {cmd(1, 9, kImm), a, imm, owner, 0, f32(100), 0, 0, 0, static_cast<uint32_t>(-0x4000), 0}));
  put_row(b->base.rows[3]);
  put_row(b->base.rows[0]);
  result_put(run(s, {cmd(1, 21, kImm), a, imm, owner, 1, 0, 0, 0, 2, 0, 0}));
  put_row(b->base.rows[3]);
  result_put(run(s, {cmd(1, 15, kImm), a, imm, model, 2, 0, 0, 0, 2, 0, 0}));
  put_row(b->base.rows[3]);
  // 13 turns the base by degrees; 17 sets and clears flags; the requests, owner and action.
  sdk_mat4_identity(&b->base);
  result_put(run(s, {cmd(1, 13, kImm), a, 0, 0, f32(90)}));
  put_row(b->base.rows[0]);
  result_put(run(s, {cmd(1, 17, kImm), a, 0x30, kEftBandCopyNode}));
  result_put(run(s, {cmd(1, 14, kImm), a}));
  result_put(run(s, {cmd(1, 18, kImm), a}));
  result_put(b->flags);
  b->owner = nullptr;
  result_put(run(s, {cmd(1, 19, kImm), a, imm, owner}));
  result_put(run(s, {cmd(1, 20, kImm), a, imm, owner}));
  result_put(b->owner == &node_fighter);
  result_put(static_cast<uint32_t>(b->recorded_action));
  result_put(run(s, {cmd(1, 9, kImm), 0, imm, owner, 0, 0, 0, 0, 0, 0, 0}));
}

void lens_flare(EftScript* s) {
  result_put(run(s, {cmd(13, 20, kImm), 0, imm, 0, f32(1), f32(2), f32(3), f32(50), f32(1), f32(0.5f), f32(0.25f), f32(1.9f)}));
  const EftFlare* f = EftFlareCurrent();
  if (f == nullptr) return;
  result_put(static_cast<uint32_t>(f->type));
  put_vec3({f->position.x, f->position.y, f->position.z});
  const float before = f->scales[3];
  // 23, 24 and 25 take twelve words after A and B.
  uint32_t words[16] = {cmd(13, 23, kImm), 0, imm, 0};
  for (uint32_t i = 4; i < 16; ++i) words[i] = f32(2.0f);
  result_put(run(s, words));
  result_put(f->scales[3] == 2.0f * before);
  words[0] = cmd(13, 24, kImm);
  for (uint32_t i = 4; i < 16; ++i) words[i] = f32(static_cast<float>(i));
  result_put(run(s, words));
  result_put(f32(f->distances[11]));
  words[0] = cmd(13, 25, kImm);
  for (uint32_t i = 4; i < 16; ++i) words[i] = i % 4;
  result_put(run(s, words));
  result_put(static_cast<uint32_t>(f->cells[5]));
  result_put(run(s, {cmd(13, 26, kImm), 0, imm, 0, 0, 0, 0}));
  result_put(run(s, {cmd(13, 22, kImm), 0, imm, 0}));
  result_put(run(s, {cmd(13, 21, 0)}));
  result_put(EftFlareCurrent() == nullptr);
  result_put(run(s, {cmd(13, 22, kImm), 0, imm, 0}));
}

// Command 12 eases node 1's position y to 5 over 2 frames in its own task (stepped with no
// instance on the list), which marks the node posed; an unknown vector or component stops.
void node_tween() {
  use_node_states(node_model, true);
  const uint32_t model = address(&node_model.instance);
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  result_put(run(s, {cmd(12, 0, kImm), 2, imm, model, imm, 1, imm, 0x200, imm, 1, imm, f32(5), imm, f32(1)}));
  result_put(run(s, {cmd(12, 0, kImm), 2, imm, 0, imm, 1, imm, 0x200, imm, 1, imm, f32(5), imm, f32(1)}));
  EftScriptFree(s);
  const ModelNode* n = reinterpret_cast<const ModelNode*>(MdlNodeState(&node_model.instance, 1));
  for (int frame = 0; frame < 3; ++frame) {
    result_put(f32(n->position[1]));
    TaskSendList(kList, kTaskStep, 0);
  }
  result_put(f32(n->position[1]));
  result_put(n->flags & 0xE04);
  const uint32_t wrong[][2] = {{0x100, 1}, {0x400, 4}};
  for (const auto& w : wrong) {
    EftScript* t = EftScriptStart(1, 0, 0, kList);
    t->program_base = reinterpret_cast<uint8_t*>(program);
    result_put(run(t, {cmd(12, 0, kImm), 2, imm, model, imm, 1, imm, w[0], imm, w[1], imm, 0, imm, 0}));
    result_put((t->flags & kEftFaulted) != 0);
    EftScriptFree(t);
  }
  use_node_states(node_model, false);
}

// Command 31: messages to list 21 (no tasks) leave their kill words; node queries on the
// fighter and the model; query 7 stops.
void messages_and_queries() {
  const uint32_t owner = address(&node_fighter), model = address(&node_model.instance);
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  result_put(run(s, {cmd(31, 0, kImm), 1010, imm, static_cast<uint32_t>(-1), imm, owner, imm, 21}));
  result_put(GameSysWork.kill_code);
  result_put(GameSysWork.kill_target);
  result_put(GameSysWork.msg_owner == &node_fighter);
  result_put(run(s, {cmd(31, 1, kImm), 1016, imm, 7, imm, owner, imm, 21, imm, 0}));
  result_put(GameSysWork.kill_target);
  result_put(GameSysWork.msg_owner == nullptr);
  // 10: n in the head word's top byte; the answers through the first operand (r3-r5).
  const auto query = [](uint32_t n) { return 90 | (31u << 8) | (10u << 16) | (n << 24); };
  result_put(run(s, {query(1), kReg3, imm, owner}));
  result_put(static_cast<uint32_t>(s->threads[0]->r[3]) == model);
  result_put(run(s, {query(5), kReg3, imm, owner, imm, 1}));
  result_put(static_cast<uint32_t>(s->threads[0]->r[3]) == address(node_model.bones[1].world));
  result_put(run(s, {query(6), kReg3, imm, model, imm, 2}));
  result_put(static_cast<uint32_t>(s->threads[0]->r[3]) == address(node_model.bones[2].world));
  const auto put_r3 = [&] {
    for (int r = 3; r < 6; ++r) result_put(static_cast<uint32_t>(s->threads[0]->r[r]));
  };
  result_put(run(s, {query(2), kReg3, imm, owner, imm, 1, f32(100), 0, 0}));
  put_r3();
  result_put(run(s, {query(4), kReg3, imm, model, imm, 1, f32(100), 0, 0}));
  put_r3();
  result_put(run(s, {query(0), kReg3, imm, owner, imm, 1, imm, owner, imm, 2, imm, f32(0.5f)}));
  put_r3();
  result_put(run(s, {query(3), kReg3, imm, owner, imm, 1, static_cast<uint32_t>(-0x4000), 0}));
  put_r3();
  EftScriptFree(s);
  const uint32_t wrong[] = {query(7), cmd(31, 2, kImm)};
  for (const uint32_t w : wrong) {
    EftScript* t = EftScriptStart(1, 0, 0, kList);
    t->program_base = reinterpret_cast<uint8_t*>(program);
    result_put(run(t, {w, 0}));
    result_put((t->flags & kEftFaulted) != 0);
    EftScriptFree(t);
  }
}

}  // namespace

void report_node_commands() {
  const int pools[] = {kEftPoolLightning, kEftPoolSplineBand, kEftPoolSplineNodes, kEftPoolRingBand};
  uint32_t free_before[4];
  for (int i = 0; i < 4; ++i) free_before[i] = free_items(GameEffects.pools[pools[i]]);
  build_three_node_model(node_model);
  memset(&node_fighter, 0, sizeof node_fighter);
  node_fighter.model = address(&node_model.instance);
  node_fighter.action = 41;
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  lightning(s);
  spline_bands(s);
  ring_bands(s);
  lens_flare(s);
  EftScriptFree(s);
  const uint32_t unknown[][2] = {{7, 3}, {10, 8}, {13, 19}, {1, 22}};
  for (const auto& u : unknown) {
    EftScript* t = EftScriptStart(1, 0, 0, kList);
    t->program_base = reinterpret_cast<uint8_t*>(program);
    result_put(run(t, {cmd(u[0], u[1], kImm), 0}));
    result_put((t->flags & kEftFaulted) != 0);
    EftScriptFree(t);
  }
  node_tween();
  messages_and_queries();
  EftKillAll();
  TaskSendList(kList, kTaskStep, 0);
  for (int i = 0; i < 4; ++i) result_put(free_items(GameEffects.pools[pools[i]]) == free_before[i]);
}

}  // namespace script_test
