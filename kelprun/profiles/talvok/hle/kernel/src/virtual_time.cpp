/*
 * Keeps guest time as a microsecond counter that moves when it is advanced, not with the host's
 * clock. Guest wall time is a base in 100 ns units plus that counter, and the guest time calls
 * read from these two values. Timed events are stored under their due time and can be cancelled by
 * id.
 */
#include "talvok/kernel/virtual_time.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>

#include "kelprun/env.h"
#include "kelprun/error.h"
#include "kelprun/runtime.h"
#include "kernel_calls.h"

namespace talvok {

using kelprun::Runtime;

namespace {

constexpr i64 k100nsPerSecond = 10'000'000;
constexpr u64 kMicrosecondsPerSecond = 1'000'000;

// Wall-clock microseconds of the guest: the base plus the virtual time.
u64 guest_wall_microseconds() {
  const KernelState& k = kernel();
  return static_cast<u64>(k.clock_base_100ns / 10) + k.virtual_time_us;
}

}  // namespace

u64 virtual_time() { return kernel().virtual_time_us; }

void advance_virtual_time(u64 microseconds) { kernel().virtual_time_us += microseconds; }

// Only stores the action; the returned id is what cancel_timed_event needs.
u64 schedule_timed_event(u64 time, TimedAction action) {
  KernelState& k = kernel();
  const u64 id = k.next_event_id++;
  // A multimap places an equal key after the ones already there.
  k.timed_events.emplace(time, TimedEvent{id, std::move(action)});
  return id;
}

// Events are keyed by time, so this scans them all. An unknown id changes nothing.
void cancel_timed_event(u64 id) {
  auto& events = kernel().timed_events;
  std::erase_if(events, [id](const auto& entry) { return entry.second.id == id; });
}

// Clamps to 922337203685 seconds, the most whose count of 100 ns units fits an i64.
void set_clock_base(u64 seconds) {
  constexpr u64 kMaxSeconds = static_cast<u64>(std::numeric_limits<i64>::max() / k100nsPerSecond);
  kernel().clock_base_100ns = static_cast<i64>(std::min(seconds, kMaxSeconds)) * k100nsPerSecond;
}

// Takes the base from TALVOK_CLOCK_BASE if set, otherwise from the host clock. Unlike
// set_clock_base, it throws on a value out of range instead of clamping.
i64 boot_clock_base_100ns() {
  if (const std::optional<std::string_view> text = kelprun::env_value("TALVOK_CLOCK_BASE")) {
    const auto seconds = kelprun::parse_c_unsigned(*text);
    constexpr u64 kMaxSeconds =
        static_cast<u64>(std::numeric_limits<i64>::max() / k100nsPerSecond);
    if (!seconds || *seconds > kMaxSeconds) {
      throw kelprun::Error("TALVOK_CLOCK_BASE is not a number of seconds: " + std::string(*text));
    }
    return static_cast<i64>(*seconds) * k100nsPerSecond;
  }
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::duration<i64, std::ratio<1, k100nsPerSecond>>>(
             since_epoch)
      .count();
}

// Returns the low 32 bits, which wrap after about 71.6 minutes of virtual time.
void sceKernelGetSystemTimeLow(Runtime&, AllegrexContext& ctx) {
  ctx.v0() = static_cast<u32>(kernel().virtual_time_us);
}

void guest_time_seconds(Runtime& runtime, AllegrexContext& ctx) {
  const u32 seconds = static_cast<u32>(guest_wall_microseconds() / kMicrosecondsPerSecond);
  if (ctx.a0() != 0) runtime.memory.store32(ctx.a0(), seconds);
  ctx.v0() = seconds;
}

void guest_time_of_day(Runtime& runtime, AllegrexContext& ctx) {
  // Read once so that both halves agree: 5250000 microseconds are stored as 5 and 250000.
  const u64 now = guest_wall_microseconds();
  if (ctx.a0() != 0) {
    runtime.memory.store32(ctx.a0(), static_cast<u32>(now / kMicrosecondsPerSecond));
    runtime.memory.store32(ctx.a0() + 4, static_cast<u32>(now % kMicrosecondsPerSecond));
  }
  ctx.v0() = 0;
}

}  // namespace talvok
