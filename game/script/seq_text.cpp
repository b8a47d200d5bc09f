// A script task's bindings: the current one at its fixed address, text operands through its
// text table, and the per-frame step of its layout.
#include "core/base/heap.h"
#include "core/spine/pause.h"
#include "core/base/pin.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "ui2d/layout.h"

// Resolves script text operands and steps the layout through one shared pointer to the current
// bindings. SeqText and SeqStepLayout work on whatever SeqSetCurBindings stored last, so it has to
// name the running task's bindings before either is used. Without bindings the layout step does
// nothing, while a text reference stops the game. Word tables are single main-heap blocks, which
// SeqFreeBindings gives back along with the layout.
GAME_PIN(SEQ_CUR_BINDINGS) SeqBindings* SeqCurBindings;

namespace {

// The signed compare keeps words from 0x80000000 up, which turn negative, as plain addresses. Only
// 0x7FFFFF00 to 0x7FFFFFFF are references, so a script can name entries 0 to 255: 0x7FFFFF03 is
// entry 3.
bool is_reference(uint32_t word) { return static_cast<int32_t>(word) >= int32_t{kSeqTextReference}; }

}  // namespace

extern "C" {

char* SeqText(const uint32_t* word) {
  const uint32_t value = *word;
  if (!is_reference(value)) return reinterpret_cast<char*>(value);
  const uint32_t index = value - kSeqTextReference;
  const SeqWordTable* table = SeqCurBindings != nullptr ? SeqCurBindings->text_table : nullptr;
  if (table == nullptr) SeqFatal(nullptr, nullptr, "text reference without a text table");
  if (index >= table->count) SeqFatal(nullptr, nullptr, "text reference past the text table");
  return reinterpret_cast<char*>(table->entries[index]);
}

// Gives 3 for both 3 and 0x7FFFFF03; the table's count is not checked here.
uint32_t SeqTextIndex(const uint32_t* word) {
  return is_reference(*word) ? *word - kSeqTextReference : *word;
}

SeqBindings* SeqGetCurBindings(void) { return SeqCurBindings; }

void SeqSetCurBindings(SeqBindings* bindings) { SeqCurBindings = bindings; }

void SeqBlockFree(void* block) {
  if (block != nullptr) HeapFree(&MainHeap, block);
}

// Both pointers are cleared after the free, so the bindings never keep an address of a freed
// block.
void SeqFreeBindings(SeqBindings* bindings) {
  SeqBlockFree(bindings->text_table);
  bindings->text_table = nullptr;
  LytFreeBlock(bindings->layout);
  bindings->layout = nullptr;
}

void SeqStepLayout(SeqContext* context, uint32_t paused) {
  SeqBindings* bindings = SeqCurBindings;
  if (bindings == nullptr) return;
  const uint32_t flags = SeqHeaderOf(context)->w[kSeqScriptFlags];
  // The pause only adds bit 0; the other bits the caller passed stay.
  if ((flags & kSeqHeldByPause) != 0 && GamePause.value != 0) paused |= 1;
  const uint32_t hit_stop = (flags & kSeqFollowsHitStop) != 0 ? 1 : 0;
  // The clock advances on each call with bindings, paused or not; pause and hit stop only go to
  // LytUpdateParts.
  bindings->layout_clock += kSeqFrameStep;
  LytUpdateParts(static_cast<Layout*>(bindings->layout), context, paused, kSeqFrameStep, hit_stop, 0);
}

// 8 + 4 count bytes; null when that is beyond the heap.
SeqWordTable* SeqWordTableNew(uint32_t count) {
  // Summed in 64 bits: a count of 0x3FFFFFFF needs 0x100000004 bytes, which 32 bits would wrap to
  // a tiny block of 4.
  const uint64_t bytes = sizeof(SeqWordTable) + uint64_t{4} * count;
  if (bytes > UINT32_MAX) return nullptr;
  auto* table = static_cast<SeqWordTable*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)));
  if (table == nullptr) return nullptr;
  // The entries start right behind the header in the same block, so one free releases both.
  table->entries = reinterpret_cast<uint32_t*>(table + 1);
  table->count = count;
  SeqWordTableClear(table);
  return table;
}

void SeqWordTableClear(SeqWordTable* table) {
  for (uint32_t i = 0; i < table->count; ++i) table->entries[i] = 0;
}

}  // extern "C"
