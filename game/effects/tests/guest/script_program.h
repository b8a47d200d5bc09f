// What the effect-script test program's parts share: its arena and start, program words put
// together by hand, and the report of a word that may be an address inside a program.
#pragma once

#include <stdint.h>

#include "core/base/heap.h"
#include "effects/script/eft_script.h"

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

void report_op_cases();
void report_machine();
void report_bindings();

}  // namespace script_test
