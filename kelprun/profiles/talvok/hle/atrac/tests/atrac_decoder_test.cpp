#include <gtest/gtest.h>

#include <vector>

#include "atrac_fixture.h"
#include "direct_decode.h"
#include "real_frames.h"
#include "support/atrac_wave_builder.h"
#include "talvok/atrac/atrac_engine.h"
#include "talvok/atrac/atrac_state.h"
#include "talvok/atrac/decoder.h"

namespace talvok::test {
namespace {

struct LayerCase {
  const char* name;
  DecoderParams params;
};

TEST(AtracDecoderLayer, SamplesEqualLibavcodecCalledDirectly) {
  std::vector<std::vector<u8>> atrac3;
  for (u32 i = 0; i < 12; ++i) atrac3.push_back(test_support::atrac3_frame(384, 2, false, i + 1));
  const std::vector<std::vector<u8>> plus = atrac3plus_frames(12, 376, 2, 7);
  ASSERT_GE(plus.size(), 8u);
  const struct {
    DecoderParams params;
    const std::vector<std::vector<u8>>& frames;
  } cases[] = {{{kCodecAtrac3, 2, 384, 0}, atrac3}, {{kCodecAtrac3plus, 2, 376, 0}, plus}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.codec);
    std::unique_ptr<Decoder> decoder = create_libav_decoder(c.params);
    ASSERT_TRUE(decoder);
    const std::vector<std::vector<i16>> expected = direct_decode(c.params, c.frames);
    ASSERT_EQ(expected.size(), c.frames.size()) << "libavcodec opened";
    bool sounding = false;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      std::vector<i16> samples;
      const int n = decode_atrac_frame(*decoder, c.frames[f], 2, samples);
      ASSERT_EQ(static_cast<std::size_t>(2 * n), expected[f].size()) << f;
      samples.resize(static_cast<std::size_t>(2 * n));
      EXPECT_EQ(samples, expected[f]) << f;
      for (const i16 s : samples) sounding |= s != 0;
    }
    EXPECT_TRUE(sounding);
  }
}

// A decoder that gives fixed values, for the conversion to 16 bits.
class FixedDecoder : public Decoder {
 public:
  int decode(std::span<const u8>) override { return 6; }
  const float* plane(int) const override { return values_; }
  kelprun::i32 channels() const override { return 1; }

 private:
  const float values_[6] = {1.0f, -1.0f, 2.0f, -0.5f, 0.99999f, -1e-6f};
};

TEST(AtracDecoderLayer, OneAndMinusOneBecomeFullScaleWithoutMinus32768) {
  FixedDecoder decoder;
  std::vector<i16> samples;
  ASSERT_EQ(decode_atrac_frame(decoder, std::vector<u8>(8), 1, samples), 6);
  EXPECT_EQ(std::vector<i16>(samples.begin(), samples.begin() + 6),
            (std::vector<i16>{32767, -32767, 32767, -16383, 32766, 0}));
  ASSERT_EQ(decode_atrac_frame(decoder, std::vector<u8>(8), 2, samples), 6);
  EXPECT_EQ(samples[2], -32767) << "a one-channel decoder gives both sides the same";
  EXPECT_EQ(samples[3], -32767);
}

class AtracRealDecoderTest : public AtracTest {
 protected:
  void SetUp() override {
    AtracTest::SetUp();
    set_decoder_factory({});  // libavcodec's
  }
};

TEST_F(AtracRealDecoderTest, MonoAtrac3plusForTwoChannelsGivesEqualSides) {
  test_support::AtracWaveSpec spec;
  spec.channels = 1;
  spec.bytes_per_frame = 280;
  spec.fact_samples = 2048 * 8;
  spec.fact_first_offset = 2048;
  spec.frames = atrac3plus_frames(10, 280, 1, 3);
  ASSERT_EQ(spec.frames.size(), 10u);
  const u32 id = set_data_and_get_id(test_support::build_atrac_wave(spec));
  ASSERT_LT(id, 6u) << std::hex << id;
  bool sounding = false;
  for (int f = 0; f < 6; ++f) {
    ASSERT_EQ(decode(id).v0, 0u);
    const std::vector<i16>& s = atrac_state().ids[id].samples;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      ASSERT_EQ(s[i], s[i + 1]) << i;
      sounding |= s[i] != 0;
    }
  }
  EXPECT_TRUE(sounding);
}

TEST_F(AtracRealDecoderTest, JointStereoRowOf192BytesDecodesWithTwoChannels) {
  test_support::AtracWaveSpec spec;
  spec.codec = test_support::kWaveAtrac3;
  spec.channels = 1;  // the row of the table wins
  spec.bytes_per_frame = 192;
  spec.joint_stereo = 1;
  spec.fact_samples = 1024 * 10;
  spec.fact_first_offset = 1024;
  for (u32 i = 0; i < 12; ++i) spec.frames.push_back(test_support::atrac3_frame(192, 2, true, i + 1));
  const u32 id = set_data_and_get_id(test_support::build_atrac_wave(spec));
  ASSERT_LT(id, 6u) << std::hex << id;
  EXPECT_EQ(atrac_state().ids[id].decoder.params.channels, 2);
  bool sides_differ = false;
  for (int f = 0; f < 6; ++f) {
    ASSERT_EQ(decode(id).v0, 0u);
    const std::vector<i16>& s = atrac_state().ids[id].samples;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) sides_differ |= s[i] != s[i + 1];
  }
  EXPECT_TRUE(sides_differ);
}

TEST_F(AtracRealDecoderTest, AFrameLibavcodecRejectsGivesTheFrameErrorAnd523) {
  test_support::AtracWaveSpec spec;
  spec.codec = test_support::kWaveAtrac3;
  spec.bytes_per_frame = 384;
  spec.fact_samples = 1024 * 8;
  spec.fact_first_offset = 1024;
  for (u32 i = 0; i < 10; ++i) spec.frames.push_back(test_support::atrac3_frame(384, 2, false, i + 1));
  spec.frames[3].assign(384, 0xFF);  // no sound unit id
  const u32 id = set_data_and_get_id(test_support::build_atrac_wave(spec));
  EXPECT_EQ(decode(id).v0, 0u);
  EXPECT_EQ(decode(id).v0, 0u);
  testing::internal::CaptureStderr();
  const Decoded bad = decode(id);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bad.v0, kAtracErrorFrame);
  EXPECT_EQ(word(kContextMemory + 256 * id + 8), kAtracInternalError);
  EXPECT_NE(log.find("[at3] Atrac3/3+: "), std::string::npos) << log;
}

}  // namespace
}  // namespace talvok::test
