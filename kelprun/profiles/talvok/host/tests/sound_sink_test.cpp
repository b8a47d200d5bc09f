/*
 * Pushes small stereo blocks through sound_sink into a recording device and checks what arrives,
 * what the counters say and what the WAV capture holds. Blocks from feed_block carry a ramp that
 * numbers their frames, so a sample read back tells which mixed frame it came from. The sound
 * state is global: the fixture resets it and installs a fresh device before each test, and tests
 * then set its fields directly to reach a case. Blocks gather in a queue until a 1024-frame device
 * buffer can be resampled from them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/capture/wav_header.h"
#include "talvok/host/sound_sink.h"
#include "talvok/platform/recording_audio_sink.h"

namespace talvok {
namespace {

using kelprun::i16;
using kelprun::u32;
using kelprun::u64;

constexpr u32 kFrames = 64;

// Frames whose left sample is their index in the whole run (mod 16384), right its negation.
i16 ramp_value(u64 frame) { return static_cast<i16>(frame & 0x3FFF); }

class SoundSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_audio_hooks();
    // Closing also releases the device, so it has to come before the new sink is installed.
    close_audio_files();
    reset_sound_counters();
    SoundState& s = sound_state();
    s.hooks = SoundHooks{};
    s.tap = nullptr;
    set_extra_sound({});
    auto sink = std::make_unique<RecordingAudioSink>();
    device = sink.get();
    s.device = std::move(sink);
  }
  void TearDown() override {
    close_audio_files();
    // Hooks and taps set by a test can capture its locals by reference, so none may stay installed
    // after its body ends.
    reset_audio_hooks();
    sound_state().hooks = SoundHooks{};
    sound_state().tap = nullptr;
  }

  void feed_block() {
    std::vector<i16> block(2 * kFrames);
    for (u32 i = 0; i < kFrames; ++i) {
      block[2 * i] = ramp_value(next_frame + i);
      block[2 * i + 1] = static_cast<i16>(-ramp_value(next_frame + i));
    }
    next_frame += kFrames;
    sound_sink(block.data(), kFrames);
  }
  // Feeds blocks until the resampler handed one buffer on; the frame index it started at
  // before the position's snap.
  u64 feed_until_handed() {
    const SoundState& s = sound_state();
    // Dropped buffers count too, so the wait also ends when the device refuses one. The loop has
    // no other exit: call it only where blocks reach the queue.
    const u64 handed = s.buffers_played + s.buffers_dropped;
    for (;;) {
      // Frames mixed less frames still queued is the run index of the queue's front. It is read
      // before the feed, because handing a buffer on consumes the queue.
      const u64 start = s.frames_mixed - s.queue.size();
      feed_block();
      if (s.buffers_played + s.buffers_dropped != handed) return start;
    }
  }
  static i16 left_of(const std::vector<kelprun::u8>& buffer, u32 frame) {
    i16 value;
    std::memcpy(&value, buffer.data() + 4 * frame, 2);
    return value;
  }

  // Borrowed: SoundState owns the sink, and this pointer dangles once close_audio_files has
  // released it.
  RecordingAudioSink* device = nullptr;
  u64 next_frame = 0;
};

struct FillCase {
  const char* name;
  u32 held;
  double read_pos_before;  // < 0: as left by the row before
  std::size_t written;     // buffers the device received
  kelprun::i32 rate_step;
  double read_pos_after;
  u64 underruns, dropped;
};

// The rows run in order on one SoundState and build on the rate, position and totals left before
// them, so their order matters. A buffer takes 1024 frames times the rate from the queue, and
// read_pos keeps the fraction: 1024 x 1.005 = 1029.12 leaves 0.12, and 0.5 + 1024 x 0.995 =
// 1019.38 leaves 0.38.
TEST_F(SoundSinkTest, DeviceFillsSteerTheRate) {
  const std::vector<FillCase> cases = {
      {"first block primes two silent buffers", 0, -1, 3, 0, 0.0, 0, 0},
      {"5 held: 0.5 % faster", 5, -1, 1, 1, 0.12, 0, 0},
      {"1 held: 0.5 % slower", 1, 0.5, 1, -1, 0.38, 0, 0},
      {"2 held keeps the direction", 2, 0.25, 1, -1, 0.13, 0, 0},
      {"3 held: back to 1.0, a position of x.5 snaps up", 3, 0.5, 1, 0, 0.0, 0, 0},
      {"16 held: dropped yet consumed", 16, -1, 0, 1, 0.12, 0, 1},
      {"a later dry device counts an underrun, primes again, keeps the rate", 0, -1, 3, 1, 0.24, 1, 1},
  };
  SoundState& s = sound_state();
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    device->set_held(c.held);
    if (c.read_pos_before >= 0) s.read_pos = c.read_pos_before;
    // At rate 1.0 the position snaps to the nearest whole frame, halves upwards: 0.5 becomes 1, so
    // the buffer starts one frame past the queue's front.
    const double snapped = c.rate_step == 0 ? std::floor(s.read_pos + 0.5) : s.read_pos;
    const std::size_t written_before = device->written().size();
    const u64 start = feed_until_handed();
    EXPECT_EQ(device->written().size() - written_before, c.written);
    EXPECT_EQ(s.rate_step, c.rate_step);
    EXPECT_NEAR(s.read_pos, c.read_pos_after, 1e-6);
    EXPECT_EQ(s.underruns, c.underruns);
    EXPECT_EQ(s.buffers_dropped, c.dropped);
    if (c.written == 3) {
      EXPECT_EQ(device->written()[written_before], std::vector<kelprun::u8>(4096, 0));
      EXPECT_EQ(device->written()[written_before + 1], std::vector<kelprun::u8>(4096, 0));
    }
    if (c.rate_step == 0 && c.written > 0) {
      // At rate 1.0 from a whole frame the buffer is the queue's frames themselves.
      const std::vector<kelprun::u8>& buffer = device->written().back();
      for (u32 frame = 0; frame < 1024; ++frame) {
        ASSERT_EQ(left_of(buffer, frame), ramp_value(start + static_cast<u64>(snapped) + frame)) << frame;
      }
    }
  }
  // Seven buffers were handed on and one was dropped; the four silent ones reached the device but
  // are not counted.
  EXPECT_EQ(s.buffers_played, 6u);
}

TEST_F(SoundSinkTest, AtOtherSpeedsTheQueueIsEmptiedAndTheBlockCountedAsNotPlayed) {
  u32 not_played = 0;
  SoundState& s = sound_state();
  s.hooks.normal_speed = [] { return false; };
  s.hooks.block_not_played = [&] { ++not_played; };
  // Starts off zero so that the reset to 0.0 shows.
  s.read_pos = 0.7;
  for (u32 i = 0; i < 40; ++i) feed_block();
  EXPECT_EQ(s.queue.size(), 0u);
  EXPECT_EQ(s.read_pos, 0.0);
  EXPECT_EQ(not_played, 40u);
  EXPECT_TRUE(device->written().empty());
  EXPECT_EQ(s.frames_mixed, 40u * kFrames);
}

TEST_F(SoundSinkTest, ExtraSoundIsAddedSaturatedBlockAfterBlockAndTheTapSeesIt) {
  std::vector<std::vector<i16>> tapped;
  set_sound_tap([&](const i16* samples, u32 frames) { tapped.emplace_back(samples, samples + 2 * frames); });
  // 65 stereo frames, one more than a block, so the last one spills into the second call. 10000 +
  // 30000 is held at 32767, while -20000 + 30000 gives 10000.
  set_extra_sound(std::vector<i16>(2 * kFrames + 2, 30000));
  std::vector<i16> block(2 * kFrames, 10000);
  block[1] = -20000;
  for (u32 i = 0; i < 3; ++i) sound_sink(block.data(), kFrames);
  ASSERT_EQ(tapped.size(), 3u);
  EXPECT_EQ(tapped[0][0], 32767);
  EXPECT_EQ(tapped[0][1], 10000);
  EXPECT_EQ(tapped[1][0], 32767) << "the extra sound runs on into the next block";
  // The caller's block stays untouched: had the first call written its sum back, this would be
  // 10000 + 30000, held at 32767.
  EXPECT_EQ(tapped[1][1], 10000);
  EXPECT_EQ(tapped[1][2], 10000) << "then the game's samples pass unchanged";
  EXPECT_EQ(tapped[2], block);
  set_sound_tap({});
  sound_sink(block.data(), kFrames);
  EXPECT_EQ(tapped.size(), 3u);
}

TEST_F(SoundSinkTest, ReSimulatedBlocksCountNothing) {
  test_support::TempDir dir;
  SoundState& s = sound_state();
  s.wav_file = std::fopen((dir.path() / "capture.wav").c_str(), "wb");
  write_capture_wav_header(s.wav_file, 0);
  u32 tapped = 0;
  set_sound_tap([&](const i16*, u32) { ++tapped; });
  // The 20 blocks below would fill more than one device buffer in a normal run, so a block let
  // through would show.
  audio_hooks().resimulating = [] { return true; };
  for (u32 i = 0; i < 20; ++i) feed_block();
  EXPECT_EQ(s.frames_mixed, 0u);
  EXPECT_EQ(s.wav_frames, 0u);
  EXPECT_EQ(tapped, 0u);
  EXPECT_EQ(s.queue.size(), 0u);
}

u32 word_at(const std::string& bytes, std::size_t at) {
  u32 value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

TEST_F(SoundSinkTest, WavCaptureHoldsTheBlocksAndAHeaderThatTellsTheirSize) {
  test_support::TempDir dir;
  const auto path = dir.path() / "capture.wav";
  SoundState& s = sound_state();
  s.wav_file = std::fopen(path.c_str(), "wb");
  write_capture_wav_header(s.wav_file, 0);
  for (u32 i = 0; i < 3; ++i) feed_block();
  // Close before reading: until then stdio may still hold the last samples in its buffer.
  close_audio_files();
  const std::string bytes = test_support::read_file(path);
  ASSERT_EQ(bytes.size(), 44u + 3 * kFrames * 4);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(word_at(bytes, 4), 3 * kFrames * 4 + 36);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(word_at(bytes, 16), 16u);
  EXPECT_EQ(word_at(bytes, 20), 0x00020001u);  // PCM, two channels
  EXPECT_EQ(word_at(bytes, 24), 44100u);
  EXPECT_EQ(word_at(bytes, 28), 176400u);
  EXPECT_EQ(word_at(bytes, 32), 0x00100004u);  // block alignment 4, 16 bits
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(word_at(bytes, 40), 3 * kFrames * 4);
  i16 first_right;
  std::memcpy(&first_right, bytes.data() + 44 + 4 * 5 + 2, 2);
  EXPECT_EQ(first_right, -5);
}

TEST_F(SoundSinkTest, WavCaptureStopsWhereItsHeaderCanNoLongerTellTheSize) {
  test_support::TempDir dir;
  const auto path = dir.path() / "capture.wav";
  SoundState& s = sound_state();
  s.wav_file = std::fopen(path.c_str(), "wb");
  write_capture_wav_header(s.wav_file, 0);
  // Puts the count ten frames short of the limit without writing gigabytes; the file gets only
  // those ten, though its header tells the full count.
  s.wav_frames = kWavMaxFrames - 10;
  testing::internal::CaptureStdout();
  feed_block();
  feed_block();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(s.wav_frames, kWavMaxFrames);
  EXPECT_EQ(out, "[host] the WAV capture stops at 1073741814 frames, the most its header can describe\n");
  close_audio_files();
  const std::string bytes = test_support::read_file(path);
  EXPECT_EQ(bytes.size(), 44u + 10 * 4);
  // 1073741814 frames of 4 bytes are 0xFFFFFFD8, and 36 more make 0xFFFFFFFC; one further frame
  // would carry this size past 32 bits.
  EXPECT_EQ(word_at(bytes, 4), 0xFFFFFFFCu);
  EXPECT_EQ(word_at(bytes, 40), 0xFFFFFFD8u);
}

TEST_F(SoundSinkTest, ReportPauseResumeAndClose) {
  for (u32 i = 0; i < 17; ++i) feed_block();
  EXPECT_EQ(sound_report_text(),
            "Host sound: 1088 frames mixed, 1 buffers played, 0 dropped, 0 underruns, played at 1 "
            "times the mixed rate on average\n");
  pause_sound();
  // Pauses do not nest: one resume ends both.
  pause_sound();
  EXPECT_TRUE(device->paused());
  EXPECT_TRUE(sound_state().device_paused);
  resume_sound();
  EXPECT_FALSE(device->paused());
  close_audio_files();
  EXPECT_FALSE(sound_state().device);
}

TEST_F(SoundSinkTest, AFailedWriteCountsAsDropped) {
  device->fail_writes(true);
  feed_until_handed();
  EXPECT_EQ(sound_state().buffers_dropped, 1u);
  EXPECT_EQ(sound_state().buffers_played, 0u);
}

}  // namespace
}  // namespace talvok
