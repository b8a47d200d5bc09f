/*
 * Checks that ATRAC decoding can be rolled back and replayed. Each test decodes to some point,
 * saves the host's side with atrac_snapshot and the guest's side as a copy of RAM, records a Pass,
 * restores both sides and records a second Pass to compare. The info records must match for both
 * codecs, the samples only for ATRAC3. The real decoders run here, so the frames must be ones
 * libavcodec accepts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "atrac_fixture.h"
#include "real_frames.h"
#include "support/atrac_wave_builder.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_state.h"

namespace talvok::test {
namespace {

// What the game sees of a stretch of decoding: each call's output samples and info record.
struct Pass {
  std::vector<std::vector<u8>> outputs;
  std::vector<std::vector<u8>> records;
  bool operator==(const Pass&) const = default;
};

const std::vector<std::vector<u8>>& plus_frames() {
  static const std::vector<std::vector<u8>> frames = atrac3plus_frames(30, 376, 2, 11);
  return frames;
}

// Both files hold 30 frames but declare 27 frames' worth of samples; the longest run is 17 + 6 =
// 23 calls, short of the end at a frame a call.
test_support::AtracWaveSpec real_file(u32 codec) {
  test_support::AtracWaveSpec spec;
  spec.codec = codec;
  if (codec == test_support::kWaveAtrac3) {
    spec.bytes_per_frame = 384;
    spec.fact_samples = 1024 * 27;
    spec.fact_first_offset = 1024;
    for (u32 i = 0; i < 30; ++i) spec.frames.push_back(test_support::atrac3_frame(384, 2, false, i % 13 + 1));
  } else {
    spec.bytes_per_frame = 376;
    spec.fact_samples = 2048 * 27;
    spec.fact_first_offset = 2048;
    spec.frames = plus_frames();
  }
  return spec;
}

class AtracRollbackTest : public AtracTest {
 protected:
  void SetUp() override {
    AtracTest::SetUp();
    // Must follow the base SetUp, which puts the test decoder in: the empty factory takes it out
    // again.
    set_decoder_factory({});
  }
  Pass decode_on(u32 id, u32 calls) {
    Pass pass;
    for (u32 n = 0; n < calls; ++n) {
      const Decoded d = decode(id);
      EXPECT_EQ(d.v0, 0u);
      // Two channels of two bytes: 2048 samples give 8192 bytes. Copied out after each call
      // because the next one writes to the same address.
      std::vector<u8> out(d.samples * 4);
      rt.memory.copy_out(kOutput, out);
      pass.outputs.push_back(out);
      std::vector<u8> record(256);
      rt.memory.copy_out(kContextMemory + 256 * id, record);
      pass.records.push_back(record);
    }
    return pass;
  }
  std::vector<u8> save_ram() const { return {rt.memory.ram_base(), rt.memory.ram_base() + rt.memory.ram_size()}; }
  void restore_ram(const std::vector<u8>& ram) { std::memcpy(rt.memory.ram_base(), ram.data(), ram.size()); }
};

TEST_F(AtracRollbackTest, RestoredIdsDecodeBitForBitAsTheFirstTime) {
  ASSERT_EQ(plus_frames().size(), 30u) << "frames kept from the seed";
  for (const u32 codec : {test_support::kWaveAtrac3, test_support::kWaveAtrac3plus}) {
    for (const u32 save_at : {0u, 1u, 17u}) {
      SCOPED_TRACE(testing::Message() << std::hex << codec << std::dec << " saved after " << save_at);
      // gtest sets the fixture up once per test, so each combination renews it by hand.
      TearDown();
      SetUp();
      const u32 id = set_data_and_get_id(test_support::build_atrac_wave(real_file(codec)));
      ASSERT_LT(id, 6u);
      decode_on(id, save_at);
      EXPECT_EQ(atrac_snapshot(0, true), codec == test_support::kWaveAtrac3plus ? 1u : 0u);
      const std::vector<u8> ram = save_ram();
      // Read before both passes, so a decoder counted during the replay would show.
      const u64 created = atrac_state().counters.decoders_created;
      const Pass first = decode_on(id, 6);
      atrac_snapshot(0, false);
      restore_ram(ram);
      const Pass again = decode_on(id, 6);
      EXPECT_EQ(again.records, first.records);
      // ATRAC3 decoders are made again bit for bit; ATRAC3plus ones go on from where they are.
      if (codec == test_support::kWaveAtrac3) {
        EXPECT_EQ(again.outputs, first.outputs);
      }
      EXPECT_EQ(atrac_state().counters.decoders_created, created) << "a re-creation is no new decoder";
      // Two silent passes would compare equal and prove nothing.
      bool sounding = false;
      for (const auto& out : first.outputs) {
        for (const u8 b : out) sounding |= b != 0;
      }
      EXPECT_TRUE(sounding);
    }
  }
}

TEST_F(AtracRollbackTest, RestoringIntoAnIdSetUpAfterTheSave) {
  for (const u32 codec : {test_support::kWaveAtrac3, test_support::kWaveAtrac3plus}) {
    SCOPED_TRACE(codec);
    TearDown();
    SetUp();
    const std::vector<u8> file = test_support::build_atrac_wave(real_file(codec));
    const u32 id = set_data_and_get_id(file);
    decode_on(id, 5);
    atrac_snapshot(4, true);
    const std::vector<u8> ram = save_ram();
    const Pass first = decode_on(id, 4);
    call(kReleaseAtracID, {id});
    // The same id is needed, as a record lies 256 * id bytes into the context memory. The two
    // calls that follow move the new setup away from the saved position before the restore.
    ASSERT_EQ(set_data_and_get_id(file), id);
    decode_on(id, 2);
    atrac_snapshot(4, false);
    restore_ram(ram);
    const Pass again = decode_on(id, 4);
    EXPECT_EQ(again.records, first.records);
    if (codec == test_support::kWaveAtrac3) {
      EXPECT_EQ(again.outputs, first.outputs);
    }
  }
}

}  // namespace
}  // namespace talvok::test
