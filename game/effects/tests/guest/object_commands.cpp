// The effect-object commands from an effect script: tints made by command 0 against the spawn
// routine on the same blocks, field by field, the built flash and plain tint, each changing
// row's field, null tints taking the same words and an unknown sub-code. Parts end with marks.
#include "effects/commands/eft_commands.h"
#include "core/base/task.h"
#include "effects/objects/spawn.h"
#include "effects/system/effect_system.h"
#include "effects/system/eft_kills.h"
#include "script_program.h"
#include "shared/fighter_object.h"

namespace script_test {
namespace {

constexpr uint32_t kBlockAt = 128;  // the block's word in the program buffer
constexpr uint32_t imm = kImm << 24;
constexpr int kTintLists[] = {18, 21};

FIXED_ADDRESS FighterObject tint_owner;

EftTint* made(EftScript* s) { return reinterpret_cast<EftTint*>(static_cast<uintptr_t>(s->threads[0]->r[27])); }

void put_tint(const EftTint* t) {
  result_put(t->flags);
  result_put(t->pass_mask);
  result_put(static_cast<uint32_t>(t->hold));
  for (int c = 0; c < kEftTintChannels; ++c) {
    result_put(static_cast<uint32_t>(static_cast<uint16_t>(t->fade_in_delay[c])) |
               (static_cast<uint32_t>(static_cast<uint16_t>(t->fade_in[c])) << 16));
    result_put(static_cast<uint32_t>(static_cast<uint16_t>(t->fade_out_delay[c])) |
               (static_cast<uint32_t>(static_cast<uint16_t>(t->fade_out[c])) << 16));
    result_put(t->colour[c]);
  }
  for (const float v : t->shape) result_put(f32(v));
  result_put(static_cast<uint32_t>(static_cast<uint16_t>(t->kill_id)) |
             (static_cast<uint32_t>(static_cast<uint16_t>(t->kill_code)) << 16));
  result_put(static_cast<uint32_t>(t->recorded_action));
  result_put(t->end_at_once);
  result_put(t->owner == &tint_owner ? 1 : t->owner == nullptr ? 0 : 2);
}

// The same block made into a tint by the command and by the spawn routine: equal records.
bool same_as_spawned(const EftTint* t, int32_t variant) {
  EftTint* spawned = EftSpawnTint(nullptr, &tint_owner, variant, &program[kBlockAt]);
  return spawned != nullptr && memcmp(t, spawned, sizeof *t) == 0;
}

void report_tints() {
  memset(&tint_owner, 0, sizeof tint_owner);
  tint_owner.slot = 2;
  tint_owner.action = 33;
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  const uint32_t block[14] = {0x8, 0, 0x10, 18, 4, 20, 6, 0x80402010u, f32(1.0f), f32(0.5f), f32(2.0f), f32(0.25f), 7, 9};
  memcpy(&program[kBlockAt], block, sizeof block);
  const uint32_t owner = address(&tint_owner), offset = kBlockAt * 4;
  // 0: as the spawn routine makes it; 1: a fan, its centre coloured by w1.
  result_put(run(s, {cmd(0, 0, kImm), owner, offset}));
  EftTint* t = made(s);
  result_put(s->threads[0]->r[28] == s->threads[0]->r[27]);
  result_put(same_as_spawned(t, 0));
  put_tint(t);
  result_put(run(s, {cmd(0, 1, kImm), owner, offset, 0x11223344u}));
  EftTint* fan = made(s);
  put_tint(fan);
  // 2: the white flash on list 18; 20: a plain tint from words.
  result_put(run(s, {cmd(0, 2, kImm), 18, imm, owner}));
  put_tint(made(s));
  result_put(run(s, {cmd(0, 20, 0), 3, 4, 5, 0xFF00FF00u, f32(1.25f)}));
  put_tint(made(s));
  // The changing rows on the first tint, then the fan's four colours from channel 1.
  const uint32_t a = address(t);
  result_put(run(s, {cmd(0, 3, kImm), a, 0x40}));
  result_put(run(s, {cmd(0, 4, kImm), a, 11, 12, 13}));
  result_put(run(s, {cmd(0, 5, kImm), a, 0xAABBCCDDu}));
  result_put(run(s, {cmd(0, 6, kImm), a, f32(3.0f), f32(4.0f), f32(5.0f), f32(6.0f)}));
  result_put(run(s, {cmd(0, 7, kImm), a, 0x30, 0x18}));
  result_put(run(s, {cmd(0, 8, kImm), a, imm, 0x12345, imm, 0x10006}));
  put_tint(t);
  result_put(run(s, {cmd(0, 9, kImm), a, imm, owner, imm, 1010}));
  result_put(run(s, {cmd(0, 10, kImm), a, 1, 2, 3, 4}));
  result_put(run(s, {cmd(0, 10, kImm), address(fan), 1, 2, 3, 4}));
  put_tint(t);
  put_tint(fan);
  result_put(run(s, {cmd(0, 11, kImm), a, 40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  put_tint(t);
  result_put(run(s, {cmd(0, 12, kImm), a, 5, 6, 7, 8, 9}));
  result_put(run(s, {cmd(0, 13, kImm), a, 50, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  put_tint(t);
  result_put(run(s, {cmd(0, 14, kImm), a, imm, owner, 0x101}));
  result_put(run(s, {cmd(0, 14, kImm), a, imm, 0, 0}));
  result_put(run(s, {cmd(0, 15, kImm), a, imm, 60}));
  result_put(run(s, {cmd(0, 16, kImm), a, imm, 61}));
  result_put(run(s, {cmd(0, 17, kImm), a, imm, 62}));
  put_tint(t);
  // Null tints take the same words.
  result_put(run(s, {cmd(0, 13, kImm), 0, 50, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  result_put(run(s, {cmd(0, 9, kImm), 0, imm, owner, imm, 1010}));
  result_put(run(s, {cmd(0, 15, kImm), 0, imm, 60}));
  // Sub-code 18 stops the instance.
  result_put(run(s, {cmd(0, 18, kImm), a}));
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
}

}  // namespace

void report_object_commands() {
  const uint32_t tints = free_items(GameEffects.pools[kEftPoolTint]);
  report_tints();
  result_put(kMark);
  // Every tint ends with the kill-all.
  EftKillAll();
  for (const int list : kTintLists) TaskSendList(list, kTaskStep, 0);
  result_put(free_items(GameEffects.pools[kEftPoolTint]) == tints);
  result_put(kMark);
}

}  // namespace script_test
