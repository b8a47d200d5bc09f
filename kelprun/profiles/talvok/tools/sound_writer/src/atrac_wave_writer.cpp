/*
 * Builds RIFF files around ready-made ATRAC frames, and packs small ATRAC3 sound units bit by bit
 * into frames of a given size. The halves meet only through the caller, who may put frames from
 * the second into the spec of the first; they are joined as they stand, so their lengths must
 * agree with bytes_per_frame. The file and its data offset both come from `body`, so a chunk added
 * there moves both alike, while each counts the leading forms for itself.
 */
#include "talvok/sound_writer/atrac_wave_writer.h"

#include <algorithm>
#include <string>

namespace talvok::sound_writer {

using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

namespace {

constexpr u8 kAtrac3plusFormat[16] = {0xBF, 0xAA, 0x23, 0xE9, 0x58, 0xCB, 0x71, 0x44,
                                      0xA1, 0x19, 0xFF, 0xFA, 0x01, 0xE4, 0xCE, 0x62};

struct Writer {
  std::vector<u8> bytes;
  void text(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
  void u16v(u32 v) {
    bytes.push_back(static_cast<u8>(v));
    bytes.push_back(static_cast<u8>(v >> 8));
  }
  void u32v(u32 v) {
    u16v(v & 0xFFFF);
    u16v(v >> 16);
  }
  // The size leaves out the pad byte that keeps the next chunk on an even offset: the seven-byte
  // LIST chunk states 7 but takes 8 + 7 + 1 = 16 bytes.
  void chunk(const char* id, const std::vector<u8>& data) {
    text(id);
    u32v(static_cast<u32>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) bytes.push_back(0);
  }
};

std::vector<u8> fmt_chunk(const AtracWaveSpec& s) {
  Writer w;
  w.u16v(s.codec == kWaveAtrac3 ? 0x270 : 0xFFFE);
  w.u16v(s.channels);
  w.u32v(44100);
  // Average bytes per second, from 1024 samples a frame for ATRAC3 and 2048 for ATRAC3plus,
  // rounded down: 280 x 44100 / 2048 gives 6029.
  w.u32v(s.bytes_per_frame * 44100u / (s.codec == kWaveAtrac3 ? 1024 : 2048));
  w.u16v(s.bytes_per_frame);
  w.u16v(0);
  if (s.codec == kWaveAtrac3) {
    w.u16v(14);
    w.u16v(1);
    w.u32v(s.channels * 2048u);
    w.u16v(s.joint_stereo);
    w.u16v(s.joint_stereo);
    w.u16v(1);
    w.u16v(0);
    return w.bytes;
  }
  w.u16v(34);
  w.u16v(0);
  w.u32v(s.channels == 2 ? 3 : 4);
  w.bytes.insert(w.bytes.end(), std::begin(kAtrac3plusFormat), std::end(kAtrac3plusFormat));
  // Frame size in units of 8 bytes, less one, with its two high bits beside the channel count: 280
  // gives 34, so stereo writes 0x08 0x22. Only multiples of 8 from 8 to 8192 can be told apart
  // this way.
  const u32 size_code = s.bytes_per_frame / 8 - 1;
  w.u16v(1);
  w.bytes.push_back(static_cast<u8>(s.channels << 2 | ((size_code >> 8) & 3)));
  w.bytes.push_back(static_cast<u8>(size_code));
  w.bytes.resize(w.bytes.size() + 8, 0);
  return w.bytes;
}

std::vector<u8> fact_chunk(const AtracWaveSpec& s) {
  Writer w;
  w.u32v(s.fact_samples);
  if (s.fact_bytes >= 8) w.u32v(s.fact_first_offset);
  if (s.fact_bytes >= 12) w.u32v(s.fact_third_word);
  return w.bytes;
}

std::vector<u8> smpl_chunk(const WaveLoop& loop) {
  Writer w;
  for (int i = 0; i < 7; ++i) w.u32v(0);
  w.u32v(1);  // loops
  w.u32v(0);
  w.u32v(0);  // cue id
  w.u32v(0);  // type
  w.u32v(loop.start);
  w.u32v(loop.end);
  w.u32v(0);
  w.u32v(0);
  return w.bytes;
}

std::vector<u8> body(const AtracWaveSpec& s, bool with_data) {
  Writer w;
  w.chunk("fmt ", fmt_chunk(s));
  if (s.fact_bytes != 0) w.chunk("fact", fact_chunk(s));
  if (s.loop) w.chunk("smpl", smpl_chunk(*s.loop));
  if (s.odd_chunk) w.chunk("LIST", std::vector<u8>(7, 'x'));
  if (!with_data) return w.bytes;
  std::vector<u8> data;
  for (const auto& frame : s.frames) data.insert(data.end(), frame.begin(), frame.end());
  w.chunk("data", data);
  return w.bytes;
}

}  // namespace

// Each leading form takes 20 bytes, RIFF, size and WAVE take 12, and the data chunk's own header
// 8. The default spec has a 60-byte fmt and a 16-byte fact chunk, so its first frame is at 12 + 76
// + 8 = 96.
u32 atrac_wave_data_offset(const AtracWaveSpec& spec) {
  return static_cast<u32>(spec.leading_forms * 20 + 12 + body(spec, false).size() + 8);
}

std::vector<u8> build_atrac_wave(const AtracWaveSpec& spec) {
  Writer w;
  for (u32 i = 0; i < spec.leading_forms; ++i) {
    w.text("RIFF");
    w.u32v(12);
    w.text("JUNK");
    w.u32v(0);
    w.u32v(0);
  }
  const std::vector<u8> chunks = body(spec, true);
  w.text("RIFF");
  w.u32v(static_cast<u32>(chunks.size() + 4));
  w.text("WAVE");
  w.bytes.insert(w.bytes.end(), chunks.begin(), chunks.end());
  return w.bytes;
}

namespace {

// Bits most significant first, as the decoder reads them.
struct BitWriter {
  std::vector<u8> bytes;
  u32 bit = 0;
  void put(u32 value, u32 count) {
    for (u32 i = count; i-- > 0;) {
      if (bit % 8 == 0) bytes.push_back(0);
      if ((value >> i) & 1) bytes.back() |= static_cast<u8>(0x80 >> (bit % 8));
      ++bit;
    }
  }
};

// One sound unit: its id, one QMF band with no gain points, no tonal components, and the
// subbands up to the coded one (at least two: the decoder reconstructs the bands up to the
// last subband counted) of which only that one is coded, at constant length (six-bit
// coefficients), when there is one.
void sound_unit(BitWriter& w, bool joint_second, const std::optional<Atrac3Subband>& tone) {
  if (joint_second) {
    w.put(3, 2);
  } else {
    w.put(0x28, 6);
  }
  w.put(0, 2);  // one QMF band coded
  w.put(0, 3);  // no gain points in it
  w.put(0, 5);  // no tonal components
  // A tone in subband 3 writes 3 and then the selectors 0, 0, 0, 7; silence writes 1 and the
  // selectors 0, 0, and ends there.
  const u32 coded = tone ? tone->index : 0;
  const u32 last = std::max<u32>(coded, 1);
  w.put(last, 5);  // subbands 0 to last
  w.put(1, 1);     // constant-length coding
  for (u32 s = 0; s <= last; ++s) w.put(tone && s == coded ? 7 : 0, 3);  // six-bit coefficients, or not coded
  if (!tone) return;
  w.put(tone->scale & 0x3F, 6);
  for (kelprun::i32 c : tone->coefficients) w.put(static_cast<u32>(c) & 0x3F, 6);
}

std::optional<Atrac3Subband> seeded_tone(u32 seed) {
  if (seed == 0) return std::nullopt;
  Atrac3Subband tone;
  tone.scale = 38 + seed % 8;
  // Values from 32 up turn negative as six-bit signed numbers: seed 1 starts 21, 28, 35, and 35
  // stands for -29.
  for (u32 i = 0; i < 8; ++i) tone.coefficients[i] = static_cast<kelprun::i32>((seed * (i + 3) * 7) & 0x3F);
  return tone;
}

}  // namespace

// The frame must have room: a unit takes up to 13 bytes (100 bits with subband 7), or 14 as the
// second of a joint pair. Plain stereo needs that in each half; in joint stereo the two units must
// not meet. Bytes between them stay 0.
std::vector<u8> atrac3_tone_frame(u32 bytes, u32 channels, bool joint_stereo, const std::optional<Atrac3Subband>& first,
                                  const std::optional<Atrac3Subband>& second) {
  std::vector<u8> frame(bytes, 0);
  BitWriter one;
  sound_unit(one, false, first);
  std::copy(one.bytes.begin(), one.bytes.end(), frame.begin());
  if (channels < 2) return frame;
  BitWriter two;
  if (joint_stereo) {
    // The weighting and matrix words of joint stereo lead the second unit.
    two.put(0, 1);
    two.put(0, 3);
    for (int i = 0; i < 4; ++i) two.put(0, 2);
    sound_unit(two, true, second);
    for (std::size_t i = 0; i < two.bytes.size(); ++i) frame[bytes - 1 - i] = two.bytes[i];
    return frame;
  }
  sound_unit(two, false, second);
  std::copy(two.bytes.begin(), two.bytes.end(), frame.begin() + bytes / 2);
  return frame;
}

std::vector<u8> atrac3_frame(u32 bytes, u32 channels, bool joint_stereo, u32 tone_seed) {
  return atrac3_tone_frame(bytes, channels, joint_stereo, seeded_tone(tone_seed), seeded_tone(tone_seed + 1));
}

}  // namespace talvok::sound_writer
