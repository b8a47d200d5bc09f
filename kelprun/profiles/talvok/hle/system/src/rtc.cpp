/*
 * Serves the game's clock from virtual time, not from the host's clock. The tick call adds a fixed
 * boot offset, while the local-time call turns the same time into a calendar record nine hours
 * ahead.
 */
#include "talvok/system/rtc.h"

#include "kelprun/calendar.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/system/system.h"
#include "talvok/system/system_state.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u16;
using kelprun::u32;
using kelprun::u64;

namespace {

constexpr u64 kSecondsPerDay = 86400;
constexpr u64 kMicrosecondsPerSecond = 1000000;

void rtc_current_tick(Runtime& runtime, AllegrexContext& ctx) {
  const u32 address = ctx.a0();
  if (runtime.memory.in_range(address, 8)) {
    const u64 tick = rtc_tick_at(virtual_time());
    // The low word goes first and the high word four bytes later, so the game can load it as one
    // little-endian 64-bit value.
    runtime.memory.store32(address, static_cast<u32>(tick));
    runtime.memory.store32(address + 4, static_cast<u32>(tick >> 32));
  }
  // Counted, and answered with 0, even when the address was bad and nothing was written.
  system_state().rtc_tick_reads += 1;
  ctx.v0() = 0;
}

void rtc_local_time(Runtime& runtime, AllegrexContext& ctx) {
  const u32 address = ctx.a0();
  if (runtime.memory.in_range(address, 16)) {
    const LocalDateTime t = local_date_time_at(virtual_time());
    const u16 fields[] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    // Six 16-bit fields fill bytes 0 to 11, which puts the microseconds at offset 12 of the
    // 16-byte record.
    for (u32 i = 0; i < 6; ++i) runtime.memory.store16(address + 2 * i, fields[i]);
    runtime.memory.store32(address + 12, t.microsecond);
  }
  system_state().rtc_local_time_reads += 1;
  ctx.v0() = 0;
}

}  // namespace

u64 rtc_tick_at(u64 virtual_us) { return virtual_us + kRtcTickAtBoot; }

// One microsecond before 15 hours of virtual time, of_day is 53999 + 32400 = 86399, giving
// 23:59:59 and 999999 µs. The zone is whole seconds, so the microseconds can come from t directly.
LocalDateTime local_date_time_at(u64 virtual_us) {
  const u64 t = virtual_us + kUnixMicrosecondsAtBoot;
  const u64 seconds = t / kMicrosecondsPerSecond + kLocalOffsetSeconds;
  const u64 of_day = seconds % kSecondsPerDay;
  const kelprun::CivilDate date = kelprun::civil_from_days(static_cast<kelprun::i64>(seconds / kSecondsPerDay));
  return {static_cast<u16>(date.year),
          static_cast<u16>(date.month),
          static_cast<u16>(date.day),
          static_cast<u16>(of_day / 3600),
          static_cast<u16>(of_day / 60 % 60),
          static_cast<u16>(of_day % 60),
          static_cast<u32>(t % kMicrosecondsPerSecond)};
}

void install_rtc(Runtime& runtime) {
  kelprun::register_hle(runtime, "sceRtc", 0x3F7AD767, rtc_current_tick);
  kelprun::register_hle(runtime, "sceRtc", 0xE7C27D1B, rtc_local_time);
}

}  // namespace talvok
