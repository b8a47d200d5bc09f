// Any profile file: loading keeps every field within its limits, and the file it then writes
// reads back to the same profile.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "talvok/lobby/player_profile.h"

namespace {

// Starts from a default profile and applies the text line by line. A trailing carriage return is
// dropped, so CRLF files read like LF ones.
talvok::PlayerProfile read_text(const std::string& text) {
  talvok::PlayerProfile profile;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    talvok::apply_profile_line(profile, line);
  }
  return profile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const talvok::PlayerProfile profile = read_text(std::string(reinterpret_cast<const char*>(data), size));
  // These sizes are in bytes, not characters.
  if (profile.name.size() > 20 || profile.icon.size() > 8 || profile.comment.size() > 56 ||
      profile.custom_title.size() > 24 || profile.player_tag.size() > 4 || profile.lobby_server.size() > 96) {
    std::abort();
  }
  if (profile.port < 1024 || profile.port > 65535 || profile.input_delay < 0 || profile.input_delay > 5 ||
      profile.title < 0 || profile.title > 8 || profile.format < 0 || profile.format > 4) {
    std::abort();
  }
  const std::string written = talvok::profile_file_text(profile);
  // Compares the written text with its own rewrite and not with the input, which may hold values
  // that loading changes. Writing must have settled after one pass.
  if (talvok::profile_file_text(read_text(written)) != written) std::abort();
  return 0;
}
