#pragma once
#include <string>

#include "kelprun/types.h"

namespace talvok {

// "YYYY-MM-DD HH:MM..." as "YYYY/MM/DD HH:MM"; a text of 15 characters or fewer as it is.
std::string format_replay_date(const std::string& recorded);
// The list row's date: format_replay_date without the year and its slash; empty for a text
// too short to have them (the file's text is not trusted to be whole).
std::string format_replay_list_date(const std::string& recorded);
// "M:SS" of ticks at the rate; 0:00 at rate 0.
std::string format_replay_time(kelprun::u64 ticks, kelprun::u32 rate);

}  // namespace talvok
