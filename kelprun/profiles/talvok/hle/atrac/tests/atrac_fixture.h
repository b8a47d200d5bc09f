#pragma once
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "kelprun/runtime.h"
#include "support/atrac_wave_builder.h"
#include "talvok/atrac/atrac_context.h"
#include "talvok/atrac/decoder.h"

namespace talvok::test {

using kelprun::i16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// The bytes of one frame of the tests' streams.
inline constexpr u32 kBpf = 280;

inline constexpr const char* kAtrac = "sceAtrac3plus";
inline constexpr u32 kGetAtracID = 0x780F88D1;
inline constexpr u32 kReleaseAtracID = 0x61EB33F5;
inline constexpr u32 kSetData = 0x0E2A73AB;
inline constexpr u32 kSetDataAndGetID = 0x7A20E7AF;
inline constexpr u32 kReinit = 0x132F1ECA;
inline constexpr u32 kSetLoopNum = 0x868120B5;
inline constexpr u32 kGetLoopStatus = 0xFAA4F89B;
inline constexpr u32 kGetNextSample = 0x36FAABFB;
inline constexpr u32 kGetRemainFrame = 0x9AE849A7;
inline constexpr u32 kGetSecondBufferInfo = 0x83E85EA0;
inline constexpr u32 kSetSecondBuffer = 0x83BF7AFD;
inline constexpr u32 kGetSoundSample = 0xA2BBA8BE;
inline constexpr u32 kGetStreamDataInfo = 0x5D268707;
inline constexpr u32 kAddStreamData = 0x7DB31251;
inline constexpr u32 kGetBufferInfoForResetting = 0x2DD3E298;
inline constexpr u32 kResetPlayPosition = 0x644E5607;
inline constexpr u32 kDecodeData = 0x6A8C3CD5;

inline constexpr u32 kContextMemory = 0x08A00000;
inline constexpr u32 kFile = 0x08B00000;
inline constexpr u32 kSecond = 0x08C00000;
inline constexpr u32 kOutput = 0x08D00000;
inline constexpr u32 kOuts = 0x08D10000;  // four out words: samples, finish, remain, spare

// Samples from a frame's index (its first four bytes): every left sample is the index, every
// right sample its negation; an index of 0xFFFFFFFF is refused.
class IndexDecoder : public Decoder {
 public:
  explicit IndexDecoder(const DecoderParams& params) : params_(params) {}
  int decode(std::span<const u8> frame) override;
  const float* plane(int channel) const override { return planes_[channel].data(); }
  kelprun::i32 channels() const override { return params_.channels; }

 private:
  DecoderParams params_;
  std::array<std::array<float, kAtracSampleValues>, 2> planes_{};
};

// What one DecodeData call gave.
struct Decoded {
  u32 v0 = 0;
  u32 samples = 0, finish = 0;
  kelprun::i32 remain = 0;
  kelprun::i32 frame = -1;  // the index the test decoder put in the output's first sample
};

// A booted kernel with the audio and ATRAC calls installed, the context memory given and the
// test decoder in place of libavcodec's.
class AtracTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void call(u32 nid, std::initializer_list<u32> args);
  u32 v0() const { return rt.context.gpr(kelprun::AllegrexContext::kV0); }
  u32 word(u32 address) const { return rt.memory.load32(address); }
  // Puts the file at kFile and gives `loaded` of its bytes (all when 0) to SetDataAndGetID.
  u32 set_data_and_get_id(const std::vector<u8>& file, u32 loaded = 0);
  Decoded decode(u32 id, u32 output = kOutput);
  AtracContextInfo info(u32 id) const;
  // A game's streaming loop: refills through GetStreamDataInfo/AddStreamData (and the second
  // buffer when the state needs it) and decodes until the end or `limit` calls.
  std::vector<Decoded> stream(u32 id, const std::vector<u8>& file, u32 limit);

  kelprun::Runtime rt{0x2000000};
};

}  // namespace talvok::test
