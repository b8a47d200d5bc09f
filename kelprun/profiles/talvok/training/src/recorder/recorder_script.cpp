/*
 * Splits the script into entries kept in the order written, not sorted by frame: "120:rec
 * a;300:stop" gives frames 120 and 300.
 */
#include "recorder/recorder_script.h"

#include "kelprun/saturating_numbers.h"

namespace talvok {

std::vector<ScheduledCommand> parse_recorder_script(std::string_view text) {
  std::vector<ScheduledCommand> schedule;
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    const std::string_view entry = text.substr(0, end);
    if (const std::size_t colon = entry.find(':'); colon != std::string_view::npos) {
      std::size_t digits = 0;
      while (digits < entry.size() && entry[digits] >= '0' && entry[digits] <= '9') ++digits;
      const int frame = kelprun::read_decimal(entry.substr(0, digits));
      schedule.push_back({static_cast<kelprun::u64>(frame), std::string(entry.substr(colon + 1))});
    }
    // Needed for the last entry: npos + 1 is 0, so remove_prefix would remove nothing and the loop
    // would not end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return schedule;
}

}  // namespace talvok
