// Commands 8 (node strands) and 9 (emitter trail) from an effect script on the three-node
// model: strands along a built-in path and along the script's own lists (against the spawn
// routine's, field by field but for what each owns), the emitter trail against its creator's
// from the record the command builds, each changing row's field, null objects taking the same
// words and unknown sub-codes stopping the instance.
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/commands/eft_commands.h"
#include "effects/objects/eft_emit_trail.h"
#include "effects/objects/spawn.h"
#include "effects/system/effect_system.h"
#include "effects/system/eft_kills.h"
#include "script_program.h"
#include "shared/fighter_object.h"
#include "three_node_model.h"

namespace script_test {
namespace {

// Word indexes into program, while the commands take byte offsets, so block 128 is passed as 512.
// The widest block is 17 words (128 to 144), the node list takes 160 to 164 and the radii 176 to
// 178, so none overlaps another.
constexpr uint32_t kBlockAt = 128, kListAt = 160, kRadiiAt = 176;
constexpr uint32_t imm = kImm << 24;
constexpr uint32_t kStrandsAllowed = 0x8;

FIXED_ADDRESS ThreeNodeModel strand_model;
FIXED_ADDRESS FighterObject strand_owner;

// Runs sub-codes 0 to 6 of command 8 and reports results in a fixed sequence. The early returns on
// a missing object cut that sequence short, because everything after them reads the object.
void strands(EftScript* s) {
  // Three strands of 12 points along path 21 {5, 13, 14, 15}.
  const uint32_t block[17] = {0, 0, 0, 21, 0, 0, 0, 3, 12, f32(30.0f), f32(6.0f), f32(15.0f), 0, f32(1.0f), 0, 0, 0};
  memcpy(&program[kBlockAt], block, sizeof block);
  const int32_t nodes[] = {3, 0, 1, 2, -2};
  const float radii[] = {0.25f, 0.5f, 0.75f};
  memcpy(&program[kListAt], nodes, sizeof nodes);
  memcpy(&program[kRadiiAt], radii, sizeof radii);
  const uint32_t owner = address(&strand_owner), offset = kBlockAt * 4;
  result_put(run(s, {cmd(8, 0, kImm), owner, imm, 0, offset}));
  const EftStrands* path = made<EftStrands>(s);
  if (path == nullptr) return;
  const int32_t* list = path->node_list;
  // The stored list starts with its count: path 21 gives 4, then nodes 5, 13, 14 and 15, then the
  // -2 end mark.
  result_put(list[0] == 4 && list[1] == 5 && list[2] == 13 && list[3] == 14 && list[4] == 15 && list[5] == -2);
  result_put(f32(path->radius_list[7]));
  result_put(f32(path->radius_list[13]));
  // A path past the 25 makes nothing.
  program[kBlockAt + 3] = 25;
  result_put(run(s, {cmd(8, 0, kImm), owner, imm, 0, offset}));
  result_put(static_cast<uint32_t>(s->threads[0]->r[27]));
  // Path 0 replaces the rejected 25 before the block is used again, both by this command and by
  // the direct spawn below.
  program[kBlockAt + 3] = 0;
  result_put(run(s, {cmd(8, 1, kImm), owner, imm, address(&strand_model.instance), offset, kListAt * 4, kRadiiAt * 4}));
  EftStrands* own = made<EftStrands>(s);
  if (own == nullptr) return;
  // The direct spawn reads the same block, node list and radii from program memory, so a
  // difference can only come from how the command passes them on. The comparison leaves out the
  // first 12 bytes, the span from arrays up to node_list and the span from node_matrices up to
  // node_count.
  const EftStrands* spawned = EftSpawnStrands(&strand_owner, &strand_model.instance, nullptr, &program[kBlockAt],
                                              reinterpret_cast<const int32_t*>(&program[kListAt]),
                                              reinterpret_cast<const float*>(&program[kRadiiAt]));
  result_put(spawned != nullptr && same_bytes(own, spawned, 12, __builtin_offsetof(EftStrands, arrays)) &&
             same_bytes(own, spawned, __builtin_offsetof(EftStrands, node_list), __builtin_offsetof(EftStrands, node_matrices)) &&
             same_bytes(own, spawned, __builtin_offsetof(EftStrands, node_count), sizeof *own));
  const uint32_t a = address(own);
  // 0x12345 needs more than 16 bits, so the reported interval also shows whether the upper bits
  // survive.
  result_put(run(s, {cmd(8, 4, kImm), a, 30, 0x12345}));
  result_put(static_cast<uint32_t>(own->loop_frames));
  result_put(static_cast<uint32_t>(own->release_interval));
  result_put(run(s, {cmd(8, 5, kImm), a, imm, 40, imm, 7}));
  result_put(static_cast<uint32_t>(own->loop_frames));
  result_put(static_cast<uint32_t>(own->release_interval));
  // Bits 0 and 1 start set and bits 4 and 5 start clear, so the reported word tells apart bits
  // that were added, removed or left alone by the operands 0x30 and 0x1.
  own->kind_flags = 0x3;
  result_put(run(s, {cmd(8, 6, kImm), a, 0x30, 0x1}));
  result_put(own->kind_flags);
  result_put(run(s, {cmd(8, 2, kImm), a}));
  result_put(run(s, {cmd(8, 3, kImm), a}));
  result_put(own->flags & 0x60000);
  result_put(run(s, {cmd(8, 5, kImm), 0, imm, 40, imm, 7}));
}

void emit_trails(EftScript* s) {
  // Flags 0, 2 sub-steps, spacing 0.5, delay 1 and life 3 frames, emitters {1, 2, 3, 4}.
  const uint32_t block[9] = {0, 2, f32(0.5f), 1, 3, 1, 2, 3, 4};
  memcpy(&program[kBlockAt], block, sizeof block);
  const uint32_t owner = address(&strand_owner), model = address(&strand_model.instance), offset = kBlockAt * 4;
  result_put(run(s, {cmd(9, 0, kImm), model, imm, 1, f32(1), f32(2), f32(3), offset}));
  EftEmitTrail* t = made<EftEmitTrail>(s);
  if (t == nullptr) return;
  // The record expected from the command: node 1 becomes the world matrix of bone 1, and the
  // block's frame counts are scaled by 256, so a delay of 1 becomes 256 and a life of 3 becomes
  // 768.
  const EftEmitTrailParams p = {0, reinterpret_cast<const SdkMat4*>(strand_model.bones[1].world), {1, 2, 3}, 2, 0.5f,
                                256, 3 * 256, {1, 2, 3, 4}};
  const EftEmitTrail* created = EftEmitTrailCreate(&p);
  // The whole object is compared, so this has to run before the later sub-codes change t.
  result_put(created != nullptr && memcmp(t, created, sizeof *t) == 0);
  result_put(run(s, {cmd(9, 0, kImm), model, imm, 7, 0, 0, 0, offset}));
  result_put(static_cast<uint32_t>(s->threads[0]->r[27]));
  // 8: the owner's, armed on its action (41).
  result_put(run(s, {cmd(9, 8, kImm), owner, imm, model, imm, 2, 0, 0, 0, offset, 1}));
  const EftEmitTrail* armed = made<EftEmitTrail>(s);
  result_put(armed->owner == &strand_owner && armed->conditions != nullptr);
  result_put(static_cast<uint32_t>(armed->conditions->conditions.action));
  result_put(armed->conditions->conditions.on_action);
  const uint32_t a = address(t);
  result_put(run(s, {cmd(9, 1, kImm), a, imm, owner, imm, 1010}));
  result_put(static_cast<uint32_t>(t->kill_list->kills.codes[0]));
  result_put(run(s, {cmd(9, 2, kImm), a, imm, owner, 1}));
  result_put(run(s, {cmd(9, 2, kImm), a, imm, owner, 5}));
  // Both fields are read after the two calls, so they also show whether the second call keeps what
  // the first one set.
  result_put(t->conditions->conditions.on_action_flag);
  result_put(t->conditions->conditions.on_status);
  result_put(run(s, {cmd(9, 3, kImm), a, 0, 9, 1, 2}));
  result_put(static_cast<uint32_t>(t->choice_list->choices.count));
  result_put(t->choice_list->choices.entries[0].slot);
  result_put(run(s, {cmd(9, 4, kImm), a, imm, f32(2.5f)}));
  result_put(run(s, {cmd(9, 5, kImm), a, imm, owner}));
  result_put(run(s, {cmd(9, 6, kImm), a, 2, 4}));
  result_put(run(s, {cmd(9, 7, kImm), a, f32(0.75f)}));
  // Read once sub-codes 4 to 7 have all run. The block gave spacing 0.5, a delay of 1 frame and a
  // life of 3, which is what changed values stand out against.
  result_put(f32(t->emitter_size));
  result_put(t->owner == &strand_owner);
  result_put(t->delay);
  result_put(t->life);
  result_put(f32(t->spacing));
  result_put(run(s, {cmd(9, 6, kImm), 0, 2, 4}));
}

}  // namespace

void report_strand_commands() {
  const int pools[] = {kEftPoolStrands, kEftPoolStrandRecords, kEftPoolEmitTrail};
  // Three effect pools and, in the last entry, the emitter trail's block pool. They are counted
  // before anything is made, so the end of the run can show that each is back at its starting
  // level.
  uint32_t free_before[4];
  for (int i = 0; i < 3; ++i) free_before[i] = free_items(GameEffects.pools[pools[i]]);
  free_before[3] = free_items(EftEmitTrailBlockPool());
  build_three_node_model(strand_model);
  memset(&strand_owner, 0, sizeof strand_owner);
  strand_owner.model = address(&strand_model.instance);
  strand_owner.action = 41;
  const uint32_t draw_enable = GameSysWork.draw_enable;
  GameSysWork.draw_enable |= kStrandsAllowed;
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  // Block and list offsets are resolved from here, so byte 512 is program[128].
  s->program_base = reinterpret_cast<uint8_t*>(program);
  strands(s);
  emit_trails(s);
  EftScriptFree(s);
  // One past the highest sub-code used above for each command: 6 for command 8 and 8 for command
  // 9. Each gets a new instance, since a faulted one is stopped.
  const uint32_t unknown[][2] = {{8, 7}, {9, 9}};
  for (const auto& u : unknown) {
    EftScript* t = EftScriptStart(1, 0, 0, kList);
    t->program_base = reinterpret_cast<uint8_t*>(program);
    result_put(run(t, {cmd(u[0], u[1], kImm), 0}));
    result_put((t->flags & kEftFaulted) != 0);
    EftScriptFree(t);
  }
  // The strands and the trail built directly for comparison are not freed above, so the kill and
  // one step of the list must come before the pools are counted again.
  EftKillAll();
  TaskSendList(kList, kTaskStep, 0);
  // Puts back the saved word, so the strand bit stays on only if it was on before.
  GameSysWork.draw_enable = draw_enable;
  for (int i = 0; i < 3; ++i) result_put(free_items(GameEffects.pools[pools[i]]) == free_before[i]);
  result_put(free_items(EftEmitTrailBlockPool()) == free_before[3]);
}

}  // namespace script_test
