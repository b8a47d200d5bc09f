/*
 * A heap allocator that keeps its header, block sizes and free list in guest memory. Free blocks
 * form a ring in ascending address order, closed by an end marker of size 0. Allocation walks the
 * ring from the rover and cuts from a block's tail; freeing puts the block back in order and
 * merges it with its neighbours. The guest can overwrite all of this, so links are range-checked
 * before they are followed and walks have a step limit.
 */
#include "talvok/kernel/vpl_heap.h"

#include <algorithm>

#include "kelprun/format.h"
#include "kelprun/runtime.h"

namespace talvok {

using kelprun::Runtime;
using kelprun::u64;

namespace {

constexpr u32 kHeaderSize = 24;
// Block sizes count these 8-byte units and include the block's own header, a link word followed by
// a size word.
constexpr u32 kUnit = 8;
// Header words, as offsets from the heap's address.
constexpr u32 kEndOffsetWord = 12;
// Running total of allocated units, headers included.
constexpr u32 kAllocatedWord = 16;
constexpr u32 kRoverWord = 20;
constexpr u32 kAllocatedMark = 8;  // an allocated block links to E + 8

struct Heap {
  Runtime& runtime;
  u32 e;

  u32 word(u64 address) const { return runtime.memory.load32(static_cast<u32>(address)); }
  void set_word(u64 address, u32 value) { runtime.memory.store32(static_cast<u32>(address), value); }
  u32 link(u32 block) const { return word(block); }
  u32 size(u32 block) const { return word(static_cast<u64>(block) + 4); }
  void set_link(u32 block, u32 value) { set_word(block, value); }
  void set_size(u32 block, u32 value) { set_word(static_cast<u64>(block) + 4, value); }
  // Takes 64 bits so that a sum past 4 GiB is refused instead of wrapping to a low address.
  bool valid(u64 block) const {
    return block <= 0xFFFFFFFFu && runtime.memory.in_range(static_cast<u32>(block), kUnit);
  }
  u64 end_marker() const { return static_cast<u64>(e) + word(static_cast<u64>(e) + kEndOffsetWord); }

  // A free list has at most one block per unit of the heap, so a walk that goes on
  // longer has met a loop the guest made; the bound also holds for a damaged header.
  u64 step_limit() const {
    const u64 units = (static_cast<u64>(word(static_cast<u64>(e) + kEndOffsetWord)) + kUnit) / kUnit;
    return std::min<u64>(units, runtime.memory.ram_size() / kUnit) + 2;
  }
  void report_damage() {
    runtime.record_error("Variable pool heap at " + kelprun::format_hex32(e) +
                         " has a damaged free list");
  }
};

}  // namespace

// Builds a ring of one free block and the end marker. For n = 4096 the marker sits at e + 4088 and
// the block at e + 24 has 4056 / 8 + 1 = 508 units, reaching exactly to the marker. n must be a
// multiple of 8 and at least 40.
void vpl_heap_init(Runtime& runtime, u32 e, u32 n) {
  Heap heap{runtime, e};
  const u64 end = static_cast<u64>(e) + n - kUnit;
  const u32 first = e + kHeaderSize;
  heap.set_word(e, e);
  heap.set_word(static_cast<u64>(e) + 4, e);
  heap.set_word(static_cast<u64>(e) + 8, e + 7);
  heap.set_word(static_cast<u64>(e) + kEndOffsetWord, n - kUnit);
  heap.set_word(static_cast<u64>(e) + kAllocatedWord, 0);
  heap.set_word(static_cast<u64>(e) + kRoverWord, first);
  heap.set_link(first, static_cast<u32>(end));
  heap.set_size(first, (n - 40) / kUnit + 1);
  heap.set_link(static_cast<u32>(end), first);
  heap.set_size(static_cast<u32>(end), 0);
}

// Returns the address just past the block's header, or 0 if nothing fits or the list is unusable.
// A size of 100 needs 107 / 8 + 1 = 14 units. The result is never below 1, so the end marker's
// size 0 cannot match.
u32 vpl_heap_allocate(Runtime& runtime, u32 e, u32 size) {
  Heap heap{runtime, e};
  if (!runtime.memory.in_range(e, kHeaderSize)) return 0;
  const u64 wanted = (static_cast<u64>(size) + 7) / kUnit + 1;
  u32 prev = heap.word(static_cast<u64>(e) + kRoverWord);
  const u32 start = prev;
  if (!heap.valid(prev)) return 0;
  const u64 limit = heap.step_limit();
  for (u64 steps = 0; steps < limit; ++steps) {
    u32 cur = heap.link(prev);
    if (!heap.valid(cur)) return 0;
    u64 units = heap.size(cur);
    if (wanted < units) {
      // Cut the block from the free block's tail; the shortened block stays linked.
      const u64 remaining = units - wanted;
      const u64 tail = cur + remaining * kUnit;
      if (!heap.valid(tail)) return 0;
      heap.set_size(cur, static_cast<u32>(remaining));
      heap.set_size(static_cast<u32>(tail), static_cast<u32>(wanted));
      // The tail links to the shortened block so that the unlinking below writes that same block
      // back into prev. Taking 14 units from 508 at e + 24 leaves 494 and puts the tail at e +
      // 3976.
      heap.set_link(static_cast<u32>(tail), cur);
      cur = static_cast<u32>(tail);
      units = wanted;
    }
    if (units == wanted) {
      const u64 allocated = static_cast<u64>(e) + kAllocatedWord;
      heap.set_word(allocated, heap.word(allocated) + static_cast<u32>(wanted));
      heap.set_link(prev, heap.link(cur));
      // The next search begins with the block after prev, which after a cut is the one just
      // shortened.
      heap.set_word(static_cast<u64>(e) + kRoverWord, prev);
      // The mark replaces the list link, and vpl_heap_free requires it.
      heap.set_link(cur, e + kAllocatedMark);
      return cur + kUnit;
    }
    prev = cur;
    // The starting block is examined last, so reaching it means the whole ring has been tried.
    if (cur == start) return 0;
  }
  heap.report_damage();
  return 0;
}

// Returns false, with the heap unchanged, for an address that is not an allocated block. Only a
// walk that exceeds its limit is reported as an error.
bool vpl_heap_free(Runtime& runtime, u32 e, u32 address) {
  Heap heap{runtime, e};
  if (!runtime.memory.in_range(e, kHeaderSize)) return false;
  const u64 b64 = static_cast<u64>(address) - kUnit;
  const u64 end = heap.end_marker();
  // The test against kUnit comes first because the subtraction above wraps for addresses below 8.
  if (address < kUnit || !heap.valid(b64) || address < static_cast<u64>(e) + kHeaderSize ||
      address >= end) {
    return false;
  }
  const u32 b = static_cast<u32>(b64);
  const u64 allocated_word = static_cast<u64>(e) + kAllocatedWord;
  const u32 allocated = heap.word(allocated_word);
  // The size may not exceed the allocated total, so the subtraction below cannot go under 0.
  if (heap.link(b) != e + kAllocatedMark || heap.size(b) > allocated || !heap.valid(end)) {
    return false;
  }
  // The end marker links to the lowest free block, so the walk starts there and finds the
  // neighbours h and l around b.
  u32 h = static_cast<u32>(end);
  const u64 limit = heap.step_limit();
  for (u64 steps = 0; steps < limit; ++steps) {
    const u32 l = heap.link(h);
    if (l == b) return false;
    if (b < l) {
      u32 b_size = heap.size(b);
      heap.set_word(allocated_word, allocated - b_size);
      heap.set_word(static_cast<u64>(e) + kRoverWord, h);
      heap.set_link(b, l);
      // Joins the following free block if b ends where it starts. The size test keeps the end
      // marker from being swallowed.
      if (static_cast<u64>(b) + static_cast<u64>(b_size) * kUnit == l && heap.valid(l) &&
          heap.size(l) != 0) {
        b_size += heap.size(l);
        heap.set_size(b, b_size);
        heap.set_link(b, heap.link(l));
      }
      u32 h_next = b;
      // If the preceding block ends at b, it absorbs b and takes over b's link: 2 units at e + 24
      // and 3 at e + 40 become 5 at e + 24. The end marker has size 0 and lies above b, so it
      // never matches.
      if (static_cast<u64>(h) + static_cast<u64>(heap.size(h)) * kUnit == b) {
        heap.set_size(h, heap.size(h) + b_size);
        h_next = heap.link(b);
      }
      heap.set_link(h, h_next);
      return true;
    }
    if (!heap.valid(l) || l == end) return false;
    h = l;
  }
  heap.report_damage();
  return false;
}

}  // namespace talvok
