#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

struct ScheduledCommand {
  kelprun::u64 frame = 0;
  std::string command;
};

// The developer's command script: "frame:command" entries joined by ";". The frame is the
// entry's leading decimal digits (none: frame 0), the command the text after its first ":";
// entries without ":" are skipped.
std::vector<ScheduledCommand> parse_recorder_script(std::string_view text);

}  // namespace talvok
