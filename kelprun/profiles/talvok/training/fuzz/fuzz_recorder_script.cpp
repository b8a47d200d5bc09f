// The recorder's command script on any text: every entry it keeps came from one ";"-separated
// entry with a ":" and holds no ";".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recorder/recorder_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto schedule = talvok::parse_recorder_script(text);
  std::size_t entries = 1;
  for (const char c : text) entries += c == ';';
  if (schedule.size() > entries) __builtin_trap();
  for (const talvok::ScheduledCommand& entry : schedule) {
    if (entry.command.find(';') != std::string::npos) __builtin_trap();
    if (entry.frame > 2147483647u) __builtin_trap();
  }
  return 0;
}
