// Fuzzed ".sgb" files through the decoder of the game's menu music: a success has frames and
// its start and loop inside them.
#include <cstdint>
#include <cstdlib>

#include "talvok/bgm/online_music.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvok::SgbMusic music;
  std::string error;
  if (!talvok::decode_sgb({data, size}, music, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto frames = static_cast<kelprun::i64>(music.samples.size() / 2);
  if (frames == 0 || music.start_frame > frames || music.loop_end > frames || music.loop_start >= music.loop_end) {
    std::abort();
  }
  return 0;
}
