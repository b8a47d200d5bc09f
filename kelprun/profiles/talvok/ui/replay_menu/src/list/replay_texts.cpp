/*
 * Turns a recording's stored date and tick count into the texts for display.
 */
#include "talvok/replay_menu/replay_texts.h"

#include <algorithm>
#include <cstdio>

namespace talvok {
namespace {

constexpr std::size_t kYearAndSlash = 5;

}  // namespace

std::string format_replay_date(const std::string& recorded) {
  // Sixteen characters are the least that hold "YYYY-MM-DDThh:mm"; shorter texts come back
  // unchanged. Seconds are dropped.
  if (recorded.size() <= 15) return recorded;
  std::string date = recorded.substr(0, 10) + " " + recorded.substr(11, 5);
  std::replace(date.begin(), date.end(), '-', '/');
  return date;
}

std::string format_replay_list_date(const std::string& recorded) {
  const std::string date = format_replay_date(recorded);
  // Leaves "MM/DD hh:mm".
  return date.size() < kYearAndSlash ? std::string() : date.substr(kYearAndSlash);
}

std::string format_replay_time(kelprun::u64 ticks, kelprun::u32 rate) {
  // 7500 ticks at rate 60 are 125 seconds, shown as "2:05". Minutes run past 59, and a rate of 0
  // gives "0:00".
  const kelprun::u64 seconds = rate == 0 ? 0 : ticks / rate;
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                static_cast<unsigned long long>(seconds % 60));
  return text;
}

}  // namespace talvok
