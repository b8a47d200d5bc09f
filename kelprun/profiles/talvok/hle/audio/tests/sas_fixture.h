#pragma once
#include <vector>

#include "audio_fixture.h"

namespace talvok::test {

inline constexpr const char* kSas = "sceSasCore";
inline constexpr u32 kSasInit = 0x42778A9F;
inline constexpr u32 kSasGetEndFlag = 0x68A46B95;
inline constexpr u32 kSasSetPause = 0x787D04D5;
inline constexpr u32 kSasSetVoice = 0x99944089;
inline constexpr u32 kSasSetNoise = 0xB7660A23;
inline constexpr u32 kSasSetVolume = 0x440CA7D8;
inline constexpr u32 kSasSetPitch = 0xAD84D37F;
inline constexpr u32 kSasSetSimpleADSR = 0xCBCD4F79;
inline constexpr u32 kSasSetKeyOn = 0x76F01ACA;
inline constexpr u32 kSasSetKeyOff = 0xA0CF2FA4;
inline constexpr u32 kSasGetEnvelopeHeight = 0x74AE582A;
inline constexpr u32 kSasGetAllEnvelopeHeights = 0x07F58C24;
inline constexpr u32 kSasRevType = 0x33D4AB37;
inline constexpr u32 kSasRevParam = 0x267A6DD2;
inline constexpr u32 kSasRevEVOL = 0xD5A229C9;
inline constexpr u32 kSasRevVON = 0xF983B186;
inline constexpr u32 kSasCore = 0xA3589D81;
inline constexpr u32 kSasCoreWithMix = 0x50A14DFC;

inline constexpr u32 kCore = 0x08A00000;
inline constexpr u32 kVagAddress = 0x08A10000;
inline constexpr u32 kOutput = 0x08A40000;
// Attack in three steps to full height, then a sustain that holds just below it: the
// height gives every sample back exactly once the attack is over.
inline constexpr u32 kFullWord1 = 0x00FF;
inline constexpr u32 kFullWord2 = 0x1FC0;
// The key-on delay and the attack: positions from here on play at full height.
inline constexpr u32 kFullFromPosition = 35;

class SasTest : public AudioTest {
 protected:
  void init(u32 grain = 256, u32 mode = 0);
  // Voice 0 with the VAG bytes at kVagAddress, full envelope, keyed on.
  void play_voice(const std::vector<kelprun::u8>& vag, u32 pitch = 4096, bool loop = false,
                  u32 voice = 0);
  // One __sceSasCore grain into kOutput; the interleaved stereo output.
  std::vector<i16> mix();
  std::vector<i16> read_samples(u32 address, u32 count) const;
  u32 grain_ = 256;
};

}  // namespace talvok::test
