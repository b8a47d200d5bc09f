/*
 * Checks the decoding layer against libavcodec: the samples from decode_atrac_frame must equal
 * those of a direct decode, and the conversion from float to 16 bits is tested with known values.
 * The tone frames are heard through libavcodec alone, which tests the sound writer rather than the
 * engine. The last tests build wave files and play them through the service's calls with the real
 * decoder in place of the fixture's counting one, then look at the samples kept for the id.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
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
    // One decoder takes the frames of a case in order, because ATRAC overlaps neighbouring frames
    // and a fresh decoder per frame would give other samples.
    std::unique_ptr<Decoder> decoder = create_libav_decoder(c.params);
    ASSERT_TRUE(decoder);
    const std::vector<std::vector<i16>> expected = direct_decode(c.params, c.frames);
    ASSERT_EQ(expected.size(), c.frames.size()) << "libavcodec opened";
    bool sounding = false;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      std::vector<i16> samples;
      // The result n counts samples per channel while the vector holds both channels interleaved,
      // hence 2 * n below. The resize drops what lies beyond the decoded part before the vectors
      // are compared.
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
  // The channel index is ignored, so a second side would read the same six values; decode() has to
  // return exactly their number.
  const float* plane(int) const override { return values_; }
  kelprun::i32 channels() const override { return 1; }

 private:
  // With a scale of 32767 and truncation towards zero, -0.5 is -16383.5 and becomes -16383,
  // 0.99999 becomes 32766 and -1e-6 becomes 0. 2.0 is out of range and is clipped to 32767.
  const float values_[6] = {1.0f, -1.0f, 2.0f, -0.5f, 0.99999f, -1e-6f};
};

// The sound writer's tone frames as libavcodec hears them: a line of the lowest band sounds
// near 21.5 x (line + 0.5) Hz on both sides, louder by a doubling every three scale steps,
// and a frame without a subband is silence.
TEST(AtracToneFrames, ASpectralLineSoundsAtItsFrequencyAndScale) {
  const struct {
    int line;
    u32 scale;
  } cases[] = {{4, 40}, {24, 48}, {36, 48}, {48, 51}, {63, 45}};
  int last_peak = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    talvok::sound_writer::Atrac3Subband tone;
    tone.index = static_cast<u32>(c.line / 8);
    tone.scale = c.scale;
    tone.coefficients[c.line % 8] = 31;
    const std::vector<std::vector<u8>> frames(6, talvok::sound_writer::atrac3_tone_frame(384, 2, false, tone, tone));
    const std::vector<std::vector<i16>> heard = direct_decode({kCodecAtrac3, 2, 384, 0}, frames);
    ASSERT_EQ(heard.size(), frames.size());
    // The fourth frame, past the decoder's delay: crossings of zero on each side.
    const std::vector<i16>& samples = heard[3];
    ASSERT_EQ(samples.size(), 2048u);
    int crossings[2] = {0, 0}, peaks[2] = {0, 0};
    // Sides are interleaved, so the sample before on the same side is two entries back and the
    // loop starts at 2.
    for (std::size_t i = 2; i < samples.size(); ++i) {
      if ((samples[i] >= 0) != (samples[i - 2] >= 0)) ++crossings[i % 2];
      peaks[i % 2] = std::max(peaks[i % 2], std::abs(int{samples[i]}));
    }
    const double hz = 21.533 * (c.line + 0.5);
    for (int side = 0; side < 2; ++side) {
      EXPECT_NEAR(crossings[side] / 2.0 * 44100 / 1024, hz, 0.03 * hz + 22) << side;
    }
    EXPECT_EQ(peaks[0], peaks[1]);
    if (c.scale == 48) last_peak = last_peak == 0 ? peaks[0] : last_peak;
    if (c.line == 48) EXPECT_NEAR(peaks[0], 2 * last_peak, last_peak / 4) << "three steps louder";
  }
  const std::vector<std::vector<u8>> quiet(4, talvok::sound_writer::atrac3_tone_frame(384, 2, false, std::nullopt, std::nullopt));
  for (const std::vector<i16>& samples : direct_decode({kCodecAtrac3, 2, 384, 0}, quiet)) {
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), static_cast<std::ptrdiff_t>(samples.size()));
  }
}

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
    // The base SetUp installs the counting decoder, so the empty factory has to be set after it.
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
  // Error codes are far above 6, so this check also protects the use of id as an index below.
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
  // The wave header says one channel, yet the decoder must be opened with two.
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
  // The first sample is 1024 + 69 = 1093, in frame 1, so setup uses up frame 0. These two calls
  // give frames 1 and 2, and the third meets the spoilt frame 3.
  EXPECT_EQ(decode(id).v0, 0u);
  EXPECT_EQ(decode(id).v0, 0u);
  testing::internal::CaptureStderr();
  const Decoded bad = decode(id);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bad.v0, kAtracErrorFrame);
  // The call returns the general frame error; the internal one is left in the id's own 256-byte
  // record in guest memory.
  EXPECT_EQ(word(kContextMemory + 256 * id + 8), kAtracInternalError);
  EXPECT_NE(log.find("[at3] Atrac3/3+: "), std::string::npos) << log;
}

}  // namespace
}  // namespace talvok::test
