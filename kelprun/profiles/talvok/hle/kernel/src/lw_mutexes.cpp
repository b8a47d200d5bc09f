/*
 * Implements recursive and plain mutexes whose live state sits in guest memory. The 32-byte work
 * area holds count, owner, attributes and uid, while the kernel's lw_mutexes map keeps the name,
 * attributes and address under the same uid. An uncontended lock or unlock changes only the work
 * area; a contended lock parks the caller through begin_wait, and unlock later hands the mutex
 * straight to the first waiter. Delete wakes the waiters with an error and marks the area as dead.
 */
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "kernel_calls.h"
#include "kernel_records.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"

namespace talvok {

using kelprun::Runtime;

namespace {

constexpr u32 kWorkSize = 32;
// Byte offsets into the work area.
constexpr u32 kCountWord = 0;
constexpr u32 kOwnerWord = 4;
constexpr u32 kAttributeWord = 8;
constexpr u32 kUidWord = 16;
// Written to both owner and uid on delete; lock and unlock recognise a dead mutex by the uid.
constexpr u32 kDeleted = 0xFFFFFFFF;
// Allows counts above 1 and locking again by the owner.
constexpr u32 kAttributeRecursive = 0x200;
constexpr u32 kAttributeLimit = 0x400;

constexpr u32 kErrorNullName = 0x80020001;
constexpr u32 kErrorWorkOutside = 0x8000020D;
constexpr u32 kErrorIllegalCount = 0x800201BD;
constexpr u32 kErrorNoLwMutex = 0x800201CA;
constexpr u32 kErrorNotLocked = 0x800201CC;
constexpr u32 kErrorLockOverflow = 0x800201CD;
constexpr u32 kErrorUnlockUnderflow = 0x800201CE;
constexpr u32 kErrorRecursiveLock = 0x800201CF;

// The mutex's live state, which the game owns and may read, in its work area.
struct Work {
  Runtime& runtime;
  u32 address;

  i32 count() const { return static_cast<i32>(runtime.memory.load32(address + kCountWord)); }
  u32 owner() const { return runtime.memory.load32(address + kOwnerWord); }
  u32 attributes() const { return runtime.memory.load32(address + kAttributeWord); }
  u32 uid() const { return runtime.memory.load32(address + kUidWord); }
  void set_count(i32 value) {
    runtime.memory.store32(address + kCountWord, static_cast<u32>(value));
  }
  void set_owner(u32 value) { runtime.memory.store32(address + kOwnerWord, value); }
  void set_uid(u32 value) { runtime.memory.store32(address + kUidWord, value); }
};

// Zero and negative counts are refused for both kinds; 2 passes only with the recursive attribute.
bool count_allowed(i32 n, u32 attributes) {
  return n > 0 && (n <= 1 || (attributes & kAttributeRecursive) != 0);
}

u32 caller_uid() { return static_cast<u32>(current_thread_id()); }

}  // namespace

void sceKernelCreateLwMutex(Runtime& runtime, AllegrexContext& ctx) {
  const u32 address = ctx.arg(0);
  const u32 attributes = ctx.arg(2);
  const i32 initial = static_cast<i32>(ctx.arg(3));
  if (ctx.arg(1) == 0) {
    ctx.v0() = kErrorNullName;
    return;
  }
  if (attributes >= kAttributeLimit) {
    ctx.v0() = kErrorIllegalAttributes;
    return;
  }
  if (initial < 0 || (initial > 1 && (attributes & kAttributeRecursive) == 0)) {
    ctx.v0() = kErrorIllegalCount;
    return;
  }
  // A bad area is a recorded error rather than a code in v0, and is caught before a uid is taken.
  if (!runtime.memory.in_range(address, kWorkSize)) {
    runtime.record_error("sceKernelCreateLwMutex with a bad work area " +
                         kelprun::format_hex32(address));
    return;
  }
  std::string name = guest_name(runtime, ctx.arg(1));
  KernelState& k = kernel();
  const i32 uid = take_uid(k);
  k.lw_mutexes.emplace(uid, LwMutex{std::move(name), attributes, address});
  runtime.memory.zero(address, kWorkSize);
  Work work{runtime, address};
  work.set_count(initial);
  work.set_owner(initial != 0 ? caller_uid() : 0);
  runtime.memory.store32(address + kAttributeWord, attributes);
  work.set_uid(static_cast<u32>(uid));
  ctx.v0() = 0;
}

void delete_lw_mutex(Runtime& runtime, AllegrexContext& ctx) {
  const u32 address = ctx.arg(0);
  if (address == 0 || !runtime.memory.in_range(address, kWorkSize)) {
    ctx.v0() = kErrorIllegalAddress;
    return;
  }
  Work work{runtime, address};
  const u32 uid = work.uid();
  KernelState& k = kernel();
  const LwMutex* mutex = find_record(k.lw_mutexes, uid);
  if (mutex == nullptr) {
    ctx.v0() = kErrorNoLwMutex;
    return;
  }
  // Copied out because the erase on the next line destroys the record.
  const u32 attributes = mutex->attributes;
  k.lw_mutexes.erase(static_cast<i32>(uid));
  for (GuestThread* waiter : ordered_waiters(WaitType::lwmutex, uid, attributes)) {
    wake_thread(runtime, *waiter, kErrorWaitDeleted);
  }
  work.set_count(0);
  work.set_owner(kDeleted);
  work.set_uid(kDeleted);
  // Set before the yield, after which ctx may belong to another thread.
  ctx.v0() = 0;
  yield_thread(runtime, ctx);
}

void lock_lw_mutex(Runtime& runtime, AllegrexContext& ctx) {
  const u32 address = ctx.arg(0);
  const i32 n = static_cast<i32>(ctx.arg(1));
  if (!runtime.memory.in_range(address, kWorkSize)) {
    ctx.v0() = kErrorWorkOutside;
    return;
  }
  Work work{runtime, address};
  const i32 count = work.count();
  const u32 attributes = work.attributes();
  const u32 uid = work.uid();
  if (!count_allowed(n, attributes)) {
    ctx.v0() = kErrorIllegalCount;
    return;
  }
  // Added as unsigned to avoid signed overflow: 0x7FFFFFFF plus 1 gives 0x80000000, which is
  // negative as i32 and is refused.
  const i32 sum = static_cast<i32>(static_cast<u32>(count) + static_cast<u32>(n));
  if (sum < 0) {
    ctx.v0() = kErrorLockOverflow;
    return;
  }
  if (uid == kDeleted) {
    ctx.v0() = kErrorNoLwMutex;
    return;
  }
  const bool known = find_record(kernel().lw_mutexes, uid) != nullptr;
  if (count == 0) {
    // A free area with owner 0 can be locked without a kernel record; a nonzero owner needs a
    // known uid.
    if (work.owner() != 0 && !known) {
      ctx.v0() = kErrorNoLwMutex;
      return;
    }
    work.set_count(n);
    work.set_owner(caller_uid());
    ctx.v0() = 0;
    return;
  }
  if (work.owner() == caller_uid()) {
    if ((attributes & kAttributeRecursive) == 0) {
      ctx.v0() = kErrorRecursiveLock;
      return;
    }
    work.set_count(sum);
    ctx.v0() = 0;
    return;
  }
  // Waiting needs the kernel record, because unlock looks for waiters only when it finds one.
  if (!known) {
    ctx.v0() = kErrorNoLwMutex;
    return;
  }
  WaitRecord wait;
  wait.type = WaitType::lwmutex;
  wait.id = uid;
  wait.timeout_address = ctx.arg(2);
  // Kept with the wait so that unlock can grant this count on the caller's behalf.
  wait.value = static_cast<u32>(n);
  begin_wait(runtime, ctx, wait);
}

void unlock_lw_mutex(Runtime& runtime, AllegrexContext& ctx) {
  const u32 address = ctx.arg(0);
  const i32 n = static_cast<i32>(ctx.arg(1));
  if (!runtime.memory.in_range(address, kWorkSize)) {
    ctx.v0() = kErrorWorkOutside;
    return;
  }
  Work work{runtime, address};
  const u32 uid = work.uid();
  if (uid == kDeleted) {
    ctx.v0() = kErrorNoLwMutex;
    return;
  }
  if (!count_allowed(n, work.attributes())) {
    ctx.v0() = kErrorIllegalCount;
    return;
  }
  const i32 count = work.count();
  if (count == 0 || work.owner() != caller_uid()) {
    ctx.v0() = kErrorNotLocked;
    return;
  }
  if (count < n) {
    ctx.v0() = kErrorUnlockUnderflow;
    return;
  }
  work.set_count(count - n);
  ctx.v0() = 0;
  // Still held after a partial unlock: 3 less 2 leaves 1 and the same owner.
  if (count != n) return;
  const LwMutex* mutex = find_record(kernel().lw_mutexes, uid);
  const std::vector<GuestThread*> waiters =
      mutex != nullptr ? ordered_waiters(WaitType::lwmutex, uid, mutex->attributes)
                       : std::vector<GuestThread*>{};
  if (waiters.empty()) {
    work.set_owner(0);
    return;
  }
  // Only the first waiter is woken; it holds the mutex with the count it asked for.
  GuestThread& next = *waiters.front();
  // Ownership passes before the wake, so no other thread can take the mutex in between. A waiter
  // that asked for 2 starts with count 2 and need not lock again.
  work.set_count(static_cast<i32>(next.wait.value));
  work.set_owner(static_cast<u32>(next.uid));
  wake_thread(runtime, next, 0);
  yield_thread(runtime, ctx);
}

}  // namespace talvok
