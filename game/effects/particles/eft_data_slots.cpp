/*
 * Binds relocated effect data sets to numbered slots and answers lookups by definition, texture
 * group and reference index. Relocation has to come first, because a fill takes the entries of the
 * "ptl" and "txg" tables as pointers. Both "ptl" layouts end up as one table that is indexed
 * directly by definition index. Filling and use counting are separate: a fill leaves the use count
 * and the batch table alone, while the last release frees that table and clears the slot, bound
 * data included.
 */
#include "effects/particles/eft_data_slots.h"

#include "core/base/heap.h"
#include "effects/particles/eft_batches.h"
#include "sdk/string.h"

EftDataSlots GameEftSlots;

namespace {

constexpr uint32_t kLargestTable = 0xFFFFFFF0u;  // bytes: HeapAlloc's sizes are 32-bit

uint32_t* words(const void* data) { return static_cast<uint32_t*>(const_cast<void*>(data)); }

// The table of pointers at `at`, addressed from index `first`.
template <typename T>
T** table_at(const uint32_t* at, uint32_t first = 0) {
  // The base is moved back so that index `first` lands on the table's start: with first 100 and a
  // table at 0x1000, the base is 0x1000 - 400 and entry 100 is read at 0x1000. Entries below
  // `first` must not be read.
  return reinterpret_cast<T**>(reinterpret_cast<uintptr_t>(at) - uintptr_t{first} * sizeof(T*));
}

// Only forgets the batch table pointer; a caller that owns the block frees it beforehand.
void clear_slot(uint32_t slot) {
  memset(&GameEftSlots.slots[slot], 0, sizeof(EftDataSlot));
  GameEftSlots.first[slot] = 0;
  GameEftSlots.ptl_end[slot] = nullptr;
  GameEftSlots.ref_count[slot] = 0;
}

// The slot number is the second halfword of the "ptl" section; 128 and above give -1.
int32_t header_slot(const EftDataSet* set) {
  const uint16_t slot = static_cast<const uint16_t*>(set->ptl)[1];
  return slot < kEftDataSlots ? slot : -1;
}

}  // namespace

extern "C" {

void EftDataSlotFill(uint32_t slot, const EftDataSet* set) {
  if (slot >= kEftDataSlots) return;
  EftDataSlot& s = GameEftSlots.slots[slot];
  uint32_t* ptl = words(set->ptl);
  const uint16_t layout = static_cast<const uint16_t*>(set->ptl)[0];
  GameEftSlots.first[slot] = 0;
  if (layout == kPtlDense) {
    s.def_count = ptl[1];
    s.defs = table_at<EftpsDef>(ptl + kPtlDenseTableBytes / 4);
  } else if (EftPtlFirstIndexLayout(layout)) {
    // Entry i of the table answers index f + i.
    GameEftSlots.first[slot] = ptl[1];
    // An end index, not a number of entries: first 100 with 20 entries gives 120, so 100 to 119
    // are valid.
    s.def_count = ptl[1] + ptl[2];
    s.defs = table_at<EftpsDef>(ptl + kPtlFirstIndexTableBytes / 4, ptl[1]);
  } else {
    // An unknown layout leaves the slot without definitions, but its groups and references are
    // still bound.
    s.def_count = 0;
    s.defs = nullptr;
  }
  uint32_t* txg = words(set->txg);
  s.group_count = txg[0];
  s.groups = table_at<EftpsTexGroup>(txg + 1);
  s.extra = set->extra != nullptr ? set->extra + 1 : nullptr;
  s.ref = static_cast<uint32_t*>(set->ref);
  GameEftSlots.ptl_end[slot] = static_cast<const uint8_t*>(set->ptl) + EftSectionSize(set->ptl);
  GameEftSlots.ref_count[slot] = set->ref != nullptr ? EftSectionSize(set->ref) / 4 : 0;
}

int32_t EftDataBind(const EftDataSet* set) {
  const int32_t slot = header_slot(set);
  if (slot >= 0) EftDataSlotFill(static_cast<uint32_t>(slot), set);
  return slot;
}

// Relocates without binding. The set has been relocated even when the answer is -1, for a slot in
// use or out of range.
int32_t EftDataRelocateCheck(EftDataSet* set) {
  EftDataRelocate(set);
  const int32_t slot = header_slot(set);
  return slot >= 0 && EftDataSlotInUse(static_cast<uint32_t>(slot)) ? -1 : slot;
}

int32_t EftDataLoad(EftDataSet* set) {
  EftDataRelocate(set);
  return EftDataBind(set);
}

void EftDataLoadAt(EftDataSet* set, uint32_t slot) {
  if (slot >= kEftDataSlots) return;
  EftDataRelocate(set);
  EftDataSlotFill(slot, set);
}

EftDataSlot* EftDataSlotGet(uint32_t slot) { return slot < kEftDataSlots ? &GameEftSlots.slots[slot] : nullptr; }

int EftDataSlotInUse(uint32_t slot) { return slot < kEftDataSlots && GameEftSlots.slots[slot].uses > 0 ? 1 : 0; }

// Returns 0 for the first use, 1 for a further one and -1 on failure. Only the first use's
// table_size counts; later users share that table.
int EftDataSlotAcquire(uint32_t slot, uint32_t table_size) {
  if (slot >= kEftDataSlots) return -1;
  EftDataSlot& s = GameEftSlots.slots[slot];
  if (s.uses > 0) {
    ++s.uses;
    return 1;
  }
  // Multiplied in 64 bits, so 0x40000000 entries give 0x100000000 bytes and are refused instead of
  // wrapping to 0.
  const uint64_t bytes = uint64_t{table_size} * sizeof(EftpsBatch*);
  void* table = bytes <= kLargestTable ? HeapAlloc(&MainHeap, bytes != 0 ? static_cast<uint32_t>(bytes) : 4) : nullptr;
  if (table == nullptr) return -1;
  memset(table, 0, static_cast<size_t>(bytes));
  s.uses = 1;
  s.batch_table_size = table_size;
  s.batches = static_cast<EftpsBatch**>(table);
  return 0;
}

// Returns 1 only when the last use ends. A negative batch slot becomes a huge unsigned number and
// is refused by EftDataSlotGet. The pointer table is freed here, not the batches it points to.
int EftDataSlotRelease(const EftpsBatch* batch) {
  EftDataSlot* s = EftDataSlotGet(static_cast<uint32_t>(batch->slot));
  if (s == nullptr || s->uses <= 0) return 0;
  if (--s->uses > 0) return 0;
  HeapFree(&MainHeap, s->batches);
  clear_slot(static_cast<uint32_t>(batch->slot));
  return 1;
}

EftpsDef* EftDataSlotDef(uint32_t slot, uint32_t index) {
  if (slot >= kEftDataSlots) return nullptr;
  const EftDataSlot& s = GameEftSlots.slots[slot];
  if (s.defs == nullptr || index >= s.def_count || index < GameEftSlots.first[slot]) return nullptr;
  return s.defs[index];
}

EftpsTexGroup* EftDataSlotGroup(uint32_t slot, uint32_t group) {
  if (slot >= kEftDataSlots) return nullptr;
  const EftDataSlot& s = GameEftSlots.slots[slot];
  return s.groups != nullptr && group < s.group_count ? s.groups[group] : nullptr;
}

uint32_t EftDataSlotRef(uint32_t slot, uint32_t n) {
  if (slot >= kEftDataSlots) return n;
  const EftDataSlot& s = GameEftSlots.slots[slot];
  if (s.ref == nullptr) return n;
  return n < GameEftSlots.ref_count[slot] ? s.ref[n] : 0xFFFFFFFFu;
}

void EftDataSlotsClear(void) {
  for (uint32_t slot = 0; slot < kEftDataSlots; ++slot) clear_slot(slot);
}

}  // extern "C"
