/*
 * Hands out blocks by moving a cursor through a slot's arenas, falling back on the slot's own
 * function when none has room. Release tells the two kinds apart by address. Blocks go back
 * through the function set at that time, so a slot's functions should be changed only while none
 * of its blocks are out.
 */
#include "render3d/slots/alloc_slots.h"

#include "sdk/memory.h"

namespace {

constexpr uint32_t kMinAlignment = 16;

// Needs a power of two: 20 with 16 gives 32. The 64-bit sum keeps sizes near 4 GB from wrapping to
// a small number.
uint64_t round_up(uint64_t value, uint32_t alignment) { return (value + alignment - 1) & ~uint64_t{alignment - 1}; }

bool power_of_two(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

}  // namespace

void* slot_library_alloc(uint32_t size) { return memalign(16, size); }
void slot_library_free(void* block) { free(block); }
void* slot_no_alloc(uint32_t) { return nullptr; }
void slot_no_free(void*) {}

void AllocSlots::set(int slot, SlotAllocFn alloc, SlotFreeFn release) {
  const bool video = slot == kVideoSlot;
  alloc_[slot] = alloc != nullptr ? alloc : video ? slot_no_alloc : slot_library_alloc;
  free_[slot] = release != nullptr ? release : video ? slot_no_free : slot_library_free;
}

void* AllocSlots::alloc(int slot, uint32_t size) {
  for (SlotArena* arena = arenas_[slot]; arena != nullptr; arena = arena->next) {
    const uint64_t rounded = round_up(size, arena->alignment);
    // A full use count also passes the arena over, since one more would wrap the 16 bits to 0.
    if (rounded > static_cast<uint64_t>(arena->end - arena->cursor) || arena->uses == 0xFFFF) continue;
    void* block = arena->cursor;
    arena->cursor += rounded;
    ++arena->uses;
    return block;
  }
  return alloc_[slot](size);
}

void AllocSlots::release(int slot, void* block) {
  if (block == nullptr) return;
  auto* at = static_cast<uint8_t*>(block);
  for (SlotArena** link = &arenas_[slot]; *link != nullptr; link = &(*link)->next) {
    SlotArena* arena = *link;
    if (at < reinterpret_cast<uint8_t*>(arena) || at >= arena->end) continue;
    // Single blocks do not give their room back. The arena is unlinked before the free because its
    // next pointer lies in the freed memory.
    if (--arena->uses == 0) {
      *link = arena->next;
      free_[slot](arena);
    }
    return;
  }
  free_[slot](block);
}

bool AllocSlots::add_arena(int slot, uint32_t bytes, uint32_t alignment) {
  if (alignment < kMinAlignment) alignment = kMinAlignment;
  // 0x8000 is the largest power of two the record's 16-bit alignment holds.
  if (!power_of_two(alignment) || alignment > 0x8000) return false;
  auto* block = static_cast<uint8_t*>(alloc_[slot](bytes));
  if (block == nullptr) return false;
  // The first allocation starts at the first aligned address past the arena's record.
  const uintptr_t base = reinterpret_cast<uintptr_t>(block);
  const uint64_t start = round_up(uint64_t{base} + sizeof(SlotArena), alignment) - base;
  if (start >= bytes) {
    free_[slot](block);
    return false;
  }
  auto* arena = reinterpret_cast<SlotArena*>(block);
  arena->uses = 0;
  arena->alignment = static_cast<uint16_t>(alignment);
  arena->end = block + bytes;
  arena->cursor = block + start;
  // The newest arena goes to the head and is tried first.
  arena->next = arenas_[slot];
  arenas_[slot] = arena;
  return true;
}
