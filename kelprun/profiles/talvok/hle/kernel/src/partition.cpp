/*
 * Hands out address ranges of guest memory from a map of taken blocks keyed by start address. Gaps
 * are not stored: a search walks the blocks in address order between low and high and derives the
 * free space between them, so freeing is just an erase. The functions outside the class round
 * sizes up to 256 bytes and work on the partition in the kernel state. An address of 0 means no
 * room.
 */
#include "talvok/kernel/partition.h"

#include <algorithm>
#include <string>

#include "kelprun/runtime.h"
#include "talvok/kernel/kernel_state.h"

namespace talvok {

namespace {

constexpr u32 kBlockAlignment = 256;

// Sums and roundings of guest values are done in 64 bits, so nothing wraps.
u64 align_down(u64 value, u32 alignment) { return value & ~(static_cast<u64>(alignment) - 1); }
u64 align_up(u64 value, u32 alignment) {
  return align_down(value + static_cast<u64>(alignment) - 1, alignment);
}
// Alignment 0 becomes 1, as the mask for 0 would turn each address into 0.
u32 usable_alignment(u32 alignment) { return alignment == 0 ? 1 : alignment; }

}  // namespace

u32 Partition::allocate_high(u32 size, u32 alignment) {
  alignment = usable_alignment(alignment);
  u64 hi = high;
  auto try_gap = [&](u64 lo) -> u32 {
    // Without this test hi - size would wrap to a huge address.
    if (hi < size) return 0;
    const u64 candidate = align_down(hi - size, alignment);
    if (candidate < lo) return 0;
    blocks[static_cast<u32>(candidate)] = size;
    return static_cast<u32>(candidate);
  };
  // With high at 0x10000 and a block at 0xF000 of 0x1000 bytes, 0x300 bytes do not fit above it
  // and land at 0xED00.
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    if (const u32 found = try_gap(static_cast<u64>(it->first) + it->second)) return found;
    hi = it->first;
  }
  return try_gap(low);
}

u32 Partition::allocate_low(u32 size, u32 alignment) {
  alignment = usable_alignment(alignment);
  u64 d = low;
  for (const auto& [address, block_size] : blocks) {
    const u64 e = align_up(d, alignment);
    if (e + size <= address) {
      blocks[static_cast<u32>(e)] = size;
      return static_cast<u32>(e);
    }
    d = static_cast<u64>(address) + block_size;
  }
  const u64 e = align_up(d, alignment);
  if (e + size > high) return 0;
  blocks[static_cast<u32>(e)] = size;
  return static_cast<u32>(e);
}

u32 Partition::insert_block(u32 address, u32 size) {
  blocks.emplace(address, size);
  return address;
}

void Partition::free_block(u32 address) { blocks.erase(address); }

u32 Partition::largest_free_block() const {
  u64 f = low;
  u64 best = 0;
  for (const auto& [address, size] : blocks) {
    if (f < address) best = std::max(best, address - f);
    f = static_cast<u64>(address) + size;
  }
  if (f < high) best = std::max(best, high - f);
  return static_cast<u32>(align_down(best, kBlockAlignment));
}

u32 allocate_user_memory(u32 size) {
  const u64 rounded = align_up(size, kBlockAlignment);
  if (rounded > 0xFFFFFFFFu) return 0;
  return kernel().partition.allocate_low(static_cast<u32>(rounded), kBlockAlignment);
}

u32 allocate_partition_block(u64 size, bool from_top) {
  const u64 rounded = align_up(size, kBlockAlignment);
  // A size of 0xFFFFFF01 rounds up to 0x100000000 and is refused here instead of being cut to 0.
  if (rounded == 0 || rounded > 0xFFFFFFFFu) return 0;
  Partition& partition = kernel().partition;
  const u32 bytes = static_cast<u32>(rounded);
  return from_top ? partition.allocate_high(bytes, kBlockAlignment)
                  : partition.allocate_low(bytes, kBlockAlignment);
}

// On false the caller must return at once: either v0 holds an error, for an id outside 1 to 6, or
// the call has been recorded as not implemented.
bool check_partition_id(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 id,
                        const char* call_name) {
  if (id == 2 || id == 6) return true;
  if (id >= 1 && id <= 5) {
    runtime.record_error(std::string(call_name) + " in partition " + std::to_string(id) +
                         " is not implemented");
    return false;
  }
  ctx.v0() = 0x800200D2;
  return false;
}

}  // namespace talvok
