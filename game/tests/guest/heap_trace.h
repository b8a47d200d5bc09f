// The random heap trace that the heap program runs and the host model replays: the same
// generator on both sides picks each operation from the live blocks so far.
#pragma once

#include <stdint.h>

namespace heap_trace {

constexpr uint32_t kOperations = 20000;
constexpr uint32_t kLiveLimit = 192;
constexpr uint32_t kDigestEvery = 1000;
constexpr uint32_t kNull = 0xFFFFFFFFu;
constexpr uint32_t kAreaBytes = 1 << 20;

enum Kind : uint32_t { kPlain, kAligned, kTop, kPool, kAlignedPool };
enum Op : uint32_t { kAlloc, kAllocAligned, kAllocTop, kRealloc, kFree, kPoolCreate, kPoolAligned };

struct Random {
  uint32_t state;
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
};

struct Live {
  uint32_t address;
  Kind kind;
};

struct Step {
  Op op;
  uint32_t size;    // bytes, or the item size of a pool
  uint32_t count;   // items of a pool
  uint32_t target;  // index into the live list for realloc and free
};

// Sizes: mostly small, some large, now and then beyond any heap.
inline uint32_t pick_size(Random& random) {
  const uint32_t r = random.next();
  if (r % 97 == 0) return 0xFFFFFFFFu - r % 256;
  if (r % 11 == 0) return r % 200000;
  return r % 3000;
}

inline Step next_step(Random& random, uint32_t live_count) {
  Step step{kFree, 0, 0, 0};
  const uint32_t roll = random.next() % 100;
  if (live_count >= kLiveLimit || (live_count > 0 && roll >= 62 && roll < 92)) {
    step.op = kFree;
    step.target = random.next() % live_count;
    return step;
  }
  if (roll < 30) {
    step.op = kAlloc;
  } else if (roll < 40) {
    step.op = kAllocAligned;
  } else if (roll < 48) {
    step.op = kAllocTop;
  } else if (roll < 60) {
    step.op = live_count > 0 ? kRealloc : kAlloc;
    if (live_count > 0) step.target = random.next() % live_count;
  } else {
    step.op = roll % 2 == 0 ? kPoolCreate : kPoolAligned;
    step.count = 1 + random.next() % 12;
    step.size = random.next() % 100;
    return step;
  }
  step.size = pick_size(random);
  return step;
}

// FNV-1a over words.
struct Digest {
  uint32_t value = 2166136261u;
  void add(uint32_t word) {
    for (int i = 0; i < 4; ++i) {
      value ^= (word >> (8 * i)) & 0xFF;
      value *= 16777619u;
    }
  }
};

}  // namespace heap_trace
