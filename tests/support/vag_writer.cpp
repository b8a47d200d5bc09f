/*
 * Encodes 16-bit samples as 16-byte ADPCM blocks and decodes them again. The encoder searches by
 * running the decoder's own step on each candidate, so its predictions match what decoding will
 * give. Two past output samples carry over from block to block in both directions, so blocks must
 * be handled in order from a zero history.
 */
#include "support/vag_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace test_support {

using kelprun::i16;
using kelprun::i32;
using kelprun::i64;
using kelprun::u32;
using kelprun::u8;

namespace {

// Weights of the last two outputs in 64ths: filter 1 predicts 60/64 of the previous sample.
constexpr std::array<std::array<i32, 2>, 5> kFilters{{{0, 0}, {60, 0}, {115, 52}, {98, 55}, {122, 60}}};
constexpr std::size_t kBlockSamples = 28;

struct History {
  i32 s1 = 0, s2 = 0;
};

i32 decode_nibble(u32 nibble, u32 shift, u32 filter, History& h) {
  // The nibble lands in the top four bits of a signed 16-bit value, so it is sign-extended: 0xF
  // becomes 0xF000, or -4096, and a shift of 4 makes it -256.
  const i32 raw = static_cast<i16>(static_cast<kelprun::u16>(nibble << 12)) >> shift;
  const i32 value = std::clamp(raw + ((kFilters[filter][0] * h.s1 - kFilters[filter][1] * h.s2) >> 6),
                               -32768, 32767);
  h.s2 = h.s1;
  h.s1 = value;
  return value;
}

struct Encoded {
  std::array<u8, 14> nibbles{};
  History end;
  i64 error = 0;
};

// Greedy: each sample takes the nibble whose decoded value lies nearest.
Encoded encode_block(std::span<const i16> samples, u32 filter, u32 shift, History start) {
  Encoded out;
  History h = start;
  for (std::size_t i = 0; i < kBlockSamples; ++i) {
    // A short last block is padded with silence.
    const i32 target = i < samples.size() ? samples[i] : 0;
    u32 best = 0;
    i64 best_error = std::numeric_limits<i64>::max();
    for (u32 nibble = 0; nibble < 16; ++nibble) {
      // Each candidate works on a copy, so that only the chosen nibble advances the real history.
      History trial = h;
      const i64 error = std::abs(static_cast<i64>(decode_nibble(nibble, shift, filter, trial)) - target);
      if (error < best_error) {
        best_error = error;
        best = nibble;
      }
    }
    decode_nibble(best, shift, filter, h);
    // Even samples take the low half of the byte, odd ones the high half.
    out.nibbles[i / 2] |= static_cast<u8>(best << ((i % 2) * 4));
    // Squares need 64 bits: one error of 65535 already overflows 32.
    out.error += best_error * best_error;
  }
  out.end = h;
  return out;
}

}  // namespace

std::vector<u8> encode_vag(std::span<const i16> samples, std::span<const u8> flags) {
  std::vector<u8> data;
  History history;
  // Rounds up, so 29 samples take two blocks; a longer flag list adds silent blocks.
  const std::size_t blocks = std::max((samples.size() + kBlockSamples - 1) / kBlockSamples, flags.size());
  for (std::size_t b = 0; b < blocks; ++b) {
    // Clamped so that blocks past the last sample get an empty part rather than an invalid
    // subspan.
    const std::size_t from = std::min(b * kBlockSamples, samples.size());
    const auto part = samples.subspan(from, std::min(kBlockSamples, samples.size() - from));
    Encoded best;
    best.error = std::numeric_limits<i64>::max();
    u32 best_filter = 0, best_shift = 0;
    for (u32 filter = 0; filter < kFilters.size(); ++filter) {
      for (u32 shift = 0; shift <= 12; ++shift) {
        const Encoded trial = encode_block(part, filter, shift, history);
        // Strictly less, so a tie keeps the lower filter, then the lower shift.
        if (trial.error < best.error) {
          best = trial;
          best_filter = filter;
          best_shift = shift;
        }
      }
    }
    // Filter 2 with shift 5 is stored as 0x25.
    data.push_back(static_cast<u8>(best_filter << 4 | best_shift));
    data.push_back(b < flags.size() ? flags[b] : 0);
    data.insert(data.end(), best.nibbles.begin(), best.nibbles.end());
    history = best.end;
  }
  return data;
}

std::vector<i16> decode_vag(std::span<const u8> data) {
  std::vector<i16> out;
  History h;
  // An incomplete block at the end is ignored.
  for (std::size_t at = 0; at + 16 <= data.size(); at += 16) {
    // The header can name filters up to 15; those beyond the table decode as filter 0 instead of
    // reading past it.
    const u32 filter = (data[at] >> 4) < kFilters.size() ? data[at] >> 4 : 0;
    const u32 shift = data[at] & 0xF;
    for (std::size_t i = 0; i < kBlockSamples; ++i) {
      const u32 nibble = (data[at + 2 + i / 2] >> ((i % 2) * 4)) & 0xF;
      out.push_back(static_cast<i16>(decode_nibble(nibble, shift, filter, h)));
    }
  }
  return out;
}

}  // namespace test_support
