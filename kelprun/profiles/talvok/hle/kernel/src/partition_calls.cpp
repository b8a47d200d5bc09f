/*
 * Answers the guest calls that allocate, free and locate memory blocks. An allocation picks its
 * place by block type, takes a range from the shared partition and files it as a MemoryBlock under
 * a new uid; the other two calls find the block by that uid. The partition entry and the record
 * must be made and dropped together.
 */
#include <bit>
#include <string>

#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "kernel_calls.h"
#include "kernel_records.h"
#include "talvok/kernel/partition.h"
#include "talvok/kernel/threads.h"

namespace talvok {

using kelprun::Runtime;

namespace {

constexpr u32 kBlockAlignment = 256;

enum BlockType : u32 { kLow = 0, kHigh = 1, kAtAddress = 2, kAlignedLow = 3, kAlignedHigh = 4 };

// A block at the guest's own address: inside the partition and clear of every taken block.
u32 place_at(Partition& partition, u32 address, u64 size) {
  const u64 end = static_cast<u64>(address) + size;
  if (address < partition.low || end > partition.high) return 0;
  for (const auto& [start, length] : partition.blocks) {
    // Both ranges are half open, so a request at 0x1100 may touch a block that covers 0x1000 to
    // 0x10FF.
    if (start < end && address < static_cast<u64>(start) + length) return 0;
  }
  return partition.insert_block(address, static_cast<u32>(size));
}

}  // namespace

void sceKernelAllocPartitionMemory(Runtime& runtime, AllegrexContext& ctx) {
  const u32 type = ctx.arg(2);
  const u64 size = round_up(ctx.arg(3), kBlockAlignment);
  // The fifth argument is an address for kAtAddress and an alignment for the two aligned types;
  // kLow and kHigh ignore it.
  const u32 place = ctx.arg(4);
  if (size == 0 || size > 0xFFFFFFFFu) {
    ctx.v0() = kErrorNoMemory;
    return;
  }
  const std::string name = guest_name(runtime, ctx.arg(1));
  Partition& partition = kernel().partition;
  const u32 bytes = static_cast<u32>(size);
  u32 address = 0;
  switch (type) {
    case kLow: address = partition.allocate_low(bytes, kBlockAlignment); break;
    case kHigh: address = partition.allocate_high(bytes, kBlockAlignment); break;
    case kAtAddress: address = place_at(partition, place, size); break;
    case kAlignedLow:
    case kAlignedHigh: {
      // The partition masks with alignment - 1, which needs a power of two; 0 fails this test as
      // well.
      if (!std::has_single_bit(place)) {
        runtime.record_error("sceKernelAllocPartitionMemory with alignment " +
                             kelprun::format_hex32(place));
        return;
      }
      // An alignment of 16 is raised to 256, while 4096 stays.
      const u32 alignment = place < kBlockAlignment ? kBlockAlignment : place;
      address = type == kAlignedLow ? partition.allocate_low(bytes, alignment)
                                    : partition.allocate_high(bytes, alignment);
      break;
    }
    default:
      runtime.record_error("sceKernelAllocPartitionMemory block type " + std::to_string(type) +
                           " is not implemented");
      return;
  }
  if (address == 0) {
    ctx.v0() = kErrorNoMemory;
    return;
  }
  // A uid is taken only once the range is held, so a failed call uses none up.
  KernelState& k = kernel();
  const i32 uid = take_uid(k);
  k.memory_blocks.emplace(uid, MemoryBlock{name, address, bytes});
  ctx.v0() = static_cast<u32>(uid);
}

void sceKernelFreePartitionMemory(Runtime&, AllegrexContext& ctx) {
  KernelState& k = kernel();
  const MemoryBlock* block = find_record(k.memory_blocks, ctx.arg(0));
  if (block == nullptr) {
    ctx.v0() = kErrorUnknownBlock;
    return;
  }
  k.partition.free_block(block->address);
  // The block pointer leads into this map, so its address is read before the erase.
  k.memory_blocks.erase(static_cast<i32>(ctx.arg(0)));
  ctx.v0() = 0;
}

void sceKernelGetBlockHeadAddr(Runtime&, AllegrexContext& ctx) {
  const MemoryBlock* block = find_record(kernel().memory_blocks, ctx.arg(0));
  ctx.v0() = block != nullptr ? block->address : 0;
}

}  // namespace talvok
