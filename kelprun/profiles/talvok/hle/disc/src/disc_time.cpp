#include "talvok/disc/disc_time.h"

namespace talvok {
namespace {

constexpr i64 kSecondsPerDay = 86400;
constexpr i64 kGuestZoneSeconds = 9 * 3600;

// Days from 1970-01-01 to the date in the proleptic Gregorian calendar; the day may run
// past the month's end.
i64 days_from_civil(i64 year, i64 month, i64 day) {
  year -= month <= 2 ? 1 : 0;
  const i64 era = (year >= 0 ? year : year - 399) / 400;
  const i64 year_of_era = year - era * 400;
  const i64 day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const i64 day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

struct Civil {
  i64 year;
  i64 month;
  i64 day;
};

Civil civil_from_days(i64 days) {
  days += 719468;
  const i64 era = (days >= 0 ? days : days - 146096) / 146097;
  const i64 day_of_era = days - era * 146097;
  const i64 year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const i64 day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const i64 mp = (5 * day_of_year + 2) / 153;
  const i64 day = day_of_year - (153 * mp + 2) / 5 + 1;
  const i64 month = mp < 10 ? mp + 3 : mp - 9;
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

i64 floor_div(i64 a, i64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

i64 record_time(std::span<const u8, 7> date) {
  const u8 month = date[1];
  const u8 day = date[2];
  if (static_cast<u8>(month - 1) > 11 || static_cast<u8>(day - 1) > 30) return 0;
  const i64 days = days_from_civil(1900 + date[0], month, day);
  const i64 offset = static_cast<kelprun::i8>(date[6]);
  return days * kSecondsPerDay + date[3] * 3600 + date[4] * 60 + date[5] - offset * 900;
}

GuestDateTime guest_date_time(i64 seconds) {
  if (seconds == 0) return GuestDateTime{1900, 1, 0, 0, 0, 0, 0};
  const i64 local = seconds + kGuestZoneSeconds;
  const i64 days = floor_div(local, kSecondsPerDay);
  const i64 of_day = local - days * kSecondsPerDay;
  const Civil civil = civil_from_days(days);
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
