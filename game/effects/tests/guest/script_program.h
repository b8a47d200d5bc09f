// What the effect-script test program's parts share: its arena and start, program words put
// together by hand, and the report of a word that may be an address inside a program.
#pragma once

#include <stdint.h>

#include "core/base/heap.h"
#include "effects/script/eft_ops.h"
#include "effects/script/eft_script.h"
#include "guest_test.h"
#include "sdk/string.h"
#include "sdk/vector.h"

namespace script_test {

constexpr uint32_t kMark = 0xEEEE0000u;
constexpr int kList = 18;
// Reported in place of an address inside the program buffer: this bit and the byte offset.
constexpr uint32_t kProgramAddress = 0x40000000u;

extern uint32_t program[256];

constexpr uint32_t head(uint32_t op, uint32_t sub, uint32_t a = 0, uint32_t b = 0) {
  return op | (sub << 8) | (a << 16) | (b << 24);
}

// Words appended to `program` from the start; labels name word indexes.
struct Words {
  uint32_t n = 0;
  uint32_t at(uint32_t w) {
    program[n] = w;
    return n++;
  }
  // A label word at the next index whose target is word `target`.
  uint32_t label(uint32_t target) { return at(static_cast<uint32_t>((static_cast<int32_t>(target) - static_cast<int32_t>(n)) * 4)); }
  int32_t address(uint32_t index) const { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(&program[index])); }
};

uint32_t reported(int32_t value);
// The records left in an item pool.
inline uint32_t free_items(const ItemPool* pool) {
  uint32_t n = 0;
  for (const uint32_t* link = pool->free_head; link != nullptr; link = reinterpret_cast<const uint32_t*>(*link)) ++n;
  return n;
}
uint32_t f32(float v);
inline uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
// The object an effect command made: its address in the first thread's r27.
template <typename T>
T* made(EftScript* s) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(static_cast<uint32_t>(s->threads[0]->r[27])));
}
// Whether two records hold the same bytes in [from, to).
inline bool same_bytes(const void* a, const void* b, uint32_t from, uint32_t to) {
  return memcmp(static_cast<const uint8_t*>(a) + from, static_cast<const uint8_t*>(b) + from, to - from) == 0;
}

// The immediate descriptor.
constexpr uint32_t kImm = 44;
// An effect command's head word (opcode 90).
constexpr uint32_t cmd(uint32_t command, uint32_t sub, uint32_t descriptor) {
  return 90 | (command << 8) | (sub << 16) | (descriptor << 24);
}

// The instruction's `n` words at the program's start run once: the words it took, or -1 (a
// yield).
inline uint32_t run_words(EftScript* s, const uint32_t* words, uint32_t n) {
  memcpy(program, words, n * sizeof *words);
  const uint32_t* next = EftRunOp(s, s->threads[0], program);
  return next == nullptr ? 0xFFFFFFFFu : static_cast<uint32_t>(next - program);
}
template <uint32_t N>
uint32_t run(EftScript* s, const uint32_t (&words)[N]) {
  return run_words(s, words, N);
}

// The words an instruction takes in a new instance, and whether the instance stopped.
template <uint32_t N>
void put_run(const uint32_t (&words)[N]) {
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  result_put(run(s, words));
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
}

inline void put_vec3(const SdkVec3& v) {
  result_put(f32(v.x));
  result_put(f32(v.y));
  result_put(f32(v.z));
}

void report_op_cases();
void report_machine();
void report_bindings();
void report_keyframes();
void report_pose_rows();
void report_emitter_commands();
void report_object_commands();
void report_screen_commands();
void report_node_commands();
void report_tether_commands();
void report_strand_commands();
void report_chain_commands();
void report_debug_commands();
void report_fighter_commands();
void report_battle_opcodes();

}  // namespace script_test
