#pragma once
#include "kelprun/types.h"

namespace kelprun {

// A date of the proleptic Gregorian calendar.
struct CivilDate {
  i64 year = 0;
  u32 month = 0;  // 1 to 12
  u32 day = 0;    // 1 to 31
};

// The date of a day count since 1970-01-01 (negative counts fall before it).
CivilDate civil_from_days(i64 days);
// Days from 1970-01-01 to the date; a day past its month's length counts on into the next.
i64 days_from_civil(i64 year, u32 month, u32 day);

}  // namespace kelprun
