// The jukebox end to end: the game's music file opened through the file calls, its SAS grains
// mixed over the game's music with a sound effect, played through a channel into the sink.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "bgm_replace_program.h"
#include "support/atrac_wave_builder.h"
#include "support/booted_disc.h"
#include "support/booted_run.h"
#include "support/iso_builder.h"
#include "support/ogg/ogg_writer.h"
#include "support/temp_dir.h"
#include "support/vag_writer.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/bgm/bgm_jukebox.h"
#include "talvok/bgm/bgm_replacement.h"
#include "talvok/disc_writer/iso_writer.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/file_opened.h"

namespace {

using kelprun::i16;
using kelprun::i64;
using kelprun::u32;
using kelprun::u8;

// Stored in guest memory by run() to override the program's own count of 40. At 256 frames a grain
// this makes 15360 stereo frames.
constexpr u32 kGrains = 60;
constexpr u32 kFrames = kGrains * 256;

// What one run leaves behind, copied out before the global state is reset. Frame k has its left
// sample at frames[2 * k] and its right one at frames[2 * k + 1].
struct Played {
  std::vector<i16> frames;  // everything the sink was given, left and right
  std::string lines;
  kelprun::u64 crossfades = 0;
  kelprun::u64 replaced = 0;
};

// How the jukebox takes part in a run.
enum class Jukebox { kAbsent, kOriginal, kPack, kPackResimulating };

// Runs one guest program several times, changing only the jukebox and the music table, and
// compares what reached the sink. As the rest of the sound is the same each time, subtracting a
// run without music leaves the music alone.
class BgmReplaceTest : public ::testing::Test {
 protected:
  BgmReplaceTest() {
    // The guest only opens and closes this file and never plays it, so a header with a single
    // frame behind it is enough, although the header announces 441000 samples.
    test_support::AtracWaveSpec header;
    header.codec = test_support::kWaveAtrac3;
    header.bytes_per_frame = 0x180;
    header.fact_samples = 441000;
    header.loop = test_support::WaveLoop{0, 440999};
    header.frames.push_back(test_support::atrac3_frame(0x180, 2, false, 1));
    const std::vector<u8> sgb = test_support::build_atrac_wave(header);
    talvok::disc_writer::IsoWriter iso;
    iso.add_file("PSP_GAME/USRDIR/data/snd/bgm/STG_01.sgb", std::string(sgb.begin(), sgb.end()));
    image_ = test_support::write_image(dir_.path() / "disc.iso", iso.build());
    std::vector<i16> tone;
    // 28 samples go into each 16 byte VAG block, so 40 blocks match the 16 * 40 bytes the guest
    // hands to its voice.
    for (u32 i = 0; i < 28 * 40; ++i) tone.push_back(static_cast<i16>(9000 * std::sin(i * 0.05)));
    vag_ = test_support::encode_vag(tone);
    add_track("STG_01.ogg", 440);
  }

  void add_track(const std::string& name, double hz) {
    test_support::OggSpec spec;
    // Three times the length of a run, so that no track reaches its end while it is being
    // compared.
    spec.frames = 3 * kFrames;
    spec.tone_hz = hz;
    const std::vector<u8> bytes = test_support::write_ogg(spec);
    // The decoded samples are kept under the file name as the reference the tests compare the
    // sink's output with.
    decoded_[name] = test_support::decode_ogg_stereo(bytes);
    dir_.write_file("packs/P/" + name, std::string(bytes.begin(), bytes.end()));
  }

  Played run(Jukebox jukebox, bool music) {
    Played out;
    // Four bytes per frame: two 16-bit samples. Without music the table stays zero, and the guest
    // mixes its sound effect over silence.
    std::vector<u8> table(4 * kFrames, 0);
    for (u32 i = 0; music && i < kFrames; ++i) {
      // The cosine starts at its peak, 3000, so the very first music frame differs from silence
      // and music_start() can find it. Each sample is stored low byte first, as the guest reads
      // it, with the same value on both sides.
      const i16 v = static_cast<i16>(3000 * std::cos(i * 0.01));
      for (u32 side = 0; side < 2; ++side) {
        table[4 * i + 2 * side] = static_cast<u8>(v);
        table[4 * i + 2 * side + 1] = static_cast<u8>(static_cast<kelprun::u16>(v) >> 8);
      }
    }
    // The jukebox is configured through the process environment, so the variables are set before
    // the packs are started and removed at the end, or they would leak into the next run.
    setenv("TALVOK_BGM_DIR", (dir_.path() / "packs").c_str(), 1);
    setenv("TALVOK_BGM_PACK", jukebox == Jukebox::kOriginal ? "ORIGINAL" : "P", 1);
    talvok::reset_bgm_jukebox();
    talvok::set_bgm_seed(7);
    ::testing::internal::CaptureStdout();
    const test_support::RecompiledRun r = test_support::run_booted(
        bgm_replace_program(),
        [&](kelprun::Runtime& runtime) {
          test_support::install_disc(runtime, image_);
          talvok::install_audio(runtime);
          if (jukebox != Jukebox::kAbsent) talvok::start_bgm_packs();
          // The hook answers true for the whole run, so no grain may be replaced even though a
          // pack is selected.
          if (jukebox == Jukebox::kPackResimulating) talvok::audio_hooks().resimulating = [] { return true; };
          talvok::audio_hooks().sound_sink = [&out](const i16* samples, u32 frames) {
            out.frames.insert(out.frames.end(), samples, samples + 2 * frames);
          };
          // The three addresses are those of kVag, kGrainCount and kMusic in bgm_replace.c and
          // must change together with them. A count other than zero is also what makes the guest
          // read the table instead of generating its own music.
          runtime.memory.copy_in(0x09000000, vag_);
          runtime.memory.store32(0x090FFFF0, kGrains);
          runtime.memory.copy_in(0x09100000, table);
        },
        20000000,
        [&](kelprun::Runtime&) {
          // The counters have to be read here, since the jukebox is reset further down.
          out.crossfades = talvok::bgm_jukebox().crossfades;
          out.replaced = talvok::bgm_jukebox().replaced_count;
        });
    out.lines = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.stop_reason, test_support::kAllThreadsEnded);
    EXPECT_EQ(r.result.at(0), 1u);  // the music file opened
    talvok::reset_audio_hooks();
    talvok::set_file_opened_listener({});
    talvok::reset_bgm_jukebox();
    // The hooks are cleared only after the run, not before it, because a test may install
    // final_round_reached ahead of calling run().
    talvok::bgm_hooks() = talvok::BgmHooks{};
    talvok::close_disc_image();
    unsetenv("TALVOK_BGM_DIR");
    unsetenv("TALVOK_BGM_PACK");
    return out;
  }

  // Where the game's music starts in what the sink played.
  std::size_t music_start(const Played& with, const Played& without) const {
    // Both runs are equal up to the first music sample, so the first difference marks the start.
    // Halving the sample index gives the frame: a difference at sample 1025 is frame 512. The
    // second stream must be at least as long as the first.
    for (std::size_t i = 0; i < with.frames.size(); ++i) {
      if (with.frames[i] != without.frames[i]) return i / 2;
    }
    ADD_FAILURE() << "the music never sounded";
    return 0;
  }

  test_support::TempDir dir_;
  std::filesystem::path image_;
  std::vector<u8> vag_;
  std::map<std::string, std::vector<i16>> decoded_;
};

TEST_F(BgmReplaceTest, OriginalAndResimulationLeaveTheGamesSoundBitForBit) {
  const Played plain = run(Jukebox::kAbsent, true);
  // Up to two grains, 512 frames, may still be unplayed at the end, which leaves at least 14848
  // frames to compare.
  ASSERT_GE(plain.frames.size(), 2u * (kFrames - 512));
  const Played original = run(Jukebox::kOriginal, true);
  EXPECT_EQ(original.frames, plain.frames);
  EXPECT_EQ(original.replaced, 0u);
  const Played resimulated = run(Jukebox::kPackResimulating, true);
  EXPECT_EQ(resimulated.frames, plain.frames);
  EXPECT_EQ(resimulated.replaced, 0u);
}

TEST_F(BgmReplaceTest, PackMusicStandsInForTheGamesMusicAndFadesIn) {
  const Played effects = run(Jukebox::kAbsent, false);
  const Played game = run(Jukebox::kAbsent, true);
  const Played pack = run(Jukebox::kPack, true);
  EXPECT_NE(pack.lines.find("[bgm] STG_01 -> STG_01.ogg (P)\n"), std::string::npos) << pack.lines;
  EXPECT_EQ(pack.replaced, kGrains);
  ASSERT_EQ(pack.frames.size(), effects.frames.size());
  const std::size_t start = music_start(game, effects);
  const std::vector<i16>& track = decoded_.at("STG_01.ogg");
  // The run ends while the last grain is still queued on the channel.
  const std::size_t heard = pack.frames.size() / 2 - start;
  ASSERT_GE(heard, kFrames - 512u);
  float gain = 0;
  for (u32 k = 0; k < heard; ++k) {
    // The gain rises before it is used, so frame 0 is already heard at one step and not at zero.
    // Left and right of a frame share the same gain.
    gain = std::min(1.0f, gain + talvok::kBgmGainStep);
    const std::size_t at = 2 * (start + k);
    for (u32 side = 0; side < 2; ++side) {
      // The difference from the run without music is the track alone, and the tolerance of 1
      // leaves room for rounding to 16 bits.
      ASSERT_NEAR(pack.frames[at + side] - effects.frames[at + side], track[2 * k + side] * gain, 1.0)
          << k << " " << side;
    }
  }
}

TEST_F(BgmReplaceTest, MatchPointCrossfadesToTheFinalRoundVariant) {
  // Written before run(), which is where the packs are started.
  add_track("STG_01_FINAL.ogg", 660);
  const Played effects = run(Jukebox::kAbsent, false);
  const Played game = run(Jukebox::kAbsent, true);
  u32 grains = 0;
  // The counter counts questions, not grains. Question 1 comes from the choice of track, so grain
  // n asks question n + 1, and the first true answer, question 21, falls to the 20th grain.
  talvok::bgm_hooks().final_round_reached = [&grains] { return ++grains > 20; };
  const Played pack = run(Jukebox::kPack, true);
  EXPECT_NE(pack.lines.find("[bgm] STG_01 -> STG_01.ogg (P), STG_01_FINAL.ogg at match point\n"), std::string::npos)
      << pack.lines;
  EXPECT_NE(pack.lines.find("[bgm] match point: crossfade to STG_01_FINAL.ogg ("), std::string::npos) << pack.lines;
  // The hook goes on answering true for the remaining grains, yet the crossfade may start only
  // once.
  EXPECT_EQ(pack.crossfades, 1u);
  // The choice asks first, then each grain: the 20th grain starts the crossfade.
  const std::size_t start = music_start(game, effects) + 19 * 256;
  const std::vector<i16>& base = decoded_.at("STG_01.ogg");
  const std::vector<i16>& variant = decoded_.at("STG_01_FINAL.ogg");
  for (const u32 k : {0u, 1u, 500u, 5000u, 10000u}) {
    // An equal-power fade: the squares of the two weights add up to 1. At k = 10000 the angle is
    // about 0.274, which gives the old track 0.963 and the new one 0.271. The fade spans 57330
    // frames, more than the whole run, so its end is not reached here.
    const double a = (k + 0.5) / 57330 * std::numbers::pi / 2;
    // The old track carries on from frame 19 * 256 + k while the variant starts at its own frame
    // 0. No fade-in gain appears, as the opening fade must be over by then.
    const double expected = base[2 * (19 * 256 + k)] * std::cos(a) + variant[2 * k] * std::sin(a);
    EXPECT_NEAR(pack.frames[2 * (start + k)] - effects.frames[2 * (start + k)], expected, 1.5) << k;
  }
}

}  // namespace
