#pragma once
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "kelprun/types.h"

namespace talvok {

// One controller read of an input replay file.
struct ReplayRead {
  kelprun::u32 buttons = 0;
  kelprun::u8 x = 128;
  kelprun::u8 y = 128;
  bool operator==(const ReplayRead&) const = default;
};

// The reads by (frame being made, read in that frame).
using ReplayReads = std::map<std::pair<kelprun::u64, kelprun::u32>, ReplayRead>;

struct InputReplayContents {
  ReplayReads reads;
  kelprun::u64 last_frame = 0;
  std::map<std::string, std::string> header;  // "# key=value" lines
};

// Reads every line: read lines into the reads (a later one for the same key wins), header lines
// into the header; other lines are skipped.
InputReplayContents parse_input_replay(std::istream& in);

// The file's two header lines.
std::string input_replay_header(bool fast_boot);
// One read line, as "frame,read,BUTTONS,x,y\n".
std::string input_replay_line(kelprun::u64 frame, kelprun::u32 read, const ReplayRead& sample);

}  // namespace talvok
