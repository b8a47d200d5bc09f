#pragma once
#include <array>
#include <optional>
#include <vector>

#include "kelprun/types.h"

// ATRAC WAVE files and ATRAC3 frames as the tools write them: the files the ATRAC calls and
// the sound library's streamed music read, and frames libavcodec's decoder takes.
namespace talvok::sound_writer {

inline constexpr kelprun::u32 kWaveAtrac3plus = 0x1000;
inline constexpr kelprun::u32 kWaveAtrac3 = 0x1001;

struct WaveLoop {
  kelprun::u32 start, end;
};

// An ATRAC WAVE file around frames the caller gives: fmt (with the ATRAC3 set-up words or the
// ATRAC3plus identifier), an optional fact chunk of 4, 8 or 12 bytes, an optional smpl chunk
// with one loop, an optional odd-sized chunk before the data, and forms placed before "WAVE".
struct AtracWaveSpec {
  kelprun::u32 codec = kWaveAtrac3plus;
  kelprun::u16 channels = 2;
  kelprun::u16 bytes_per_frame = 0x118;
  kelprun::u16 joint_stereo = 0;  // ATRAC3's parameter word
  kelprun::u32 fact_bytes = 8;    // 0: no fact chunk
  kelprun::u32 fact_samples = 0;
  kelprun::u32 fact_first_offset = 0;
  kelprun::u32 fact_third_word = 0;  // the 12-byte fact chunk's last word
  std::optional<WaveLoop> loop;
  bool odd_chunk = false;
  kelprun::u32 leading_forms = 0;  // RIFF forms of another type before the WAVE form
  std::vector<std::vector<kelprun::u8>> frames;
};

std::vector<kelprun::u8> build_atrac_wave(const AtracWaveSpec& spec);
// Where the first frame lies in the file that spec builds.
kelprun::u32 atrac_wave_data_offset(const AtracWaveSpec& spec);

// One of the first eight subbands of the lowest QMF band (eight spectral lines each, about
// 21.5 Hz apart: line n sounds near 21.5 x (n + 0.5) Hz), coded at constant length: its scale
// factor index (each step a third of an octave louder) and six-bit signed coefficients.
struct Atrac3Subband {
  kelprun::u32 index = 0;  // 0-7
  kelprun::u32 scale = 0;  // 0-63
  std::array<kelprun::i32, 8> coefficients{};
};

// ATRAC3 frames that libavcodec's decoder takes: per channel one sound unit with no gain
// points and no tonal components, silent or with one coded subband. Joint stereo writes the
// second unit backwards from the frame's end, as that mode stores it.
std::vector<kelprun::u8> atrac3_tone_frame(kelprun::u32 bytes, kelprun::u32 channels, bool joint_stereo,
                                           const std::optional<Atrac3Subband>& first,
                                           const std::optional<Atrac3Subband>& second);
// The same with a tone drawn from a seed in subband 0 of each channel (the second channel's
// from seed + 1); seed 0 is silence on the first channel.
std::vector<kelprun::u8> atrac3_frame(kelprun::u32 bytes, kelprun::u32 channels, bool joint_stereo,
                                      kelprun::u32 tone_seed);

}  // namespace talvok::sound_writer
