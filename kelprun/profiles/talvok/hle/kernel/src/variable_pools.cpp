/*
 * Implements the guest calls on variable-size memory pools: create, delete, allocate and free.
 * Arguments come from the context, and the uid or status goes back in v0. A pool is a kernel
 * record plus a partition block in guest memory, whose inside is managed by the vpl_heap
 * functions. A request that cannot be met becomes a wait that carries its size and output address,
 * and a later free completes it from those.
 */
#include "kelprun/runtime.h"
#include "kernel_calls.h"
#include "kernel_records.h"
#include "talvok/kernel/partition.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"
#include "talvok/kernel/vpl_heap.h"

namespace talvok {

using kelprun::Runtime;

namespace {

constexpr u32 kAllowedAttributes = 0x43FF;
constexpr u32 kAttributeFromTop = 0x4000;
constexpr u32 kOrderBits = 0x300;  // 0: first come, first served, strictly
constexpr u32 kSizeLimit = 0x80000000;
constexpr u32 kSmallPoolLimit = 48;
constexpr u32 kSmallPoolSize = 4096;
// Covers the 24-byte heap header and the 8-byte end marker.
constexpr u32 kHeapOverhead = 32;

bool strict_order(const VariablePool& pool) { return (pool.attributes & kOrderBits) == 0; }

}  // namespace

// The arguments are checked before anything is allocated, and the uid is taken only once the heap
// block exists, so a failed create leaves nothing to undo.
void sceKernelCreateVpl(Runtime& runtime, AllegrexContext& ctx) {
  const u32 attributes = ctx.arg(2);
  const u32 size = ctx.arg(3);
  if (ctx.arg(0) == 0) {
    runtime.record_error("sceKernelCreateVpl with a null name");
    return;
  }
  if (!check_partition_id(runtime, ctx, ctx.arg(1), "sceKernelCreateVpl")) return;
  if ((attributes & ~kAllowedAttributes) != 0) {
    ctx.v0() = kErrorIllegalAttributes;
    return;
  }
  if (size == 0) {
    ctx.v0() = kErrorIllegalMemorySize;
    return;
  }
  // Refused before rounding, so the rounded size always fits 32 bits.
  if (size >= kSizeLimit) {
    ctx.v0() = kErrorNoMemory;
    return;
  }
  // A size of 40 gets a 4096-byte heap. A size of 100 gets 104 bytes, and its record then limits
  // requests to 104 - 32 = 72.
  const u32 heap_size =
      size <= kSmallPoolLimit ? kSmallPoolSize : static_cast<u32>(round_up(size, 8));
  std::string name = guest_name(runtime, ctx.arg(0));
  const u32 address = allocate_partition_block(heap_size, (attributes & kAttributeFromTop) != 0);
  if (address == 0) {
    ctx.v0() = kErrorNoMemory;
    return;
  }
  vpl_heap_init(runtime, address, heap_size);
  KernelState& k = kernel();
  const i32 uid = take_uid(k);
  k.variable_pools.emplace(uid, VariablePool{std::move(name), attributes, address,
                                             heap_size - kHeapOverhead});
  ctx.v0() = static_cast<u32>(uid);
}

void delete_vpl(Runtime& runtime, AllegrexContext& ctx) {
  const u32 uid = ctx.arg(0);
  KernelState& k = kernel();
  const VariablePool* pool = find_record(k.variable_pools, uid);
  if (pool == nullptr) {
    ctx.v0() = kErrorNoVariablePool;
    return;
  }
  // Waiters are released with kErrorWaitDeleted while the record still exists, since their order
  // depends on its attributes. The heap block is freed next, because its address is also read from
  // the record, and the erase comes last.
  for (GuestThread* waiter : ordered_waiters(WaitType::vpl, uid, pool->attributes)) {
    wake_thread(runtime, *waiter, kErrorWaitDeleted);
  }
  k.partition.free_block(pool->heap_address);
  k.variable_pools.erase(static_cast<i32>(uid));
  ctx.v0() = 0;
  yield_thread(runtime, ctx);
}

// Tries the heap first unless strict order forbids it, then either reports a timeout at once or
// puts the caller into a wait. In pools without strict order a new request may be served ahead of
// threads already waiting.
void allocate_vpl(Runtime& runtime, AllegrexContext& ctx) {
  const u32 uid = ctx.arg(0);
  const u32 size = ctx.arg(1);
  const VariablePool* pool = find_record(kernel().variable_pools, uid);
  if (pool == nullptr) {
    ctx.v0() = kErrorNoVariablePool;
    return;
  }
  if (size == 0 || size > pool->max_allocation) {
    ctx.v0() = kErrorIllegalMemorySize;
    return;
  }
  // In a strict first-come pool a request queues behind the threads already waiting.
  const bool queue_behind =
      strict_order(*pool) && !ordered_waiters(WaitType::vpl, uid, pool->attributes).empty();
  if (!queue_behind) {
    const u32 block = vpl_heap_allocate(runtime, pool->heap_address, size);
    // The heap also returns 0 when its free list is damaged; this check keeps that case from
    // turning into a wait.
    if (runtime.stopped()) return;
    if (block != 0) {
      runtime.memory.store32(ctx.arg(2), block);
      ctx.v0() = 0;
      return;
    }
  }
  const u32 timeout_address = ctx.arg(3);
  // A timeout of zero means the caller does not wait at all.
  if (timeout_address != 0 && runtime.memory.load32(timeout_address) == 0) {
    ctx.v0() = kErrorWaitTimeout;
    return;
  }
  WaitRecord wait;
  wait.type = WaitType::vpl;
  wait.id = uid;
  wait.timeout_address = timeout_address;
  // Size and output address are kept because free_vpl finishes the request on the waiter's behalf.
  wait.value = size;
  wait.out_address = ctx.arg(2);
  begin_wait(runtime, ctx, wait);
}

// The address check precedes the pool lookup, so a bad address wins over an unknown uid. Block 0
// skips that check and is refused by vpl_heap_free, ending as kErrorBadBlock.
void free_vpl(Runtime& runtime, AllegrexContext& ctx) {
  const u32 uid = ctx.arg(0);
  const u32 block = ctx.arg(1);
  if (block != 0 && !runtime.memory.in_range(block, 1)) {
    ctx.v0() = kErrorIllegalAddress;
    return;
  }
  const VariablePool* pool = find_record(kernel().variable_pools, uid);
  if (pool == nullptr) {
    ctx.v0() = kErrorNoVariablePool;
    return;
  }
  if (!vpl_heap_free(runtime, pool->heap_address, block)) {
    if (runtime.stopped()) return;
    ctx.v0() = kErrorBadBlock;
    return;
  }
  // Hands the freed space to waiters in pool order. If 100 bytes are free and the waiters want 200
  // and then 50, a strict pool serves neither, while the others skip the first and serve the
  // second.
  for (GuestThread* waiter : ordered_waiters(WaitType::vpl, uid, pool->attributes)) {
    const u32 served = vpl_heap_allocate(runtime, pool->heap_address, waiter->wait.value);
    if (runtime.stopped()) return;
    if (served == 0) {
      if (strict_order(*pool)) break;
      continue;
    }
    // Must come before the wake, since make_ready clears the wait record that holds the output
    // address.
    runtime.memory.store32(waiter->wait.out_address, served);
    wake_thread(runtime, *waiter, 0);
  }
  ctx.v0() = 0;
  yield_thread(runtime, ctx);
}

}  // namespace talvok
