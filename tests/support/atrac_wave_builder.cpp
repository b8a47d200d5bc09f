#include "support/atrac_wave_builder.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace test_support {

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

std::vector<std::vector<u8>> indexed_frames(u32 count, u32 bytes) {
  std::vector<std::vector<u8>> frames;
  for (u32 i = 0; i < count; ++i) {
    std::vector<u8> frame(bytes, 0);
    std::memcpy(frame.data(), &i, std::min<u32>(4, bytes));
    frames.push_back(std::move(frame));
  }
  return frames;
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

// One sound unit: its id, one QMF band with no gain points, no tonal components, and two
// subbands (the decoder reconstructs the bands up to the last coded subband's) of which the
// first carries a tone at constant length (six-bit coefficients) when there is one.
void sound_unit(BitWriter& w, bool joint_second, u32 tone_seed) {
  if (joint_second) {
    w.put(3, 2);
  } else {
    w.put(0x28, 6);
  }
  w.put(0, 2);  // one QMF band coded
  w.put(0, 3);  // no gain points in it
  w.put(0, 5);  // no tonal components
  w.put(1, 5);  // two subbands
  w.put(1, 1);  // constant-length coding
  w.put(tone_seed == 0 ? 0 : 7, 3);  // six-bit coefficients, or not coded
  w.put(0, 3);                       // the second subband is not coded
  if (tone_seed == 0) return;
  w.put(38 + tone_seed % 8, 6);  // scale factor
  for (u32 i = 0; i < 8; ++i) w.put((tone_seed * (i + 3) * 7) & 0x3F, 6);
}

}  // namespace

std::vector<u8> atrac3_frame(u32 bytes, u32 channels, bool joint_stereo, u32 tone_seed) {
  std::vector<u8> frame(bytes, 0);
  BitWriter first;
  sound_unit(first, false, tone_seed);
  std::copy(first.bytes.begin(), first.bytes.end(), frame.begin());
  if (channels < 2) return frame;
  BitWriter second;
  if (joint_stereo) {
    // The weighting and matrix words of joint stereo lead the second unit.
    second.put(0, 1);
    second.put(0, 3);
    for (int i = 0; i < 4; ++i) second.put(0, 2);
    sound_unit(second, true, tone_seed + 1);
    for (std::size_t i = 0; i < second.bytes.size(); ++i) frame[bytes - 1 - i] = second.bytes[i];
    return frame;
  }
  sound_unit(second, false, tone_seed + 1);
  std::copy(second.bytes.begin(), second.bytes.end(), frame.begin() + bytes / 2);
  return frame;
}

}  // namespace test_support
