/*
 * Converts between day counts, with day 0 at 1970-01-01, and Gregorian dates, using integer
 * arithmetic alone; the two functions are inverses for valid dates.
 */
#include "kelprun/calendar.h"

namespace kelprun {

// Both directions count in 400-year eras of 146097 days, each from a 0000-03-01 start, so
// that leap days come last in a year.

CivilDate civil_from_days(i64 days) {
  // 719468 days separate 0000-03-01 from 1970-01-01, so day 0 falls in era 4 at day_of_era 135080.
  const i64 z = days + 719468;
  // Division truncates toward zero, so negatives are shifted to round down: z = -1 gives era -1
  // and day_of_era 146096.
  const i64 era = (z >= 0 ? z : z - 146096) / 146097;
  const i64 day_of_era = z - era * 146097;
  const i64 year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const i64 day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const i64 shifted_month = (5 * day_of_year + 2) / 153;  // 0 = March
  CivilDate date;
  date.day = static_cast<u32>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  date.month = static_cast<u32>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  // January and February close a year that began the previous March, hence the extra 1.
  date.year = year_of_era + era * 400 + (date.month <= 2 ? 1 : 0);
  return date;
}

i64 days_from_civil(i64 year, u32 month, u32 day) {
  year -= month <= 2 ? 1 : 0;
  const i64 era = (year >= 0 ? year : year - 399) / 400;
  const i64 year_of_era = year - era * 400;
  const i64 shifted_month = month > 2 ? month - 3 : month + 9;
  // From March, each five months span 153 days. For 1 May, shifted_month is 2 and (306 + 2) / 5 =
  // 61, the days of March and April.
  const i64 day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
  const i64 day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

}  // namespace kelprun
