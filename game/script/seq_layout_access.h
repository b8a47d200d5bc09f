// What the layout command groups share: the current bindings with their layout, parts and
// text table, each checked (none, or an index outside, stops the game), the value words that
// may name a text-table entry, and the module-wide words the groups keep.
#pragma once

#include <stdint.h>

#include "script/seq_commands.h"
#include "script/seq_task.h"
#include "ui2d/layout_part.h"

SeqBindings* SeqBindingsOf(const SeqCmd& cmd);
Layout* SeqLayoutOf(const SeqCmd& cmd);
LayoutPart* SeqPartOf(const SeqCmd& cmd, int32_t k);
// `count` parts from `first` lie inside the layout (counted in 64 bits).
void SeqCheckPartRange(const SeqCmd& cmd, int64_t first, int64_t count);
SeqWordTable* SeqTableOf(const SeqCmd& cmd);
uint32_t* SeqEntryOf(const SeqCmd& cmd, int64_t index);

// A value word: the word itself, or entry k of the text table for 0x7FFFFF00 + k.
uint32_t SeqValueOf(const SeqCmd& cmd, const uint32_t* word);
static inline int32_t SeqIntOf(const SeqCmd& cmd, const uint32_t* word) {
  return static_cast<int32_t>(SeqValueOf(cmd, word));
}
// A value word's integer made a float.
static inline float SeqRealOf(const SeqCmd& cmd, const uint32_t* word) {
  return static_cast<float>(SeqIntOf(cmd, word));
}
// The text-table entry an index word names.
static inline uint32_t* SeqIndexedEntry(const SeqCmd& cmd, const uint32_t* word) {
  return SeqEntryOf(cmd, SeqTextIndex(word));
}

// The words behind the first word (or behind the fetched operands), read in order: value
// words, inline floats, data words, a part by its index, and operand words read as floats.
struct SeqLayoutValues {
  const SeqCmd& cmd;
  uint32_t* at;
  int32_t i() { return SeqIntOf(cmd, at++); }
  uint32_t u() { return SeqValueOf(cmd, at++); }
  float f() { return SeqRealOf(cmd, at++); }
  float inline_float() { return SeqFloat(at++); }
  uint32_t inline_word() { return *at++; }
  uint32_t* data() { return reinterpret_cast<uint32_t*>(PkgDataPtr(cmd.context, *at++)); }
  LayoutPart* part() { return SeqPartOf(cmd, i()); }
  uint32_t* operand() {
    uint32_t* word = nullptr;
    at = SeqOpNext(cmd, &word, at);
    return word;
  }
  float operand_float() { return SeqFloat(operand()); }
};

// The layout groups' module-wide words; all zero at start.
struct SeqLayoutWords {
  SeqBindings* saved_bindings;
  uint32_t shared_word;
  uint32_t* shared_array;
  uint32_t shared_count;
};
extern SeqLayoutWords SeqLayoutShared;
void SeqLayoutSharedReset(void);
