/*
 * Checks the sound of SAS voices sample by sample, from the decoding of one VAG block up to whole
 * mixed grains and the virtual time they cost. Most tests encode a known signal, play it through
 * the fixture and compare the mix with the output of test_support::decode_vag, since the coding is
 * lossy and the source itself would not match. Expected positions count from key-on: at pitch 4096
 * the first source sample comes out at position 33. Tests that loop over cases call TearDown() and
 * SetUp() themselves, so that a voice left playing does not reach the next case.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "sas_fixture.h"
#include "support/vag_writer.h"
#include "talvok/audio/audio_state.h"
#include "talvok/audio/sas.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/system/system_state.h"

namespace talvok::test {
namespace {

using kelprun::u8;

// A tone of `samples` samples that uses the whole range and every filter's strengths.
std::vector<i16> tone(u32 samples) {
  std::vector<i16> out;
  for (u32 i = 0; i < samples; ++i) {
    // The two sines add up to at most 18000 in size, so the cast to i16 cannot overflow.
    out.push_back(static_cast<i16>(12000 * std::sin(i * 0.07) + 6000 * std::sin(i * 0.31)));
  }
  return out;
}

std::vector<i16> left_channel(const std::vector<i16>& stereo) {
  std::vector<i16> out;
  for (std::size_t i = 0; i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

// One block: filter and shift byte, flags, then 28 nibbles given low first.
std::vector<u8> vag_block(u8 filter_shift, u8 flags, std::array<u8, 28> nibbles) {
  std::vector<u8> block{filter_shift, flags};
  // Nibbles must be 0 to 15, or a low one would spill into its neighbour. The 14 bytes made here
  // bring the block to 16.
  for (u32 i = 0; i < 28; i += 2) block.push_back(static_cast<u8>(nibbles[i] | nibbles[i + 1] << 4));
  return block;
}

struct FilterCase {
  u8 filter;
  std::array<i16, 4> expected;  // the first four samples of nibbles 1, 1, 1, 0 at shift 0
};

TEST(VagDecoding, HandWorkedBlockPerFilterAndAFilterNibblePastTheTable) {
  // At shift 0 a nibble of 1 is worth 4096. Filter 1 adds 60/64 of the sample before: 4096, then
  // 4096 + 3840 = 7936, then 4096 + 7440 = 11536, and for the final nibble 0 just 10815.
  const std::vector<FilterCase> cases = {
      {0, {4096, 4096, 4096, 0}},
      {1, {4096, 7936, 11536, 10815}},
      {2, {4096, 11456, 21353, 29060}},
      {3, {4096, 10368, 16452, 16282}},
      {4, {4096, 11904, 22948, 32584}},
      {15, {4096, 4096, 4096, 0}},  // no coefficients: decoded unfiltered
  };
  kelprun::Runtime rt{0x2000000};
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.filter));
    std::array<u8, 28> nibbles{};
    nibbles[0] = nibbles[1] = nibbles[2] = 1;
    rt.memory.copy_in(0x08900000, vag_block(static_cast<u8>(c.filter << 4), 0, nibbles));
    VagDecoder decoder;
    decoder.current_address = 0x08900000;
    decoder.block_count = 1 + 1;
    decoder.ended = false;
    decode_vag_block(rt.memory, decoder);
    // One call takes one 16-byte block: the address moves on by 0x10 and the block index names the
    // first block.
    EXPECT_EQ(decoder.current_block, 0);
    EXPECT_EQ(decoder.current_address, 0x08900010u);
    EXPECT_EQ((std::array<i16, 4>{decoder.samples[0], decoder.samples[1], decoder.samples[2],
                                  decoder.samples[3]}),
              c.expected);
  }
}

TEST(VagDecoding, WriterDataDecodesNearItsSource) {
  const std::vector<i16> source = tone(28 * 8);
  const std::vector<i16> decoded = test_support::decode_vag(test_support::encode_vag(source));
  ASSERT_EQ(decoded.size(), source.size());
  // Four bits a sample lose detail, so the round trip is held to a tolerance instead of equality.
  for (std::size_t i = 0; i < source.size(); ++i) EXPECT_NEAR(decoded[i], source[i], 800) << i;
}

TEST_F(SasTest, AtFullEnvelopeAndUnityPitchTheOutputIsTheDecodedSamples) {
  init();
  const std::vector<u8> vag = test_support::encode_vag(tone(28 * 30));
  const std::vector<i16> decoded = test_support::decode_vag(vag);
  play_voice(vag);
  // Declarators are evaluated in order, so `first` is the earlier grain.
  const std::vector<i16> first = mix(), second = mix();
  const std::vector<i16> left = left_channel(first);
  for (u32 i = 0; i <= 32; ++i) ASSERT_EQ(first[2 * i], 0) << "key-on position " << i;
  // Position 33 plays the first sample after one attack step (height 0x1C000000).
  EXPECT_EQ(first[2 * 33], ((((0x1C000000 + 0x4000) >> 15) * decoded[0]) + 0x4000) >> 15);
  // The held height 0x3FFFC000 rounds to a factor of 32768: (0x3FFFC000 + 0x4000) >> 15.
  // Multiplying by it and shifting back by 15 returns the sample unchanged, so exact equality can
  // be asked for.
  for (u32 i = kFullFromPosition; i < grain_; ++i) {
    ASSERT_EQ(left[i], decoded[i - 33]) << i;
    ASSERT_EQ(first[2 * i + 1], decoded[i - 33]) << i;
  }
  // The second grain goes on at source sample 256 - 33 = 223, with no new key-on delay.
  for (u32 i = 0; i < grain_; ++i) ASSERT_EQ(second[2 * i], decoded[grain_ - 33 + i]) << i;
}

TEST_F(SasTest, PitchResamplesTheDecodedRamp) {
  std::vector<i16> ramp;
  for (u32 i = 0; i < 28 * 40; ++i) ramp.push_back(static_cast<i16>(i * 20 - 10000));
  const std::vector<u8> vag = test_support::encode_vag(ramp);
  const std::vector<i16> d = test_support::decode_vag(vag);
  for (const u32 pitch : {2048u, 8192u}) {
    SCOPED_TRACE(pitch);
    TearDown();
    SetUp();
    init();
    play_voice(vag, pitch);
    // The key-on delay grows with the pitch: 17 positions at 2048, 33 at 4096 and 65 at 8192.
    const u32 skip = (pitch >> 7) + 1;
    const std::vector<i16> out = left_channel(mix());
    for (u32 i = std::max(skip, kFullFromPosition); i < grain_; ++i) {
      // The phase has 12 fraction bits. At pitch 2048, position 102 gives 85 * 2048 = 174080,
      // which is sample 42 and a fraction of 2048, or one half.
      const u32 phase = (i - skip) * pitch;
      const i32 s = d[phase >> 12], next = d[(phase >> 12) + 1];
      ASSERT_EQ(out[i], s - (((s - next) * static_cast<i32>(phase & 0xFFF)) >> 12)) << i;
    }
    // Halfway between two source samples at half pitch.
    if (pitch == 2048) {
      EXPECT_EQ(out[102], d[42] - ((d[42] - d[43]) >> 1));
    }
  }
}

struct HeightCase {
  const char* name;
  u32 word1, word2;
  std::array<u32, 2> heights;  // after grains 1 and 2 of 256
};

TEST_F(SasTest, EnvelopeHeightsAtGrainEnds) {
  const std::vector<HeightCase> cases = {
      {"held just below full", kFullWord1, kFullWord2, {0x3FFFC000, 0x3FFFC000}},
      // Sustain falls linearly by 0x70000 a step from step 37 on.
      {"sustain falling", 0x00FF, 0x4A00, {0x39FBC000, 0x32FBC000}},
      {"attack rate 0 never rises", 0x7FFF, kFullWord2, {0, 0}},
  };
  const std::vector<u8> vag = test_support::encode_vag(tone(28 * 30));
  for (const HeightCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    init();
    play_voice(vag);
    // This replaces the envelope that play_voice() set. No grain has been mixed yet, so it applies
    // from the first step.
    call(kSas, kSasSetSimpleADSR, {kCore, 0, c.word1, c.word2});
    // In the falling case grain 1 has 220 falling steps, 37 to 256, which take 0x06040000 off
    // 0x3FFFC000. Grain 2 has 256 and takes off another 0x07000000.
    for (u32 g = 0; g < 2; ++g) {
      mix();
      call(kSas, kSasGetEnvelopeHeight, {kCore, 0});
      EXPECT_EQ(v0(), c.heights[g]) << "grain " << g + 1;
    }
  }
}

// Blocks of filter 0 whose samples all hold (block + 1) x 16, so the output names the block.
std::vector<u8> numbered_blocks(const std::vector<u8>& flags) {
  std::vector<u8> data;
  for (u32 b = 0; b < flags.size(); ++b) {
    std::array<u8, 28> nibbles;
    // Nibbles are signed, so b + 1 must stay at 7 or below for the samples to be positive. At
    // shift 8, block 0 holds 16 and block 3 holds 64.
    nibbles.fill(static_cast<u8>(b + 1));
    const std::vector<u8> block = vag_block(8, flags[b], nibbles);  // shift 8
    data.insert(data.end(), block.begin(), block.end());
  }
  return data;
}

struct LoopCase {
  const char* name;
  std::vector<u8> flags;
  bool loop;
  std::vector<i32> blocks;  // the blocks played in order (-1: silence), 28 samples each
  bool ends;
};

TEST_F(SasTest, LoopsAndEnds) {
  // Flag 3 still plays its block before jumping back, while flag 7 silences its own block. Without
  // looping, flag 3 is passed over and the voice ends where the data does.
  const std::vector<LoopCase> cases = {
      {"loop to block 0 without a start flag", {0, 0, 3, 0}, true, {0, 1, 2, 0, 1, 2, 0}, false},
      {"loop to the block flagged 6", {0, 6, 0, 3}, true, {0, 1, 2, 3, 1, 2, 3}, false},
      {"flag 3 without looping runs on to the end", {0, 0, 3, 0}, false, {0, 1, 2, 3, -1, -1, -1}, true},
      {"flag 7 ends at once", {0, 0, 7, 0}, true, {0, 1, -1, -1, -1, -1, -1}, true},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    init();
    play_voice(numbered_blocks(c.flags), 4096, c.loop);
    const std::vector<i16> out = left_channel(mix());
    for (u32 b = 0; b < c.blocks.size(); ++b) {
      // Seven blocks fit one grain: the last position checked is 33 + 168 + 27 = 228, below 256.
      // The first is 60, well after the attack.
      const u32 position = 33 + 28 * b + 27;  // the block's last sample, at full height
      const i32 expected = c.blocks[b] < 0 ? 0 : (c.blocks[b] + 1) * 16;
      EXPECT_EQ(out[position], expected) << "block " << b;
    }
    call(kSas, kSasGetEndFlag, {kCore});
    EXPECT_EQ((v0() & 1) != 0, c.ends);
  }
}

TEST_F(SasTest, SetVoiceWithTheSameDataDoesNotRestartAPlayingVoice) {
  init();
  const std::vector<u8> vag = test_support::encode_vag(tone(28 * 30));
  const std::vector<i16> decoded = test_support::decode_vag(vag);
  play_voice(vag);
  mix();
  call(kSas, kSasSetVoice, {kCore, 0, kVagAddress, static_cast<u32>(vag.size()), 0});
  const std::vector<i16> second = left_channel(mix());
  // A restarted voice would give the silence of the key-on delay here instead of source sample
  // 223.
  EXPECT_EQ(second[0], decoded[grain_ - 33]);
}

TEST_F(SasTest, WithMixScalesTheInputInPlaceAndTheDrySwitchGatesTheVoices) {
  init();
  write_samples(kOutput, std::vector<i16>(2 * grain_, 1000));
  // A volume of 4096 is unity, so 2048 halves the left input to 500 and 1024 quarters the right to
  // 250.
  call(kSas, kSasCoreWithMix, {kCore, kOutput, 2048, 1024});
  EXPECT_EQ(v0(), 0u);
  const std::vector<i16> scaled = read_samples(kOutput, 2 * grain_);
  EXPECT_EQ(scaled[0], 500);
  EXPECT_EQ(scaled[1], 250);

  play_voice(test_support::encode_vag(tone(28 * 30)));
  // With both switches off the voice adds nothing, so at unity volume the input must come back bit
  // for bit, the extreme values included.
  call(kSas, kSasRevVON, {kCore, 0, 0});
  std::vector<i16> input = tone(2 * grain_);
  input[0] = 32767;
  input[1] = -32768;
  write_samples(kOutput, input);
  call(kSas, kSasCoreWithMix, {kCore, kOutput, 4096, 4096});
  EXPECT_EQ(read_samples(kOutput, 2 * grain_), input);
}

TEST_F(SasTest, ModeOneWritesFourPlanes) {
  init(256, 1);
  const std::vector<u8> vag = test_support::encode_vag(tone(28 * 30));
  const std::vector<i16> decoded = test_support::decode_vag(vag);
  play_voice(vag);
  call(kSas, kSasSetVolume, {kCore, 0, 4096, 2048, 1024, 0});
  // The dry switch is off here, yet the first two planes are still expected to carry the voice.
  call(kSas, kSasRevVON, {kCore, 0, 1});
  call(kSas, kSasCore, {kCore, kOutput});
  const std::vector<i16> planes = read_samples(kOutput, 4 * grain_);
  // The planes follow one another, grain_ samples each, in the order of the four volumes set
  // above.
  for (u32 i = kFullFromPosition; i < grain_; ++i) {
    const i32 v = decoded[i - 33];
    ASSERT_EQ(planes[i], (v * 4096) >> 12) << i;
    ASSERT_EQ(planes[grain_ + i], (v * 2048) >> 12) << i;
    ASSERT_EQ(planes[2 * grain_ + i], (v * 1024) >> 12) << i;
    ASSERT_EQ(planes[3 * grain_ + i], 0) << i;
  }
  call(kSas, kSasCoreWithMix, {kCore, kOutput, 4096, 4096});
  EXPECT_EQ(v0(), kSasErrorModeOne);
}

struct CostCase {
  const char* name;
  bool voice;
  i32 reverb_type;
  bool wet;
  kelprun::i32 pll;
  u64 wait;
};

TEST_F(SasTest, TheGrainWaitsForItsCostAlsoBehindAnEarlierMix) {
  // Against the base of 235, one voice adds 131 and reverb type 0 adds 164. Halving the clock
  // doubles the base to 470.
  const std::vector<CostCase> cases = {
      {"no voices", false, -1, false, 222000000, 235},
      {"one voice at pitch 4096", true, -1, false, 222000000, 366},
      {"reverb type -1 costs nothing", false, -1, true, 222000000, 235},
      {"reverb type 0 with the wet switch", false, 0, true, 222000000, 399},
      {"half the PLL doubles it", false, -1, false, 111000000, 470},
  };
  for (const CostCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    init();
    if (c.voice) play_voice(test_support::encode_vag(tone(28 * 30)));
    call(kSas, kSasRevType, {kCore, static_cast<u32>(c.reverb_type)});
    call(kSas, kSasRevVON, {kCore, 1, c.wet ? 1u : 0u});
    system_state().pll_hz = c.pll;
    const u64 before = virtual_time();
    mix();
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(virtual_time(), before + c.wait);
  }
  // Behind an engine still busy with earlier work, the grain queues.
  const u64 before = virtual_time();
  // The clock is still at 111000000 from the last row, hence 470 below; a new last row would
  // change that sum. The 1000 charged here is not scaled by the clock.
  charge_engine_time(1000);
  mix();
  EXPECT_EQ(virtual_time(), before + 1000 + 470);
}

TEST_F(SasTest, BeforeInitAMixWritesNothingAndCosts110) {
  write_samples(kOutput, {7, 7});
  const u64 before = virtual_time();
  // The fixture's init() is left out on purpose: the core has no grain length yet, so the buffer
  // must keep its contents.
  call(kSas, kSasCore, {kCore, kOutput});
  EXPECT_EQ(virtual_time(), before + 110);
  EXPECT_EQ(read_samples(kOutput, 2), (std::vector<i16>{7, 7}));
}

}  // namespace
}  // namespace talvok::test
