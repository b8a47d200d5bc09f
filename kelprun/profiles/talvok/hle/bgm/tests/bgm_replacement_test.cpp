/*
 * Checks the sample deltas that swap the game's music for a pack's. Each mix() hands the jukebox a
 * buffer of constant game music and gets back the deltas; adding the game's level to a delta gives
 * what would be heard, which is compared with the pack file's own decode. Fades and stream
 * positions carry over from one mix to the next, so the number and size of the mixes before a
 * check decide the expected values.
 */
#include "talvok/bgm/bgm_replacement.h"

#include <cmath>
#include <numbers>
#include <set>

#include "jukebox_fixture.h"
#include "talvok/audio/audio_hooks.h"

namespace talvok {
namespace {

using kelprun::i16;
using kelprun::i32;
using kelprun::i64;
using kelprun::u32;
using testing::JukeboxTest;

// Only a label for the entry here: the samples come from the fixture's own input, not from memory
// at this address.
constexpr u32 kBuffer = 0x09100000;

// What the game's mix and the delta give together: the pack sample at the game's volume,
// scaled by the pack factor and the gain.
double heard(i16 pack, i32 volume, double factor, double gain) { return pack * volume / 4096.0 * factor / 10000 * gain; }

TEST_F(JukeboxTest, OriginalReplacesNothing) {
  add_track("P/STG_01.ogg");
  start();
  request("STG_01");
  mix(kBuffer, 256, 1000);
  EXPECT_TRUE(bgm_jukebox().replaced_buffers.empty());
  // Null tells the caller that this range has no replacement.
  EXPECT_EQ(replaced_music_samples(kBuffer, 1024), nullptr);
}

TEST_F(JukeboxTest, PackMusicFadesInAtThePacksVolume) {
  add_track("P/STG_01.ogg");
  add_file("P/pack.ini", "[pack]\nvolume=80\n");
  start("P");
  set_bgm_volume(125);
  request("STG_01");
  const auto& pack = decoded("P/STG_01.ogg");
  // Both volumes are percentages, so 80 * 125 = 10000, which heard() divides back to 1: the pack
  // sounds at its own level.
  const double factor = 80.0 * 125.0;
  i64 frame = 0;
  float gain = 0;  // steps of 1/4410 in float, as the fade takes them
  // 24 grains of 256 are 6144 frames, past the 4410 of the fade, so both the ramp and the full
  // gain are compared.
  for (int grain = 0; grain < 24; ++grain) {
    const std::vector<i32> deltas = mix(kBuffer, 256, 3000);
    for (u32 i = 0; i < 256; ++i, ++frame) {
      // The step is added before the sample is scaled, so the first frame already has gain 1/4410.
      // Adding in float repeats the rounding that builds up in the fade; frame / 4410 would drift
      // from it.
      gain = std::min(1.0f, gain + kBgmGainStep);
      ASSERT_NEAR(deltas[2 * i] + 3000, heard(pack[2 * frame], 4096, factor, gain), 1.0) << frame;
      ASSERT_NEAR(deltas[2 * i + 1] + 3000, heard(pack[2 * frame + 1], 4096, factor, gain), 1.0) << frame;
    }
  }
  EXPECT_FLOAT_EQ(bgm_jukebox().gain, 1.0f);
  // At another game volume the pack follows it: the delta removes the game's music at that
  // volume and adds the pack's.
  const std::vector<i32> deltas = mix(kBuffer, 16, 3000, 2048);
  // Half volume: 3000 * 2048 / 4096 = 1500 is the game's part that the delta removes. The pack
  // goes on at frame 6144, where the loop left off.
  EXPECT_NEAR(deltas[0] + 1500, heard(pack[2 * frame], 2048, factor, 1.0), 2.0);
}

TEST_F(JukeboxTest, SilentGameMusicFadesThePackOutAndHoldsItsPlace) {
  add_track("P/STG_01.ogg", 60000);
  start("P");
  request("STG_01");
  const auto& pack = decoded("P/STG_01.ogg");
  std::vector<i32> heard_frames;  // left side, what sounds
  // Frames really given out: those decoded from the file less those still waiting in the buffer.
  // With 2048 decoded and buffered and 245 read, that is 2048 - 1803 = 245.
  auto handed_out = [] {
    const TrackStream& s = *bgm_jukebox().current_stream;
    return s.position - (s.buffered - s.read);
  };
  // A grain of 245 frames divides the fade evenly: 18 grains are 4410 frames.
  auto play = [&](u32 grains, i16 level) {
    for (u32 g = 0; g < grains; ++g) {
      const auto deltas = mix(kBuffer, 245, level);
      for (u32 i = 0; i < 245; ++i) heard_frames.push_back(deltas[2 * i] + level);
    }
  };
  play(20, 2000);                // 4900 frames: faded in
  play(45, 0);                   // 11025 silent frames: plays on
  // 45 * 245 = 11025 frames, a quarter of a second at 44100 Hz. Short silence in the game's music
  // must not stop the pack.
  EXPECT_EQ(bgm_jukebox().silence_run, 11025u);
  play(20, 0);                   // fades out within 4410 and holds
  EXPECT_FLOAT_EQ(bgm_jukebox().gain, 0.0f);
  const i64 held = handed_out();
  play(40, 0);
  EXPECT_EQ(handed_out(), held);
  // 105 silent grains have gone in, 25725 frames, but the run stops counting at 22050.
  EXPECT_EQ(bgm_jukebox().silence_run, 22050u);
  // The last 9800 frames are the 40 held grains; they must be exactly 0, since the fade ended
  // before them.
  for (std::size_t i = heard_frames.size() - 9800; i < heard_frames.size(); ++i) EXPECT_EQ(heard_frames[i], 0);
  // While it played on silent input, the pack frames went on in order.
  for (std::size_t i = 4900; i < 4900 + 44 * 245; ++i) {
    // Volumes of 100 at full gain leave the pack's samples unscaled, so they are compared
    // directly. The range covers 44 of the 45 grains that kept playing.
    ASSERT_NEAR(heard_frames[i], pack[2 * i] * 1.0, 1.0) << i;
  }
  // The game's music returns: fade in from the held place.
  play(1, 2000);
  // Nothing was skipped or repeated: the first grain after the hold takes the very next 245
  // frames.
  EXPECT_EQ(handed_out(), held + 245);
  // The gain climbs again from 0 instead of jumping to 1: 245 / 4410 is about 0.056.
  EXPECT_NEAR(bgm_jukebox().gain, 245.0f / 4410, 1e-4);
}

TEST_F(JukeboxTest, ShuffleNeverRepeatsAndOriginalModeKeepsTheGames) {
  for (const char* name : {"a", "b", "c"}) add_track(std::string("P/") + name + ".ogg", 3000);
  start("P");
  // Mode 1 shuffles the pack's tracks over the battle requests.
  set_bgm_battle_mode(1);
  std::string last;
  std::set<std::string> seen;
  ::testing::internal::CaptureStdout();
  for (int i = 0; i < 30; ++i) {
    request("STG_0" + std::to_string(i % 9));
    const std::string file = bgm_jukebox().playing_file;
    // Holds for each pair of neighbouring picks, even with only three files to choose from.
    EXPECT_NE(file, last) << i;
    last = file;
    seen.insert(file);
  }
  ::testing::internal::GetCapturedStdout();
  // The fixture's fixed seed makes the 30 picks the same on each run, so this check does not
  // depend on luck.
  EXPECT_EQ(seen.size(), 3u);
  set_bgm_battle_mode(2);
  EXPECT_TRUE(bgm_jukebox().repick_pending);
  // Changing the mode only marks a new pick; the next music input carries it out, and only then is
  // the stream dropped.
  mix(kBuffer, 64, 100);
  EXPECT_EQ(bgm_jukebox().current_stream, nullptr);
  request("STG_05");
  EXPECT_EQ(bgm_jukebox().current_stream, nullptr);
  EXPECT_EQ(bgm_now_playing(), "STG_05");
}

TEST_F(JukeboxTest, MenuPlaylistPlaysOnButAJingleIsTheGames) {
  for (const char* name : {"a", "b"}) add_track(std::string("P/") + name + ".ogg", 3000);
  start("P");
  ::testing::internal::CaptureStdout();
  request("MENU_TITLE");
  // The object's address serves as identity: the same pointer after the next menu request means
  // the music was not restarted.
  const TrackStream* stream = bgm_jukebox().current_stream.get();
  ASSERT_NE(stream, nullptr);
  request("MENU_LOBBY");
  EXPECT_EQ(bgm_jukebox().current_stream.get(), stream);
  // Not looping marks a jingle, which drops the pack's stream and leaves the sound to the game.
  request("MENU_WIN", false);
  EXPECT_EQ(bgm_jukebox().current_stream, nullptr);
  ::testing::internal::GetCapturedStdout();
}

TEST_F(JukeboxTest, NineBuffersKeepTheEightNewest) {
  add_track("P/STG_01.ogg");
  start("P");
  request("STG_01");
  for (u32 k = 0; k < 9; ++k) mix(kBuffer + k * 0x1000, 64, 100);
  const auto& list = bgm_jukebox().replaced_buffers;
  ASSERT_EQ(list.size(), 8u);
  // The ninth entry pushed out the oldest, so the list now begins with the second address.
  EXPECT_EQ(list.front().address, kBuffer + 0x1000);
  EXPECT_EQ(replaced_music_samples(kBuffer, 4), nullptr);
  // Lookups inside an entry: from the frame of the address, whole frames only, within it.
  const u32 b = kBuffer + 0x2000;
  // A stereo frame takes 4 bytes in the game's buffer, so 8 bytes in is frame 2, whose left delta
  // has index 4. The entry is list[1] because the first address is gone.
  EXPECT_EQ(replaced_music_samples(b + 8, 16), list[1].deltas.data() + 4);
  // An address in the middle of a frame matches nothing.
  EXPECT_EQ(replaced_music_samples(b + 2, 4), nullptr);
  // 64 frames fill 256 bytes; offset 252 is the last one, frame 63, at delta index 126. Asking for
  // 8 bytes from there runs past the end and gives null.
  EXPECT_EQ(replaced_music_samples(b + 252, 4), list[1].deltas.data() + 126);
  EXPECT_EQ(replaced_music_samples(b + 252, 8), nullptr);
  // This address plus 8 wraps in 32 bits and must not match an entry low in memory.
  EXPECT_EQ(replaced_music_samples(0xFFFFFFFC, 8), nullptr);
}

TEST_F(JukeboxTest, FinalRoundCrossfadesEqualPowerAndBack) {
  add_track("P/STG_02.ogg", 80000, 440);
  add_track("P/STG_02_FINAL.ogg", 80000, 660);
  start("P");
  bool final_round = false, battle = false;
  // The hooks hold references to the two locals, so the test changes the battle by setting a flag
  // between mixes.
  bgm_hooks().final_round_reached = [&] { return final_round; };
  bgm_hooks().battle_in_progress = [&] { return battle; };
  ::testing::internal::CaptureStdout();
  request("STG_02");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[bgm] STG_02 -> STG_02.ogg (P), STG_02_FINAL.ogg at match point\n");
  for (int g = 0; g < 20; ++g) mix(kBuffer, 256, 1000);  // 5120 frames, gain 1
  const i64 base_at = 5120;
  final_round = true;
  ::testing::internal::CaptureStdout();
  std::vector<i32> out;
  // 240 * 256 = 61440 frames cover the whole 57330-frame fade (1.3 s at 44100 Hz) and some of the
  // variant alone.
  for (int g = 0; g < 240; ++g) {
    const auto deltas = mix(kBuffer, 256, 1000, 4096);
    for (u32 i = 0; i < 256; ++i) out.push_back(deltas[2 * i] + 1000);
  }
  const std::string line = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(line.starts_with("[bgm] match point: crossfade to STG_02_FINAL.ogg (")) << line;
  EXPECT_EQ(bgm_jukebox().crossfades, 1u);
  EXPECT_TRUE(bgm_jukebox().escalated);
  EXPECT_EQ(bgm_jukebox().outgoing_stream, nullptr);
  EXPECT_EQ(bgm_now_playing(), "STG_02_FINAL [FINAL]");
  const auto& base = decoded("P/STG_02.ogg");
  const auto& variant = decoded("P/STG_02_FINAL.ogg");
  // The first frame, an early one, the middle, the last of the fade, the first after it and one
  // well past it.
  for (const i64 k : {i64{0}, i64{1000}, i64{28665}, i64{57329}, i64{57330}, i64{60000}}) {
    // The angle is taken at the middle of each frame and runs from 0 to a quarter turn. At 28665
    // it is about pi / 4, so both tracks have a gain near 0.707; the squares of the two gains
    // always add up to 1, which keeps the power even.
    const double a = (std::min<i64>(k, 57330) + 0.5) / 57330 * std::numbers::pi / 2;
    const double old = k < 57330 ? base[2 * (base_at + k)] : 0.0;
    const double expected = k < 57330 ? old * std::cos(a) + variant[2 * k] * std::sin(a) : variant[2 * k];
    EXPECT_NEAR(out[static_cast<std::size_t>(k)], expected, 1.5) << k;
  }
  // Between battles the variant plays on; a new battle with the round counts at 0 goes back.
  final_round = false;
  mix(kBuffer, 256, 1000);
  EXPECT_TRUE(bgm_jukebox().escalated);
  battle = true;
  ::testing::internal::CaptureStdout();
  mix(kBuffer, 256, 1000);
  EXPECT_TRUE(::testing::internal::GetCapturedStdout().starts_with(
      "[bgm] round counts back at 0: crossfade to STG_02.ogg ("));
  EXPECT_FALSE(bgm_jukebox().escalated);
  // The switch off while the variant plays.
  final_round = true;
  ::testing::internal::CaptureStdout();
  // This input starts the third crossfade, back to the variant, while the previous one is still
  // running.
  mix(kBuffer, 256, 1000);
  set_bgm_final_round(false);
  mix(kBuffer, 256, 1000);
  const std::string lines = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(lines.find("[bgm] escalation off: crossfade to STG_02.ogg ("), std::string::npos) << lines;
  // To the variant, back for the new battle, to the variant again, and back when the switch goes
  // off.
  EXPECT_EQ(bgm_jukebox().crossfades, 4u);
}

TEST_F(JukeboxTest, ARequestAtMatchPointStartsTheVariant) {
  add_track("P/STG_03_R1.ogg", 3000);
  add_track("P/STG_03_FINAL.ogg", 3000);
  setenv("TALVOK_DUMP_BGM", "1", 1);
  start("P");
  bgm_hooks().final_round_reached = [] { return true; };
  ::testing::internal::CaptureStdout();
  // The lower-case ID is logged in upper case and finds files named in upper case.
  request("stg_03");
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("[bgm] STG_03: final-round variant STG_03_FINAL.ogg (at match point already: it starts)\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[bgm] STG_03: pack \"P\" plays STG_03_FINAL.ogg \"STG_03_FINAL\" (0.07 s, 44100 Hz, loop 0.00 s - 0.07 s)\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[bgm] track STG_03 at 0.00 s: mode word 0 (menu/other), stage word 0, 1000 bytes, 10.00 s at "
                     "44100 Hz, 2 ch, loops 0.00 s - 10.00 s\n"),
            std::string::npos)
      << log;
  // The variant is the first thing to play, so there is no track to fade from and the count stays
  // 0.
  EXPECT_EQ(bgm_jukebox().crossfades, 0u);
  EXPECT_TRUE(bgm_jukebox().escalated);
}

TEST_F(JukeboxTest, ResimulationChangesNothing) {
  add_track("P/STG_01.ogg");
  start("P");
  request("STG_01");
  mix(kBuffer, 256, 1000);
  const std::vector<i32> before = bgm_jukebox().replaced_buffers.at(0).deltas;
  const i64 read = bgm_jukebox().current_stream->read;
  // While the game resimulates, a repeated input for the same buffer must leave the stored deltas,
  // the stream position and the count alone, or the music would run ahead.
  audio_hooks().resimulating = [] { return true; };
  mix(kBuffer, 256, 0);
  EXPECT_EQ(bgm_jukebox().replaced_buffers.at(0).deltas, before);
  EXPECT_EQ(bgm_jukebox().current_stream->read, read);
  EXPECT_EQ(bgm_jukebox().replaced_count, 1u);
}

TEST_F(JukeboxTest, LoudPacksGiveDeltasBeyondSixteenBits) {
  add_track("P/STG_01.ogg");
  add_file("P/pack.ini", "[pack]\nvolume=200\n");
  start("P");
  // 200% times 150% is three times the pack's level. Removing game music at -32768 alone takes a
  // delta of +32768, so deltas have to be wider than the samples.
  set_bgm_volume(150);
  request("STG_01");
  i32 largest = 0;
  for (int g = 0; g < 40; ++g) {
    for (const i32 d : mix(kBuffer, 256, -32768)) largest = std::max(largest, d);
  }
  EXPECT_GT(largest, 32767);
}

}  // namespace
}  // namespace talvok
