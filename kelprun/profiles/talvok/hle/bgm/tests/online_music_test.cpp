/*
 * Plays the online screens' music and the track preview into recording sinks, then compares the
 * samples and the printed lines with values worked out here. The fixture's sink factory keeps a
 * recording of each device it makes, so the buffers can still be read after the player has let go
 * of its sink. A typical test fills a pack or a disc image, starts the music, stops it and reads
 * the recording through played(). Expected sound is the decoded track put through faded() for
 * screens, and through a plain volume scale for previews.
 */
#include "talvok/bgm/online_music.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "jukebox_fixture.h"
#include "support/atrac_wave_builder.h"
#include "support/iso_builder.h"
#include "talvok/disc_writer/iso_writer.h"
#include "talvok/io/disc_state.h"
#include "talvok/platform/recording_audio_sink.h"

namespace talvok {
namespace {

using kelprun::i16;
using kelprun::i64;
using kelprun::u8;

// Hands the player a sink whose recording outlives the player's device.
class SharedSink : public AudioSink {
 public:
  explicit SharedSink(std::shared_ptr<RecordingAudioSink> to) : to_(std::move(to)) {}
  kelprun::u32 buffers_held() const override { return to_->buffers_held(); }
  bool write_buffer(std::span<const u8, kBufferBytes> bytes) override { return to_->write_buffer(bytes); }
  void pause() override { to_->pause(); }
  void resume() override { to_->resume(); }
  void reset() override { to_->reset(); }

 private:
  std::shared_ptr<RecordingAudioSink> to_;
};

class OnlineMusicTest : public testing::JukeboxTest {
 protected:
  OnlineMusicTest() {
    // Cleared so that a value left in the environment cannot mute these tests: "0" makes the
    // player open no sink.
    unsetenv("TALVOK_AUDIO");
    set_bgm_sink_factory([this]() -> std::unique_ptr<AudioSink> {
      std::lock_guard guard(sinks_lock_);
      sinks_.push_back(std::make_shared<RecordingAudioSink>());
      return std::make_unique<SharedSink>(sinks_.back());
    });
  }
  ~OnlineMusicTest() override {
    // Both players stop before the factory is replaced, because it captures this fixture and
    // appends to sinks_, which is destroyed right after this body.
    online_screen_music(nullptr, "");
    preview_bgm_track("", -1);
    set_bgm_sink_factory({});
    unsetenv("TALVOK_AUDIO");
    close_disc_image();
  }
  // What a sink was given, as stereo frames.
  std::vector<i16> played(std::size_t sink) const {
    // Takes no lock, so the tests call it once the player has been stopped. Samples come out
    // interleaved, left then right: four buffers of 4096 frames give 32768 values.
    std::vector<i16> out;
    for (const auto& buffer : sinks_.at(sink)->written()) {
      const std::size_t at = out.size();
      out.resize(at + buffer.size() / 2);
      std::memcpy(out.data() + at, buffer.data(), buffer.size());
    }
    return out;
  }
  // Opens and closes the screen (the player writes its first four buffers and stops); the lines.
  std::string open_and_close(kelprun::Runtime* runtime, const std::string& name) {
    ::testing::internal::CaptureStdout();
    online_screen_music(runtime, name);
    online_screen_music(nullptr, "");
    return ::testing::internal::GetCapturedStdout();
  }
  void mount(const talvok::disc_writer::IsoWriter& iso) {
    close_disc_image();
    runtime_.set_disc_image_path(test_support::write_image(dir_.path() / "disc.iso", iso.build()));
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(open_disc_image(runtime_));
  }

  std::mutex sinks_lock_;
  std::vector<std::shared_ptr<RecordingAudioSink>> sinks_;
};

// The online players' fade: the sample times volume x f / 100, f growing by 1/22050 a frame.
std::vector<i16> faded(const std::vector<i16>& frames, int volume) {
  std::vector<i16> out(frames.size());
  // The first frame is silent, and full volume is reached after about 22050 frames. The 16384
  // frames that the tests compare end near f = 0.74, still inside the fade.
  float f = 0;
  for (std::size_t i = 0; i < frames.size() / 2; ++i) {
    for (int side = 0; side < 2; ++side) {
      // The results are compared exactly, so the float arithmetic and its order have to match the
      // player's. Volume 60 at f = 0.5 is a gain of 0.3, and the cast below cuts toward zero.
      const float v = frames[2 * i + side] * (volume * f / 100.0f);
      out[2 * i + side] = static_cast<i16>(std::clamp(static_cast<i64>(v), i64{-32768}, i64{32767}));
    }
    f = std::min(1.0f, f + 1.0f / 22050);
  }
  return out;
}

std::string file_text(const std::vector<u8>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST_F(OnlineMusicTest, RankingTakesTheFirstCandidateThePackMaps) {
  // Longer than the 16384 frames compared below, so neither the track's end nor a loop enters the
  // comparison.
  add_track("P/MENU_TITLE.ogg", 40000);
  add_track("P/STG_01.ogg", 3000);
  add_file("P/pack.ini", "[pack]\nvolume=50\n");
  start("P");
  // Multiplies with the pack's own volume: 120 * 50 / 100 gives the 60 passed to faded() below.
  set_bgm_volume(120);
  EXPECT_EQ(open_and_close(nullptr, "RANKING"),
            "[bgm] online screens: \"MENU_TITLE.ogg\" from pack \"P\" (RANKING)\n");
  ASSERT_EQ(sinks_.size(), 1u);
  const std::vector<i16> out = played(0);
  ASSERT_EQ(out.size(), 2u * 16384);
  const auto& track = decoded("P/MENU_TITLE.ogg");
  EXPECT_EQ(out, faded(std::vector<i16>(track.begin(), track.begin() + 2 * 16384), 60));
  EXPECT_EQ(sinks_[0]->resets(), 1u);
}

TEST_F(OnlineMusicTest, LobbyPrefersTheOnlineTrack) {
  // MENU_LOBBY is added first and also sorts first by name, so neither order can explain
  // MENU_ONLINE being chosen.
  add_track("P/MENU_LOBBY.ogg", 3000);
  add_track("P/MENU_ONLINE.ogg", 3000);
  start("P");
  EXPECT_EQ(open_and_close(nullptr, "LOBBY"), "[bgm] online screens: \"MENU_ONLINE.ogg\" from pack \"P\" (LOBBY)\n");
}

TEST_F(OnlineMusicTest, TheSameScreenKeepsItsThreadAndAudioOffPlaysNothing) {
  add_track("P/MENU_LOBBY.ogg", 3000);
  start("P");
  ::testing::internal::CaptureStdout();
  online_screen_music(nullptr, "LOBBY");
  // Asking for the screen that is already playing must not start again; a restart would show as a
  // second sink.
  online_screen_music(nullptr, "LOBBY");
  online_screen_music(nullptr, "");
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(sinks_.size(), 1u);
  setenv("TALVOK_AUDIO", "0", 1);
  start("P");
  EXPECT_EQ(open_and_close(nullptr, "LOBBY"), "");
  // Still the one sink from the first half: with audio off no device is opened and no line is
  // printed.
  EXPECT_EQ(sinks_.size(), 1u);
}

TEST_F(OnlineMusicTest, TheGamesOwnLobbyMusicFromTheDisc) {
  start();
  test_support::AtracWaveSpec spec;
  spec.codec = test_support::kWaveAtrac3;
  spec.bytes_per_frame = 0x180;
  spec.fact_samples = 4096;
  spec.fact_first_offset = 100;  // the samples to skip
  // The file names the last frame of the loop, while SgbMusic holds the frame after it, so 1499 is
  // read back as 1500.
  spec.loop = test_support::WaveLoop{500, 1499};
  // Four ATRAC3 frames of 1024 samples each make the 4096 stated in fact_samples.
  for (kelprun::u32 i = 0; i < 4; ++i) spec.frames.push_back(test_support::atrac3_frame(0x180, 2, false, i + 1));
  const std::vector<u8> file = test_support::build_atrac_wave(spec);
  SgbMusic music;
  std::string error;
  ASSERT_TRUE(decode_sgb(file, music, error)) << error;
  EXPECT_EQ(music.start_frame, 169);
  EXPECT_EQ(music.loop_start, 500);
  EXPECT_EQ(music.loop_end, 1500);

  talvok::disc_writer::IsoWriter iso;
  iso.add_file("PSP_GAME/USRDIR/data/snd/bgm/MENU_LOBBY.sgb", file_text(file));
  mount(iso);
  EXPECT_EQ(open_and_close(&runtime_, "LOBBY"), "[bgm] online screens: the game's own MENU_LOBBY (0 s, loop 500-1500)\n");
  std::vector<i16> expected;
  // Playback begins at start_frame, but the loop points count from the start of the decoded
  // samples, so they are not shifted by 169. Frames 169 to 1499 play once (1331 frames), then 500
  // to 1499 repeats: 15 full passes and 53 frames more fill the 16384.
  for (i64 p = 169; expected.size() < 2 * 16384; ++p) {
    if (p >= 1500) p = 500;
    expected.push_back(music.samples[static_cast<std::size_t>(2 * p)]);
    expected.push_back(music.samples[static_cast<std::size_t>(2 * p + 1)]);
  }
  EXPECT_EQ(played(0), faded(expected, 100));
}

TEST_F(OnlineMusicTest, EachFailureHasItsLine) {
  start();
  // With neither a pack nor a runtime to reach a disc through, the player stays silent and prints
  // nothing.
  EXPECT_EQ(open_and_close(nullptr, "RANKING"), "");
  talvok::disc_writer::IsoWriter iso;
  // The length is given because the literal holds zero bytes, at which a plain C string would end.
  // The fmt chunk states 18 bytes: format 1 and two channels here, then the 14 zeros added below.
  // A data chunk follows, so the refusal comes from the format and not from a lacking chunk.
  std::string pcm("RIFF\0\0\0\0WAVEfmt \x12\0\0\0\x01\0\x02\0", 24);
  pcm += std::string(14, '\0') + std::string("data\x04\0\0\0\0\0\0\0", 12);
  iso.add_file("PSP_GAME/USRDIR/data/snd/bgm/MENU_LOBBY.sgb", pcm);
  mount(iso);
  const std::string missing = open_and_close(&runtime_, "RANKING");
  EXPECT_TRUE(missing.starts_with("[bgm] online screens: no MENU_RANKING.sgb on the disc")) << missing;
  EXPECT_EQ(open_and_close(&runtime_, "LOBBY"),
            "[bgm] online screens: MENU_LOBBY.sgb could not be decoded (not ATRAC3 (format 1))\n");
  // The music is found and decoded before a device is asked for, so these failures open none.
  EXPECT_TRUE(sinks_.empty());
  set_bgm_sink_factory([] { return std::unique_ptr<AudioSink>(); });
  add_track("P/MENU_TITLE.ogg", 3000);
  // The pack was written after start(), so it has to be scanned before it can be selected.
  rescan_bgm_packs();
  set_bgm_pack("P");
  EXPECT_EQ(open_and_close(nullptr, "LOBBY"), "[bgm] could not open a sound device for the online screens' music\n");
}

TEST_F(OnlineMusicTest, DecodeSgbRefusals) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const std::string riff("RIFF\0\0\0\0WAVE", 12);
  // Chunk sizes are tested against the bytes present: 0xFFFFFFFF runs past the end and counts as
  // no chunk. In "no_data" the fmt chunk is complete, 4 + 16 = 20 bytes (0x14), so only the data
  // chunk is lacking.
  for (const Case& c : {Case{"short", "RIFF", "not a RIFF WAVE"},
                        Case{"not_wave", std::string("RIFF\0\0\0\0AVI ", 12), "not a RIFF WAVE"},
                        Case{"no_chunk", riff, "no fmt or data chunk"},
                        Case{"first_chunk_past_end", riff + std::string("fmt \xFF\xFF\xFF\xFF", 8), "no fmt or data chunk"},
                        Case{"no_data", riff + std::string("fmt \x14\0\0\0\x70\x02\x02\0", 12) + std::string(16, '\x10'),
                             "no fmt or data chunk"}}) {
    SgbMusic music;
    std::string error;
    EXPECT_FALSE(decode_sgb(std::span(reinterpret_cast<const u8*>(c.bytes.data()), c.bytes.size()), music, error))
        << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST_F(OnlineMusicTest, PreviewPlaysAtTheJukeboxVolumeUntilStopped) {
  add_track("P/a.ogg", 40000);
  add_file("P/pack.ini", "[pack]\nvolume=50\n");
  start("P");
  set_bgm_volume(80);
  // The pack "P" is found as "p", so case does not matter. It holds one track, so index 5 starts
  // nothing.
  preview_bgm_track("p", 5);
  EXPECT_EQ(bgm_preview_index(), -1);
  EXPECT_TRUE(sinks_.empty());
  preview_bgm_track("p", 0);
  EXPECT_EQ(bgm_preview_index(), 0);
  preview_bgm_track("p", -1);
  EXPECT_EQ(bgm_preview_index(), -1);
  ASSERT_EQ(sinks_.size(), 1u);
  const std::vector<i16> out = played(0);
  // Only a lower bound, four buffers, unlike the exact size expected of the online screens.
  ASSERT_GE(out.size(), 2u * 16384);
  const auto& track = decoded("P/a.ogg");
  // There is no fade, and the pack's volume of 50 is left out: the jukebox's 80 alone scales the
  // samples, in integers cut toward zero.
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], track[i] * 80 / 100) << i;
}

TEST_F(OnlineMusicTest, APreviewThatEndsByItselfSaysSo) {
  add_track("P/a.ogg", 3000);
  // The loop starts past the 3000 frames of the track, so there is nothing to jump back to and the
  // preview runs out.
  add_file("P/pack.ini", "[loops]\na.ogg = 3500 - 5000\n");
  start("P");
  set_bgm_sink_factory([this]() -> std::unique_ptr<AudioSink> {
    std::lock_guard guard(sinks_lock_);
    sinks_.push_back(std::make_shared<RecordingAudioSink>());
    return std::make_unique<SharedSink>(sinks_.back());
  });
  preview_bgm_track("P", 0);
  // Polls for the player to report its own end, with a bound of 5000 sleeps so that a preview that
  // never ends fails the test instead of hanging it.
  for (int i = 0; i < 5000 && bgm_preview_index() != -1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(bgm_preview_index(), -1);
  preview_bgm_track("P", -1);
  // The 3000 frames fit into one buffer, and a buffer is written whole, so 4096 frames are
  // recorded.
  EXPECT_EQ(played(0).size(), 2u * 4096);
}

}  // namespace
}  // namespace talvok
