#pragma once
#include <string>
#include <utility>
#include <vector>

#include "kelprun/types.h"

namespace test_support {

// What an Ogg Vorbis test file holds: a sine tone per channel and the Vorbis comments.
struct OggSpec {
  kelprun::i32 rate = 44100;
  kelprun::i32 channels = 2;
  kelprun::i64 frames = 44100;
  double tone_hz = 440.0;     // left; the right channel sounds at 1.5 times this
  double amplitude = 0.5;     // of full scale
  std::vector<std::pair<std::string, std::string>> comments;  // name, value
  kelprun::u32 stated_rate = 0;  // when not 0, the rate the header states in place of `rate`
};

// An Ogg Vorbis file encoded by the reference encoder (quality 0.4).
std::vector<kelprun::u8> write_ogg(const OggSpec& spec);

// The whole file decoded by the reference decoder: interleaved stereo 16-bit frames (a mono
// file's channel given on both sides), as a player asking for two channels hears it.
std::vector<kelprun::i16> decode_ogg_stereo(const std::vector<kelprun::u8>& bytes);

}  // namespace test_support
