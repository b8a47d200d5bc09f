#pragma once
#include <span>

#include "kelprun/types.h"

namespace talvok {

using kelprun::i64;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

// Seconds of UTC since 1970 of a directory record's 7-byte date (years since 1900, month,
// day, hour, minute, second, offset from GMT in 15-minute units); 0 when the month or the day
// is out of range. A day past the month's length counts on past its end.
i64 record_time(std::span<const u8, 7> date);

// The date the handheld shows for a node time: local time at UTC+9.
struct GuestDateTime {
  u16 year = 0;
  u16 month = 0;
  u16 day = 0;
  u16 hour = 0;
  u16 minute = 0;
  u16 second = 0;
  u32 microsecond = 0;
  bool operator==(const GuestDateTime&) const = default;
};

// Time 0 gives 1900-01-00 00:00:00 (day 0).
GuestDateTime guest_date_time(i64 seconds);

}  // namespace talvok
