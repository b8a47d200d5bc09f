/*
 * Creates pools of equal-sized blocks in the user partition and hands the blocks out. Creation
 * checks its arguments first, then reserves one contiguous area for the whole pool and records a
 * used mark per block. Allocation searches those marks in a circle and, when all are taken, puts
 * the caller to sleep with the pool's uid in its wait record.
 */
#include <bit>

#include "kelprun/runtime.h"
#include "kernel_calls.h"
#include "kernel_records.h"
#include "talvok/kernel/partition.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"

namespace talvok {

using kelprun::Runtime;

namespace {

constexpr u32 kAllowedAttributes = 0x41FF;
constexpr u32 kAttributeFromTop = 0x4000;
constexpr u32 kDefaultAlignment = 4;
constexpr u32 kOptionSize = 8;

// 0 when the option asks for an alignment that is not a power of two.
u32 pool_alignment(Runtime& runtime, u32 option) {
  // A missing option, one outside guest memory, or one whose leading size word is too small to
  // cover the alignment field falls back to the default.
  if (option == 0 || !runtime.memory.in_range(option, kOptionSize) ||
      runtime.memory.load32(option) < 4) {
    return kDefaultAlignment;
  }
  const u32 alignment = runtime.memory.load32(option + 4);
  if (alignment != 0 && !std::has_single_bit(alignment)) return 0;
  // Alignments 0, 1 and 2 are raised to 4, while 64 stays 64; 48 was already turned down above.
  return alignment < kDefaultAlignment ? kDefaultAlignment : alignment;
}

}  // namespace

void sceKernelCreateFpl(Runtime& runtime, AllegrexContext& ctx) {
  const u32 attributes = ctx.arg(2);
  const u32 requested_size = ctx.arg(3);
  const u32 block_count = ctx.arg(4);
  if (ctx.arg(0) == 0) {
    ctx.v0() = kErrorNoMemory;
    return;
  }
  // On refusal the check has already dealt with v0, so the handler just returns.
  if (!check_partition_id(runtime, ctx, ctx.arg(1), "sceKernelCreateFpl")) return;
  if ((attributes & ~kAllowedAttributes) != 0) {
    ctx.v0() = kErrorIllegalAttributes;
    return;
  }
  if (requested_size == 0 || block_count == 0) {
    ctx.v0() = kErrorIllegalMemorySize;
    return;
  }
  const u32 alignment = pool_alignment(runtime, ctx.arg(5));
  if (alignment == 0) {
    ctx.v0() = kErrorIllegalArgument;
    return;
  }
  // The block size alone may already pass 32 bits once rounded; the product is then
  // below 2^64 and is checked as a whole.
  const u64 block_size = round_up(requested_size, alignment);
  // A size of 100 at alignment 64 becomes 128, so 10 blocks need 1280 bytes. The first test must
  // come first: it keeps both factors within 32 bits.
  if (block_size > 0xFFFFFFFFu || block_size * block_count > 0xFFFFFFFFu) {
    ctx.v0() = kErrorIllegalMemorySize;
    return;
  }
  FixedPool pool;
  pool.name = guest_name(runtime, ctx.arg(0));
  const u32 base = allocate_partition_block(block_size * block_count,
                                            (attributes & kAttributeFromTop) != 0);
  // Failing here leaves no trace: the uid and the record come only after the memory is secured.
  if (base == 0) {
    ctx.v0() = kErrorNoMemory;
    return;
  }
  KernelState& k = kernel();
  pool.attributes = attributes;
  pool.base = base;
  pool.block_size = static_cast<u32>(block_size);
  pool.used.assign(block_count, false);
  const i32 uid = take_uid(k);
  k.fixed_pools.emplace(uid, std::move(pool));
  ctx.v0() = static_cast<u32>(uid);
}

void allocate_fpl_block(Runtime& runtime, AllegrexContext& ctx) {
  const u32 uid = ctx.arg(0);
  FixedPool* pool = find_record(kernel().fixed_pools, uid);
  if (pool == nullptr) {
    ctx.v0() = kErrorNoFixedPool;
    return;
  }
  const u32 count = static_cast<u32>(pool->used.size());
  for (u32 probe = 0; probe < count; ++probe) {
    // The search resumes after the last block tried instead of at block 0. With 4 blocks and
    // next_index 6 it tries 2, 3, 0, 1, so each block is looked at once.
    const u32 index = pool->next_index++ % count;
    if (pool->used[index]) continue;
    pool->used[index] = true;
    runtime.memory.store32(ctx.arg(1), pool->base + index * pool->block_size);
    ctx.v0() = 0;
    return;
  }
  const u32 timeout_address = ctx.arg(2);
  // A time-out variable holding 0 means no waiting; address 0 means waiting without a limit.
  if (timeout_address != 0 && runtime.memory.load32(timeout_address) == 0) {
    ctx.v0() = kErrorWaitTimeout;
    return;
  }
  // No call gives a block back, so only the time-out ends this wait.
  WaitRecord wait;
  wait.type = WaitType::fpl;
  wait.id = uid;
  wait.timeout_address = timeout_address;
  wait.out_address = ctx.arg(1);
  begin_wait(runtime, ctx, wait);
}

}  // namespace talvok
