// The input replay file's reader on any bytes: reads and header lines, never past its text.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "replay_file/input_replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const talvok::InputReplayContents contents = talvok::parse_input_replay(in);
  for (const auto& [key, read] : contents.reads) {
    if (key.first > contents.last_frame) __builtin_trap();
  }
  return 0;
}
