/*
 * Converts the 7-byte time of an ISO 9660 directory record to seconds in UTC, and such seconds to
 * calendar fields in the guest's zone, UTC+9. Zero stands for "no date" in both directions.
 */
#include "talvok/disc/disc_time.h"

#include "kelprun/calendar.h"

namespace talvok {
namespace {

constexpr i64 kSecondsPerDay = 86400;
constexpr i64 kGuestZoneSeconds = 9 * 3600;

// Rounds down for negative values as well: second -1 falls on day -1, which leaves 86399 as its
// time of day.
i64 floor_div(i64 a, i64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

i64 record_time(std::span<const u8, 7> date) {
  const u8 month = date[1];
  const u8 day = date[2];
  // The cast makes a month or day of 0 wrap to 255, so one comparison rejects both ends.
  if (static_cast<u8>(month - 1) > 11 || static_cast<u8>(day - 1) > 30) return 0;
  const i64 days = kelprun::days_from_civil(1900 + date[0], month, day);
  // The offset is signed and counts quarter hours: 36 means 36 * 900 = 32400 seconds, or 9 hours.
  const i64 offset = static_cast<kelprun::i8>(date[6]);
  return days * kSecondsPerDay + date[3] * 3600 + date[4] * 60 + date[5] - offset * 900;
}

GuestDateTime guest_date_time(i64 seconds) {
  if (seconds == 0) return GuestDateTime{1900, 1, 0, 0, 0, 0, 0};
  const i64 local = seconds + kGuestZoneSeconds;
  const i64 days = floor_div(local, kSecondsPerDay);
  const i64 of_day = local - days * kSecondsPerDay;
  const kelprun::CivilDate civil = kelprun::civil_from_days(days);
  GuestDateTime out;
  out.year = static_cast<u16>(civil.year);
  out.month = static_cast<u16>(civil.month);
  out.day = static_cast<u16>(civil.day);
  out.hour = static_cast<u16>(of_day / 3600);
  out.minute = static_cast<u16>(of_day / 60 % 60);
  out.second = static_cast<u16>(of_day % 60);
  return out;
}

}  // namespace talvok
