/*
 * Answers the sceUmdUser calls for a drive whose disc is present and whose state does not change.
 * A wait for a state the drive already has returns at once, while any other known state can end
 * only by timeout. The handlers share one UmdState, which holds the counters, the registered
 * callback and the deadlines of timed waits; cancelling reads those deadlines to tell whether a
 * thread is still waiting. install_umd clears that state and registers the handlers.
 */
#include <algorithm>
#include <cstdio>

#include "guest_text.h"
#include "kelprun/format.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/io/umd.h"
#include "talvok/kernel/error_codes.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::i32;
using kelprun::Runtime;
using kelprun::u32;
using kelprun::u64;

namespace {

constexpr const char* kUmdUser = "sceUmdUser";
constexpr u32 kErrorInvalid = 0x80010016;
// A wait must ask for at least one of these bits, or it is refused as invalid.
constexpr u32 kKnownStateBits = 0x3B;
constexpr u32 kDriveNameLimit = 8;
// A timeout below this waits kShortTimeoutWait instead: 209 becomes 240, while 210 stays 210.
constexpr u32 kShortestTimeout = 210;
constexpr u64 kShortTimeoutWait = 240;

void check_medium(Runtime&, AllegrexContext& ctx) { ctx.v0() = 1; }

void drive_stat(Runtime&, AllegrexContext& ctx) { ctx.v0() = kUmdDriveState; }

void activate(Runtime& runtime, AllegrexContext& ctx) {
  const u32 mode = ctx.a0();
  const u32 name = ctx.a1();
  // Set first, so each early return below that leaves v0 alone answers with this error.
  ctx.v0() = kErrorInvalid;
  if ((mode != 1 && mode != 2) || name == 0 || name >= 0x80000000u ||
      !runtime.memory.in_range(name, 1)) {
    return;
  }
  const auto text = read_guest_text(runtime, name, kDriveNameLimit);
  if (!text) return;
  if (*text != "disc0:") return;
  UmdState& umd = umd_state();
  ++umd.activations;
  // The callback is not run on activation; the count shows in the statistics how often one was
  // registered and passed over.
  if (umd.drive_callback != 0) ++umd.notifications_not_delivered;
  ctx.v0() = 0;
}

void register_callback(Runtime&, AllegrexContext& ctx) {
  const i32 uid = static_cast<i32>(ctx.a0());
  // Existence is checked at registration, so an unknown uid does not replace the one already
  // stored.
  if (!callback_exists(uid)) {
    ctx.v0() = kErrorInvalid;
    return;
  }
  umd_state().drive_callback = uid;
  ctx.v0() = 0;
}

void wait_drive_state(Runtime& runtime, AllegrexContext& ctx, u32 wanted, u32 timeout,
                      const char* call) {
  // This test comes before the interrupt test, so a wait for no known state answers kErrorInvalid
  // even inside an interrupt handler.
  if ((wanted & kKnownStateBits) == 0) {
    ctx.v0() = kErrorInvalid;
    return;
  }
  if (in_interrupt()) {
    ctx.v0() = kErrorInInterrupt;
    return;
  }
  UmdState& umd = umd_state();
  ++umd.drive_state_waits;
  ctx.v0() = 0;
  // One matching bit is enough, whatever else was asked for.
  if ((wanted & kUmdDriveState) != 0) return;
  // Only the no-disc and initialising states were asked for; they never come.
  ++umd.blocked_waits;
  // With no timeout there is nothing that could end the wait, so the run records an error instead
  // of blocking the thread.
  if (timeout == 0) {
    runtime.record_error(std::string(call) + " for drive state " + kelprun::format_hex32(wanted) +
                         " without a timeout is not implemented");
    return;
  }
  const u64 deadline = virtual_time() + (timeout >= kShortestTimeout ? timeout : kShortTimeoutWait);
  // Kept for cancel_wait, which has no other record of who is waiting.
  umd.wait_deadlines.push_back(deadline);
  delay_thread_until(runtime, ctx, deadline, kErrorWaitTimeout);
}

void wait_drive_stat(Runtime& runtime, AllegrexContext& ctx) {
  // Passes a timeout of 0, so a wait that cannot be met at once ends in the recorded error.
  wait_drive_state(runtime, ctx, ctx.a0(), 0, "sceUmdWaitDriveStat");
}

void wait_drive_stat_cb(Runtime& runtime, AllegrexContext& ctx) {
  wait_drive_state(runtime, ctx, ctx.a0(), ctx.a1(), "sceUmdWaitDriveStatCB");
}

void cancel_wait(Runtime& runtime, AllegrexContext& ctx) {
  ctx.v0() = 0;
  std::vector<u64>& deadlines = umd_state().wait_deadlines;
  const u64 now = virtual_time();
  // A deadline equal to now counts as passed. What remains belongs to waits that have not timed
  // out, and waking those early is not supported.
  std::erase_if(deadlines, [now](u64 deadline) { return deadline <= now; });
  if (!deadlines.empty()) {
    runtime.record_error("sceUmdCancelWaitDriveStat with a thread waiting is not implemented");
  }
}

struct Registration {
  u32 nid;
  void (*handler)(Runtime&, AllegrexContext&);
};

constexpr Registration kCalls[] = {
    {0x46EBB729, check_medium},      {0x6B4A146C, drive_stat},
    {0xC6183D47, activate},          {0xAEE7404D, register_callback},
    {0x8EF08FCE, wait_drive_stat},   {0x4A9E5E29, wait_drive_stat_cb},
    {0x6AF9B50A, cancel_wait},
};

}  // namespace

UmdState& umd_state() {
  static UmdState state;
  return state;
}

void install_umd(Runtime& runtime) {
  // A fresh state per install keeps counts, callback and deadlines of an earlier run out of this
  // one.
  umd_state() = UmdState{};
  for (const Registration& call : kCalls)
    kelprun::register_hle(runtime, kUmdUser, call.nid, call.handler);
}

std::string umd_statistics_text() {
  const UmdState& umd = umd_state();
  return "UMD: drive state " + kelprun::format_hex32(kUmdDriveState) + ", " +
         std::to_string(umd.activations) + " activations, drive callback " +
         std::to_string(umd.drive_callback) + " (" +
         std::to_string(umd.notifications_not_delivered) + " notifications not delivered), " +
         std::to_string(umd.drive_state_waits) + " drive state waits (" +
         std::to_string(umd.blocked_waits) + " blocked)\n";
}

void print_umd_statistics() { std::fputs(umd_statistics_text().c_str(), stdout); }

}  // namespace talvok
