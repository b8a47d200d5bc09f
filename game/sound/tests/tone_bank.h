#pragma once
// A character's sound bank for the tests that load one into a slot: `tones` long square-wave
// tones, entries 0 to `tones` - 1, each lasting long enough to still sound frames later.
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/disc_writer/sound_banks.h"
#include "talvok/sound_writer/zqvd_writer.h"

namespace zqv_test {

inline std::string tone_bank(kelprun::u32 tones) {
  namespace sw = talvok::sound_writer;
  sw::ZqvdImage image;
  image.name = "se_chr";
  const std::string tone = talvok::disc_writer::square_tone_adpcm(400, 6);
  for (kelprun::u32 n = 0; n < tones; ++n) {
    sw::ZqvdWave wave;
    wave.name = "chr_" + std::to_string(n);
    wave.end = 400 * 28;
    wave.data_size = static_cast<kelprun::u32>(tone.size());
    image.waves.push_back(wave);
  }
  image.body.assign(tone.begin(), tone.end());
  const std::vector<kelprun::u8> bytes = sw::write_zqvd(image);
  return {bytes.begin(), bytes.end()};
}

}  // namespace zqv_test
