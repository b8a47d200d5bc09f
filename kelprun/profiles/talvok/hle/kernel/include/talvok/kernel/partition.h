#pragma once
#include <map>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
struct AllegrexContext;
}  // namespace kelprun

namespace talvok {

using kelprun::u32;
using kelprun::u64;

// The user partition: guest RAM above the loaded image from which the kernel hands out
// stacks, blocks, pools and module images. Blocks lie in [low, high) and never overlap.
struct Partition {
  u32 low = 0;
  u32 high = 0;
  std::map<u32, u32> blocks;  // address -> size

  // Highest (lowest) place for `size` bytes at a multiple of `alignment` (a power of
  // two); the block is recorded. 0 when there is no room.
  u32 allocate_high(u32 size, u32 alignment);
  u32 allocate_low(u32 size, u32 alignment);
  // Records a block unless one with that address exists; the caller checks overlap.
  u32 insert_block(u32 address, u32 size);
  void free_block(u32 address);
  // Largest gap, rounded down to a multiple of 256.
  u32 largest_free_block() const;
};

// allocate_low of the size rounded up to 256, from the live kernel's partition.
u32 allocate_user_memory(u32 size);
// A block of `size` bytes rounded up to 256 at a multiple of 256 from the top or the
// bottom of the live kernel's partition; 0 when there is no room, or when the size
// would not fit in 32 bits once rounded.
u32 allocate_partition_block(u64 size, bool from_top);

// Ids 2 and 6 are served; 1, 3, 4, 5 stop the run; others answer 0x800200D2 in v0.
bool check_partition_id(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 id,
                        const char* call_name);

}  // namespace talvok
