// The director's script reader on any text: every cue time is finite, the list is in time
// order with equal times in line order, cue words are lower-case and no cue lies past the
// last line.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "talvok/viewer/director.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const talvok::DirectorScript script = talvok::parse_director_script(text);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (std::size_t i = 0; i < script.cues.size(); ++i) {
    const talvok::DirectorCue& cue = script.cues[i];
    if (!std::isfinite(cue.time) || cue.word.empty() || cue.line < 1 || cue.line > lines) __builtin_trap();
    for (char c : cue.word) {
      if (std::isupper(static_cast<unsigned char>(c))) __builtin_trap();
    }
    if (i == 0) continue;
    const talvok::DirectorCue& before = script.cues[i - 1];
    if (before.time > cue.time || (before.time == cue.time && before.line >= cue.line)) __builtin_trap();
  }
  for (char c : script.cast1 + script.cast2) {
    if (std::isupper(static_cast<unsigned char>(c))) __builtin_trap();
  }
  return 0;
}
