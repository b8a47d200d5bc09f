#pragma once
#include "kelprun/types.h"

namespace talvok {

// RTC ticks are µs since 0001-01-01 00:00:00; boot is 2010-01-01 00:00:00 (733772 days on).
inline constexpr kelprun::u64 kRtcTickAtBoot = 0xE13C0E0CB08000;  // 63397900800000000
// 2010-01-01 00:00:00 UTC in µs since 1970, and the local zone (UTC + 9 hours).
inline constexpr kelprun::u64 kUnixMicrosecondsAtBoot = 1262304000000000;
inline constexpr kelprun::u64 kLocalOffsetSeconds = 32400;

// The 16-byte date-time record of the local-time call.
struct LocalDateTime {
  kelprun::u16 year, month, day, hour, minute, second;
  kelprun::u32 microsecond;
  bool operator==(const LocalDateTime&) const = default;
};

kelprun::u64 rtc_tick_at(kelprun::u64 virtual_us);
LocalDateTime local_date_time_at(kelprun::u64 virtual_us);

}  // namespace talvok
