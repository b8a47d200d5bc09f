// The three allocation slots the image and model libraries each keep: a pair of functions a
// slot, defaults of the C library's allocator (slots 0 and 1) and of one that gives nothing
// (slot 2, video memory), and a list of arenas a slot hands out from first.
#pragma once

#include <stdint.h>

typedef void* (*SlotAllocFn)(uint32_t size);
typedef void (*SlotFreeFn)(void* block);

// At an arena's start: allocations are cut from `cursor` up to `end`, each rounded up to
// `alignment`; when the last of them is freed the whole arena goes to the slot's free.
struct SlotArena {
  SlotArena* next;
  uint16_t uses;
  uint16_t alignment;
  uint8_t* end;
  uint8_t* cursor;
};

// The defaults: the C library's allocator, and one that gives nothing for video memory.
void* slot_library_alloc(uint32_t size);
void slot_library_free(void* block);
void* slot_no_alloc(uint32_t size);
void slot_no_free(void* block);

class AllocSlots {
 public:
  static constexpr int kSlots = 3;
  static constexpr int kVideoSlot = 2;

  // Constant-initialised, so that the slots hold their defaults before any constructor runs.
  constexpr AllocSlots()
      : alloc_{slot_library_alloc, slot_library_alloc, slot_no_alloc},
        free_{slot_library_free, slot_library_free, slot_no_free},
        arenas_{nullptr, nullptr, nullptr} {}
  // Null restores the slot's default.
  void set(int slot, SlotAllocFn alloc, SlotFreeFn release);
  void get(int slot, SlotAllocFn* alloc, SlotFreeFn* release) const {
    *alloc = alloc_[slot];
    *release = free_[slot];
  }
  void* alloc(int slot, uint32_t size);
  // Null is ignored.
  void release(int slot, void* block);
  // An arena of `bytes` from the slot's own allocator, aligned to `alignment` (a power of
  // two, 16 when smaller); false when the slot gave no block or the sizes do not fit.
  bool add_arena(int slot, uint32_t bytes, uint32_t alignment);

 private:
  SlotAllocFn alloc_[kSlots];
  SlotFreeFn free_[kSlots];
  SlotArena* arenas_[kSlots];
};
