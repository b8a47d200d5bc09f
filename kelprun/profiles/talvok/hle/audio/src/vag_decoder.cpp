// VAG ADPCM: 16-byte blocks of 28 four-bit samples with a predictor filter and a shift.
#include <algorithm>
#include <array>

#include "kelprun/guest_memory.h"
#include "talvok/audio/sas.h"

namespace talvok {

namespace {

struct FilterPair {
  i32 c1, c2;  // 1/64 units: sample += (c1 * s1 - c2 * s2) >> 6
};

constexpr std::array<FilterPair, 5> kFilters{{{0, 0}, {60, 0}, {115, 52}, {98, 55}, {122, 60}}};

constexpr u32 kFlagsEnd = 7;
constexpr u32 kFlagsLoopStart = 6;
constexpr u32 kFlagsLoopEnd = 3;

}  // namespace

void decode_vag_block(const kelprun::GuestMemory& memory, VagDecoder& d) {
  if (d.current_block + 1 == d.block_count) {
    d.ended = true;
    return;
  }
  std::array<kelprun::u8, 16> block;
  memory.copy_out(d.current_address, block);
  const u32 flags = block[1];
  if (flags == kFlagsEnd) {
    d.ended = true;
    return;
  }
  if (flags == kFlagsLoopStart) d.loop_start = d.current_block;
  if (flags == kFlagsLoopEnd && d.loop) d.loop_end_reached = true;

  // A filter nibble past the table has no coefficients: such a block decodes unfiltered.
  const u32 filter = block[0] >> 4;
  const FilterPair pair = filter < kFilters.size() ? kFilters[filter] : FilterPair{0, 0};
  const u32 shift = block[0] & 0xF;
  for (u32 i = 0; i < 28; ++i) {
    const u32 nibble = (block[2 + i / 2] >> ((i % 2) * 4)) & 0xF;
    const i32 raw = static_cast<kelprun::i16>(static_cast<kelprun::u16>(nibble << 12)) >> shift;
    const i32 value = std::clamp(raw + ((pair.c1 * d.s1 - pair.c2 * d.s2) >> 6), -32768, 32767);
    d.s2 = d.s1;
    d.s1 = value;
    d.samples[i] = static_cast<i16>(value);
  }
  ++d.current_block;
  d.current_address += 16;
  d.sample_index = 0;
}

void reset_vag_decoder(SasVoice& voice) {
  VagDecoder& d = voice.decoder;
  d.loop = voice.loop;
  d.loop_end_reached = false;
  d.ended = false;
  d.loop_start = -1;
  d.block_count = static_cast<i32>(voice.vag_size / 16);
  d.start_address = voice.vag_address;
  d.current_address = voice.vag_address;
  d.sample_index = 28;
  d.current_block = -1;
  d.s1 = 0;
  d.s2 = 0;
}

}  // namespace talvok
