#include "talvok/system/rtc.h"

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

// Proleptic Gregorian date of a day count since 1970-01-01, by 400-year eras
// (each era is 146097 days, counted from a 0000-03-01 start so leap days come last).
void civil_from_days(u64 days, u32& year, u32& month, u32& day) {
  const u64 z = days + 719468;
  const u64 era = z / 146097;
  const u64 day_of_era = z - era * 146097;
  const u64 year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const u64 day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const u64 shifted_month = (5 * day_of_year + 2) / 153;  // 0 = March
  day = static_cast<u32>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  month = static_cast<u32>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  year = static_cast<u32>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
}

void rtc_current_tick(Runtime& runtime, AllegrexContext& ctx) {
  const u32 address = ctx.a0();
  if (runtime.memory.in_range(address, 8)) {
    const u64 tick = rtc_tick_at(virtual_time());
    runtime.memory.store32(address, static_cast<u32>(tick));
    runtime.memory.store32(address + 4, static_cast<u32>(tick >> 32));
  }
  system_state().rtc_tick_reads += 1;
  ctx.v0() = 0;
}

void rtc_local_time(Runtime& runtime, AllegrexContext& ctx) {
  const u32 address = ctx.a0();
  if (runtime.memory.in_range(address, 16)) {
    const LocalDateTime t = local_date_time_at(virtual_time());
    const u16 fields[] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    for (u32 i = 0; i < 6; ++i) runtime.memory.store16(address + 2 * i, fields[i]);
    runtime.memory.store32(address + 12, t.microsecond);
  }
  system_state().rtc_local_time_reads += 1;
  ctx.v0() = 0;
}

}  // namespace

u64 rtc_tick_at(u64 virtual_us) { return virtual_us + kRtcTickAtBoot; }

LocalDateTime local_date_time_at(u64 virtual_us) {
  const u64 t = virtual_us + kUnixMicrosecondsAtBoot;
  const u64 seconds = t / kMicrosecondsPerSecond + kLocalOffsetSeconds;
  const u64 of_day = seconds % kSecondsPerDay;
  u32 year = 0, month = 0, day = 0;
  civil_from_days(seconds / kSecondsPerDay, year, month, day);
  return {static_cast<u16>(year),
          static_cast<u16>(month),
          static_cast<u16>(day),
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
