/*
 * Wraps the usual SAS call sequences for the tests: init() records the grain that mix() later uses
 * to size its read, and play_voice() loads the data before it sets up and keys on the voice.
 */
#include "sas_fixture.h"

namespace talvok::test {

void SasTest::init(u32 grain, u32 mode) {
  grain_ = grain;
  call(kSas, kSasInit, {kCore, grain, 32, mode, 44100});
  ASSERT_EQ(v0(), 0u);
}

void SasTest::play_voice(const std::vector<kelprun::u8>& vag, u32 pitch, bool loop, u32 voice) {
  rt.memory.copy_in(kVagAddress, vag);
  call(kSas, kSasSetVoice, {kCore, voice, kVagAddress, static_cast<u32>(vag.size()), loop ? 1u : 0u});
  ASSERT_EQ(v0(), 0u);
  call(kSas, kSasSetPitch, {kCore, voice, pitch});
  call(kSas, kSasSetSimpleADSR, {kCore, voice, kFullWord1, kFullWord2});
  call(kSas, kSasSetKeyOn, {kCore, voice});
  ASSERT_EQ(v0(), 0u);
}

std::vector<i16> SasTest::mix() {
  call(kSas, kSasCore, {kCore, kOutput});
  // Two samples per position fit output mode 0; mode 1 writes four planes, so its test reads
  // kOutput itself.
  return read_samples(kOutput, 2 * grain_);
}

std::vector<i16> SasTest::read_samples(u32 address, u32 count) const {
  std::vector<i16> out(count);
  for (u32 i = 0; i < count; ++i) out[i] = static_cast<i16>(rt.memory.load16(address + 2 * i));
  return out;
}

}  // namespace talvok::test
