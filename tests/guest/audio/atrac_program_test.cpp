// The ATRAC guest program on the booted kernel, with a decoder that names its frames: what
// each decode returned and when, and what the audio channel played.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "atrac_play_program.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "support/atrac_wave_builder.h"
#include "support/booted_run.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_state.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/utility/utility.h"

namespace {

using kelprun::u32;
using kelprun::u8;

// Samples from a frame's index in its first four bytes (left the index, right its negation).
class IndexDecoder : public talvok::Decoder {
 public:
  int decode(std::span<const u8> frame) override {
    // Copied rather than cast, since the frame's bytes need not be aligned for a u32.
    u32 index;
    std::memcpy(&index, frame.data(), 4);
    for (int i = 0; i < 2048; ++i) {
      // The half step guards against float error: scaled by 32767 and cut to an integer, index 3
      // gives 3.5 and then 3, never 2.
      planes_[0][i] = (static_cast<float>(index) + 0.5f) / 32767.0f;
      planes_[1][i] = -planes_[0][i];
    }
    return 2048;
  }
  const float* plane(int channel) const override { return planes_[channel]; }
  kelprun::i32 channels() const override { return 2; }

 private:
  float planes_[2][2048] = {};
};

test_support::AtracWaveSpec file_spec(u32 frames) {
  test_support::AtracWaveSpec spec;
  spec.bytes_per_frame = 280;
  // For 12 frames this is 20112 samples, which is one decode of 1680 and nine of 2048. For 30
  // frames it is 56976, or 28 decodes.
  spec.fact_samples = 2048 * (frames - 2) - 368;
  spec.fact_first_offset = 2048;
  spec.frames = test_support::indexed_frames(frames, 280);
  return spec;
}

struct DecodeLog {
  // One record as log_decode in the guest writes it: six words in this order, so a change on
  // either side needs the same change on the other. The left sample in `first` was widened from 16
  // bits unsigned.
  u32 result, samples, finish, remain, first, time;
};

TEST(AtracProgram, WholeAndStreamedFilesPlayToTheEnd) {
  const std::vector<u8> whole = test_support::build_atrac_wave(file_spec(12));
  const std::vector<u8> streamed = test_support::build_atrac_wave(file_spec(30));
  std::vector<kelprun::i16> played;
  const test_support::RecompiledRun run = test_support::run_booted(atrac_play_program(), [&](kelprun::Runtime& rt) {
    talvok::install_utility(rt);
    talvok::install_audio(rt);
    talvok::start_atrac_service(rt);
    talvok::set_decoder_factory([](const talvok::DecoderParams&) { return std::make_unique<IndexDecoder>(); });
    talvok::UtilityHooks hooks;
    hooks.atrac_set_context_memory = [&rt](u32 address) { talvok::atrac_set_context_memory(rt, address); };
    talvok::set_utility_hooks(hooks);
    talvok::audio_hooks().sound_sink = [&](const kelprun::i16* samples, u32 frames) {
      played.insert(played.end(), samples, samples + 2 * frames);
    };
    kelprun::register_hle(rt, "AtracTestHost", 1, [&](kelprun::Runtime& r, kelprun::AllegrexContext& ctx) {
      const std::vector<u8>& file = ctx.a0() == 0 ? whole : streamed;
      const u32 offset = ctx.a2();
      // Cuts the read at the end of the file and gives 0 from there on: in a file of 5000 bytes,
      // 4096 bytes asked for at offset 4096 become 904. The guest passes this count on as the size
      // it received.
      const u32 bytes = offset < file.size() ? std::min<u32>(ctx.a3(), static_cast<u32>(file.size()) - offset) : 0;
      r.memory.copy_in(ctx.a1(), std::span<const u8>(file.data() + offset, bytes));
      ctx.v0() = bytes;
    });
  });
  // The factory and hooks outlive the run, and the sink holds a reference to the local `played`.
  // They are reset before the first ASSERT, which could otherwise return early and leave them set
  // for the next test.
  talvok::set_decoder_factory({});
  talvok::reset_audio_hooks();
  talvok::reset_utility();
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded);

  std::vector<u32> words(run.result.size() / 4);
  std::memcpy(words.data(), run.result.data(), words.size() * 4);
  std::size_t at = 0;
  EXPECT_EQ(words[at++], 0u) << "module 0x300";
  EXPECT_EQ(words[at++], 0u) << "module 0x302";
  EXPECT_EQ(words[at++], 0u) << "the whole file's id";
  // Moves the shared position `at` past one play's records and its tag, so the calls must follow
  // the order in which the guest wrote its results.
  const auto read_decodes = [&](u32 end_tag) {
    std::vector<DecodeLog> logs;
    // A record starts with its result, 0 on success, while a tag carries A or B in its top four
    // bits. The length test keeps a log that lacks its tag from being read past the end.
    while (at + 6 <= words.size() && (words[at] & 0xF0000000u) != end_tag) {
      logs.push_back({words[at], words[at + 1], words[at + 2], words[at + 3], words[at + 4], words[at + 5]});
      at += 6;
    }
    ++at;  // the tag with the count
    return logs;
  };
  const std::vector<DecodeLog> first = read_decodes(0xA0000000u);
  ASSERT_EQ(first.size(), 10u);
  for (u32 k = 0; k < first.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(first[k].result, 0u);
    EXPECT_EQ(first[k].first, k + 1) << "frame 0 was discarded at set-up";
    EXPECT_EQ(first[k].samples, k == 0 ? 1680u : 2048u);
    EXPECT_EQ(first[k].finish, k == 9 ? 1u : 0u);
    EXPECT_EQ(static_cast<kelprun::i32>(first[k].remain), -1);
    // Each decode holds the thread 2257 µs; the channel's blocking output paces the rest.
    if (k > 0) {
      // The times are the low 32 bits of the clock; the unsigned difference stays right even if
      // they wrap between two decodes.
      EXPECT_GE(first[k].time - first[k - 1].time, 2257u);
    }
  }
  EXPECT_EQ(words[at++], 0u) << "release";
  EXPECT_EQ(words[at++], 0u) << "the streamed file's set-up";
  const std::vector<DecodeLog> second = read_decodes(0xB0000000u);
  ASSERT_EQ(second.size(), 28u);
  for (u32 k = 0; k < second.size(); ++k) {
    EXPECT_EQ(second[k].result, 0u) << k;
    EXPECT_EQ(second[k].first, k + 1) << k;
  }
  EXPECT_EQ(second.back().finish, 1u);
  // The channel played the frames in order: its samples hold the frame indices.
  std::vector<kelprun::i16> seen;
  // Steps over the left samples only and reduces each run of equal values to one entry, so the
  // 2048 samples of a frame count once. Zeros are silence or the cleared tail of a short frame.
  // The whole file's last index, 10, differs from the streamed file's first, 1, so the two files
  // don't merge.
  for (std::size_t i = 0; i < played.size(); i += 2) {
    if (played[i] != 0 && (seen.empty() || seen.back() != played[i])) seen.push_back(played[i]);
  }
  // 10 frames of the whole file, then 28 of the streamed one.
  ASSERT_GE(seen.size(), 38u);
  for (u32 k = 0; k < 10; ++k) EXPECT_EQ(seen[k], static_cast<kelprun::i16>(k + 1));
  for (u32 k = 0; k < 28; ++k) EXPECT_EQ(seen[10 + k], static_cast<kelprun::i16>(k + 1));
}

}  // namespace
