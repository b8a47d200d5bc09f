// The effect-object commands from an effect script: tints made by command 0 against the spawn
// routine on the same blocks, field by field, the built flash and plain tint, each changing
// row's field, null tints taking the same words and an unknown sub-code. Parts end with marks.
#include "effects/commands/eft_commands.h"
#include "core/base/task.h"
#include "effects/objects/spawn.h"
#include "effects/system/effect_system.h"
#include "effects/system/eft_kills.h"
#include "script_program.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

namespace script_test {
namespace {

constexpr uint32_t kBlockAt = 128;  // the block's word in the program buffer
constexpr uint32_t imm = kImm << 24;
constexpr uint32_t kReg3 = 3u << 24;  // the operand naming register 3
constexpr int kTintLists[] = {18, 21};

FIXED_ADDRESS FighterObject tint_owner;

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
  EftTint* t = made<EftTint>(s);
  result_put(s->threads[0]->r[28] == s->threads[0]->r[27]);
  result_put(same_as_spawned(t, 0));
  put_tint(t);
  result_put(run(s, {cmd(0, 1, kImm), owner, offset, 0x11223344u}));
  EftTint* fan = made<EftTint>(s);
  put_tint(fan);
  // 2: the white flash on list 18; 20: a plain tint from words.
  result_put(run(s, {cmd(0, 2, kImm), 18, imm, owner}));
  put_tint(made<EftTint>(s));
  result_put(run(s, {cmd(0, 20, 0), 3, 4, 5, 0xFF00FF00u, f32(1.25f)}));
  put_tint(made<EftTint>(s));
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

// Two records equal but for their list link (12 bytes at `link`), which each object owns.
bool same_but_link(const void* a, const void* b, uint32_t size, uint32_t link) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  return memcmp(x, y, link) == 0 && memcmp(x + link + 12, y + link + 12, size - link - 12) == 0;
}
// The first item of an object's list at `head` (its first word after the link head).
const void* first_of(const EftObjLink& head) { return head.next != &head ? head.next->data : nullptr; }

uint32_t* command_result(EftScript* s) { return reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(s->threads[0]->r[27])); }

// Rings, streaks and swing sheets made by commands 2, 3 and 4 against their spawn routines on
// the same blocks, then rows that change them.
void report_kinds() {
  memset(&tint_owner, 0, sizeof tint_owner);
  tint_owner.slot = 2;
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  const uint32_t owner = address(&tint_owner), offset = kBlockAt * 4;
  // A ring of one circle: flags 0x10, kind 0, pass 0x80, list 18, sizes 1-4, 30 frames, times
  // 2, 10, 3, kill code 5, then the circle {node 0, offset (1, 2, 3), repeat 2, scale 1.5,
  // x scale 0.5, orientation 1}.
  const uint32_t ring[33] = {0x10, 0, 0x80, 18, 0, 1, f32(1), f32(2), f32(3), f32(4), 30, 0, 0, 0, f32(1), f32(1),
                             0xFF0000FFu, 0x8000FF00u, 2, 10, 3, 5, f32(0.5f), f32(1), 0,
                             0, f32(1), f32(2), f32(3), 2, f32(1.5f), f32(0.5f), 1};
  memcpy(&program[kBlockAt], ring, sizeof ring);
  result_put(run(s, {cmd(2, 0, kImm), owner, imm, 0, offset}));
  EftRing* r = reinterpret_cast<EftRing*>(command_result(s));
  EftRing* spawned = EftSpawnRing(&tint_owner, nullptr, &program[kBlockAt], nullptr);
  result_put(r != nullptr && same_but_link(r, spawned, sizeof *r, 16) &&
             same_but_link(first_of(r->items), first_of(spawned->items), sizeof(EftRingItem), 0));
  // 8 kill words; 10 form 0 times in frames; 16 form 1 every circle's scale; 11 form 2 nothing.
  const uint32_t a = address(r);
  result_put(run(s, {cmd(2, 8, kImm), a, imm, 7, imm, 1010}));
  result_put(run(s, {cmd(2, 10, kImm), a, 0, 4, 5, 6}));
  result_put(run(s, {cmd(2, 16, kImm), a, 1, imm, f32(2.5f)}));
  result_put(run(s, {cmd(2, 11, kImm), a, 2}));
  result_put(static_cast<uint32_t>(r->kill_id));
  result_put(static_cast<uint32_t>(r->kill_code));
  result_put(static_cast<uint32_t>(r->fade_in));
  result_put(r->life);
  result_put(static_cast<uint32_t>(r->fade_out));
  result_put(f32(static_cast<const EftRingItem*>(first_of(r->items))->scale));
  result_put(r->inner_colour);
  // 20 marks the script's own block oriented.
  result_put(run(s, {cmd(2, 20, kImm), 0, imm, 0, offset, 1, f32(1), f32(1), 0}));
  result_put(program[kBlockAt + 1]);
  // A streak: flags 0, kind 0, pass 0x80, list 18, frames 4, steps 2, colours, delay 1, life
  // 9, fade-out 3, code 6, width 10, taper 0.5, repeat 1; placed at node 0 (100, 0, 0).
  const uint32_t streak[16] = {0, 0, 0x80, 18, 0, 4, 2, 0xFFFFFFFFu, 0x80FFFFFFu, 1, 9, 3, 6, f32(10), f32(0.5f), 1};
  memcpy(&program[kBlockAt], streak, sizeof streak);
  result_put(run(s, {cmd(3, 1, kImm), owner, imm, 0, offset, 0, f32(100), 0, 0, 11, 12, 13}));
  EftStreak* k = reinterpret_cast<EftStreak*>(command_result(s));
  const uint32_t placement[4] = {0, f32(100), 0, 0};
  EftStreak* k2 = EftSpawnStreak(&tint_owner, nullptr, &program[kBlockAt], placement);
  k2->delay = 11, k2->life = 12, k2->fade_out = 13;
  // The point buffers (words 72-79) are each streak's own.
  result_put(k != nullptr && memcmp(k, k2, 72) == 0 && memcmp(&k->pending_mark, &k2->pending_mark, sizeof *k - 80) == 0);
  result_put(run(s, {cmd(3, 4, kImm), address(k), imm, f32(50), imm, f32(25)}));
  result_put(f32(k->width));
  result_put(f32(k->taper));
  s->threads[0]->r[3] = 0;
  result_put(run(s, {cmd(3, 20, kImm), address(k), kReg3}));
  result_put(s->threads[0]->r[3]);
  // 10 with a null block address makes nothing: both results 0.
  result_put(run(s, {cmd(3, 10, kImm), owner, imm, 0, imm, 0, 0, f32(100), 0, 0}));
  result_put(static_cast<uint32_t>(s->threads[0]->r[27]) | static_cast<uint32_t>(s->threads[0]->r[28]));
  // A swing sheet of two edges from a block and its edges, and from a copy with one edge.
  const uint32_t swing[13] = {0x1509, 0x2000, 3, 18, 2, 0, 8, 6, f32(1), 0, 2, 5, 0};
  const uint32_t edges[10] = {0, 0, f32(145), 0, 0xFFFFFFFFu, 0, 0, f32(12), 0, 0xFFFFFFFFu};
  memcpy(&program[kBlockAt], swing, sizeof swing);
  memcpy(&program[kBlockAt + 16], edges, sizeof edges);
  result_put(run(s, {cmd(4, 0, kImm), owner, imm, 0, offset, offset + 64}));
  EftSwing* w = reinterpret_cast<EftSwing*>(command_result(s));
  EftSwing* w2 = EftSpawnSwing(&tint_owner, nullptr, &program[kBlockAt], &program[kBlockAt + 16]);
  result_put(w != nullptr && same_but_link(w, w2, sizeof *w, 16) &&
             same_but_link(first_of(w->edges), first_of(w2->edges), sizeof(EftSwingEdge), 0));
  result_put(run(s, {cmd(4, 1, kImm), owner, imm, 0, offset, offset + 64, 1, 0}));
  result_put(static_cast<uint32_t>(reinterpret_cast<EftSwing*>(command_result(s))->edge_count));
  // 15 takes a name of 3 characters in one word and of 4 in two; 25 the times from operands.
  result_put(run(s, {cmd(4, 15, kImm), address(w), 0, 0, 0x00636261u}));
  result_put(run(s, {cmd(4, 15, kImm), address(w), 0, 0, 0x64636261u, 0}));
  result_put(w->flags & 0xC0);
  result_put(run(s, {cmd(4, 25, kImm), address(w), imm, 3, imm, 0x12345, imm, 7}));
  result_put(static_cast<uint32_t>(w->lead_in));
  result_put(static_cast<uint32_t>(static_cast<uint16_t>(w->life)));
  result_put(static_cast<uint32_t>(w->fade_out));
  // Null objects take the same words; unknown sub-codes stop the instance.
  result_put(run(s, {cmd(2, 13, kImm), 0, imm, 0, 1, imm, 4}));
  result_put(run(s, {cmd(3, 2, kImm), 0, 1, 2, 3}));
  result_put(run(s, {cmd(4, 24, kImm), 0, 0, 0}));
  result_put(run(s, {cmd(2, 29, kImm), a}));
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
}

}  // namespace

void report_object_commands() {
  const uint32_t tints = free_items(GameEffects.pools[kEftPoolTint]);
  const int kinds[] = {kEftPoolRing, kEftPoolStreak, kEftPoolSwing};
  uint32_t kinds_free[3];
  for (int i = 0; i < 3; ++i) kinds_free[i] = free_items(GameEffects.pools[kinds[i]]);
  report_tints();
  result_put(kMark);
  report_kinds();
  result_put(kMark);
  report_screen_commands();
  result_put(kMark);
  report_node_commands();
  result_put(kMark);
  report_tether_commands();
  result_put(kMark);
  report_strand_commands();
  result_put(kMark);
  report_chain_commands();
  result_put(kMark);
  report_debug_commands();
  result_put(kMark);
  // Every object ends with the kill-all.
  EftKillAll();
  for (const int list : kTintLists) TaskSendList(list, kTaskStep, 0);
  result_put(free_items(GameEffects.pools[kEftPoolTint]) == tints);
  for (int i = 0; i < 3; ++i) result_put(free_items(GameEffects.pools[kinds[i]]) == kinds_free[i]);
  result_put(kMark);
}

}  // namespace script_test
