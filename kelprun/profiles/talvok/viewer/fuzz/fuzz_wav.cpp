// The cue sounds' WAV reader on any bytes: it ends, gives one of its three messages or a
// stereo sound of at most ten minutes at 44100 Hz.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "talvok/viewer/director.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<kelprun::i16> samples;
  std::string error;
  if (talvok::decode_wav_sound(std::span<const std::uint8_t>(data, size), samples, error)) {
    if (samples.size() % 2 != 0 || samples.size() > 2ull * 600 * 44100) __builtin_trap();
    return 0;
  }
  if (error != "not a WAV file" && error != "not plain PCM" && error != "not 8 or 16-bit mono or stereo PCM") {
    __builtin_trap();
  }
  return 0;
}
