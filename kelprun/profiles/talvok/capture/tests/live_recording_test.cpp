// Live recording fed from the test's thread as the game thread would: with the system's ffmpeg
// and with stand-in programs that read slowly or log how they were started.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "kelprun/env.h"
#include "live/live_state.h"
#include "support/temp_dir.h"
#include "talvok/capture/find_ffmpeg.h"
#include "talvok/capture/live_recording.h"
#include "talvok/kernel/virtual_time.h"
#include "video_probe.h"

namespace talvok {
namespace {
namespace fs = std::filesystem;

// Rows are 512 pixels apart though 480 are shown, so 32 pixels at the end of each row are padding
// that must not reach the video.
constexpr int kWidth = 480, kHeight = 272, kStride = 512;

// The recorder's state belongs to the process, not to the fixture, so each test has to leave it
// idle for the next one.
class LiveRecording : public ::testing::Test {
 protected:
  test_support::TempDir dir;
  std::vector<kelprun::u8> pixels = std::vector<kelprun::u8>(kStride * kHeight * 4);
  // 1470 stereo samples at 44100 Hz last exactly a thirtieth of a second (44100 / 30), so one
  // block goes with one frame.
  std::vector<kelprun::i16> block = std::vector<kelprun::i16>(2 * 1470, 500);

  // Runs after a failed ASSERT too. The wait comes before the fixture's members are destroyed, so
  // `dir` is still there while a recording is being saved into it.
  void TearDown() override {
    stop_live_recording();
    wait_live_recording_saved();
    unsetenv("TALVOK_FFMPEG");
    unsetenv("TALVOK_RECORD_FILTER");
  }
  // A program standing in for ffmpeg: it logs its arguments and, given the raw frames, waits
  // `delay` seconds before reading them all.
  std::string stand_in(const std::string& delay) {
    const fs::path script = dir.path() / "ffmpeg";
    // A call without `rawvideo` in its arguments returns 0 at once, so only the frame reader is
    // slow. `>>` leaves one line per start for calls_with to count. The stream is a temporary,
    // closed at the end of this statement: Linux refuses to run a file that is still open for
    // writing.
    std::ofstream(script) << "#!/bin/sh\necho \"$*\" >> \"" << (dir.path() / "calls.txt").string()
                          << "\"\ncase \"$*\" in *rawvideo*) sleep " << delay << "; cat > /dev/null;; esac\nexit 0\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("TALVOK_FFMPEG", script.c_str(), 1);
    return script.string();
  }
  int calls_with(const std::string& word) {
    std::ifstream in(dir.path() / "calls.txt");
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.find(word) != std::string::npos;
    return count;
  }
  // `count` frames at 30 a second with a block of sound each; `frame` draws a moving band.
  void feed(int count, int width = kWidth) {
    for (int frame = 0; frame < count; ++frame) {
      // `i / 4 / kStride` is the row, so a row has one value and the picture moves up a row per
      // frame. `frame` starts at 0 in each call: feed(1) repeated draws the same picture.
      for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<kelprun::u8>((i / 4 / kStride + frame) * 3);
      live_frame_sink(pixels.data(), kStride, 3, width, kHeight);
      live_sound_sink(block.data(), 1470);
      // 33333 microseconds is a thirtieth of a second; the virtual clock moves only here, so the
      // test's real speed does not change the frame times.
      advance_virtual_time(33333);
    }
  }
  // The queue is shared with the thread that empties it, hence the lock. The size may be out of
  // date as soon as it is returned.
  std::size_t queued() {
    std::lock_guard lock(live_state().mutex);
    return live_state().queue.size();
  }
  // Named after this process; the tests check that nothing is left there once a recording has
  // ended.
  fs::path temporary() { return fs::temp_directory_path() / ("talvok-live-" + std::to_string(getpid())); }
};

TEST_F(LiveRecording, FramesAndSoundBecomeA1080pFileAtTheSetRate) {
  // The folder given does not exist, so a program found here does not come from beside the game.
  const std::string ffmpeg = find_ffmpeg(fs::path("/nonexistent"));
  if (ffmpeg.empty()) GTEST_SKIP() << "no ffmpeg on PATH";
  setenv("TALVOK_FFMPEG", ffmpeg.c_str(), 1);
  EXPECT_FALSE(probe_nvenc(ffmpeg));  // no GPU here
  // Stores the negative result just probed, so the recording takes the software encoder, whose
  // h264 stream is checked below.
  live_state().nvenc_result = 0;
  const fs::path target = dir.path() / "take.mp4";
  std::string error;
  ASSERT_TRUE(start_live_recording(target, error)) << error;
  EXPECT_FALSE(start_live_recording(target, error));
  EXPECT_EQ(error, "already recording");
  // 91 frames go in and 90 are expected: the 320 wide one adds neither to `frames` nor to
  // `left_out`. Its sound block and its step of the clock are still fed.
  for (int i = 0; i < 90; ++i) {
    feed(1);
    if (i == 45) feed(1, 320);  // another size: dropped, not counted
    // As fast as the encoder takes them, so that none is left out.
    while (queued() > 8) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const LiveRecordingReport running = live_recording_status();
  EXPECT_TRUE(running.recording);
  EXPECT_EQ(running.frame_rate, 30);
  stop_live_recording();
  // Stopping does not wait for the file. Saving may be under way or already finished by now, and
  // both are right; the path is read only if the first report was no longer stopping.
  EXPECT_TRUE(live_recording_status().stopping || !live_recording_status().saved_path.empty());
  wait_live_recording_saved();
  const LiveRecordingReport done = live_recording_status();
  EXPECT_EQ(done.message, "");
  EXPECT_EQ(done.saved_path, target.string());
  EXPECT_EQ(done.frames, 90u);
  EXPECT_EQ(done.left_out, 0u);
  EXPECT_FALSE(done.stopping);
  const std::string streams = probe(target);
  EXPECT_NE(streams.find("codec_name=h264|width=1920|height=1080|pix_fmt=yuv420p"), std::string::npos) << streams;
  EXPECT_NE(streams.find("r_frame_rate=30/1"), std::string::npos) << streams;
  EXPECT_NE(streams.find("nb_frames=" + std::to_string(done.frames)), std::string::npos) << streams;
  EXPECT_NE(streams.find("codec_name=aac|sample_rate=44100|channels=2"), std::string::npos) << streams;
  EXPECT_FALSE(fs::exists(temporary()));
}

TEST_F(LiveRecording, AnEncoderThatReadsSlowlyMakesFramesLeftOutAndCounted) {
  stand_in("2");
  live_state().nvenc_result = -1;
  std::string error;
  ASSERT_TRUE(start_live_recording(dir.path() / "slow.mp4", error)) << error;
  feed(90);
  stop_live_recording();
  // Saving: a new start waits for it.
  EXPECT_FALSE(start_live_recording(dir.path() / "next.mp4", error));
  EXPECT_EQ(error, "the last recording is still being saved");
  wait_live_recording_saved();
  const LiveRecordingReport done = live_recording_status();
  EXPECT_GT(done.left_out, 0u);
  // No frame may vanish uncounted: each of the 90 was either written or left out.
  EXPECT_EQ(done.frames + done.left_out, 90u);
  // Half a second at 30 frames a second is 15 frames, which are kept even if the reader takes
  // nothing in the meantime.
  EXPECT_GE(done.frames, 15u);  // at least the queue's half second
  // The start refused above succeeds with the same path once the wait is over.
  ASSERT_TRUE(start_live_recording(dir.path() / "next.mp4", error)) << error;
  feed(3);
  stop_live_recording();
  wait_live_recording_saved();
  EXPECT_EQ(calls_with("lavfi"), 1);  // the NVENC test ran once for both recordings
  EXPECT_EQ(calls_with("rawvideo"), 2);
}

TEST_F(LiveRecording, StoppedBeforeAFrameNothingIsRecorded) {
  stand_in("0");
  std::string error;
  ASSERT_TRUE(start_live_recording(dir.path() / "none.mp4", error)) << error;
  // Captured from before the stop until after the wait, so the line is caught whichever thread
  // prints it.
  testing::internal::CaptureStdout();
  stop_live_recording();
  wait_live_recording_saved();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("[record] failed: no frame was recorded\n"), std::string::npos) << log;
  EXPECT_EQ(live_recording_status().message, "no frame was recorded");
  EXPECT_EQ(live_recording_status().saved_path, "");
  EXPECT_FALSE(fs::exists(temporary()));
  // The encoder is started by the first frame and not by start_live_recording, so neither word
  // appears in the log.
  EXPECT_EQ(calls_with("rawvideo") + calls_with("-map"), 0);
}

TEST_F(LiveRecording, WithoutFfmpegNothingStarts) {
  // Both places to look are closed: the variable names a missing file, and PATH holds only the
  // test's empty folder. PATH is put back before the checks.
  setenv("TALVOK_FFMPEG", (dir.path() / "absent").c_str(), 1);
  const std::string path = kelprun::env_string("PATH").value_or("");
  setenv("PATH", dir.path().c_str(), 1);
  std::string error;
  EXPECT_FALSE(start_live_recording(dir.path() / "x.mp4", error));
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(error, "ffmpeg was not found (ffmpeg/ffmpeg beside the game)");
  EXPECT_FALSE(live_recording_status().recording);
}

TEST(LiveEncoderArguments, TheFilterVariableAndTheEncoders) {
  struct Case {
    const char* filter;  // nullptr: unset
    bool nvenc;
    std::string expected_filter;
    std::vector<std::string> codec;
  };
  // 480x272 times four is 1920x1088, so cropping 4 rows at the top and 4 at the bottom gives 1080
  // without changing the picture's shape.
  const std::string built_in = "scale=1920:1088:flags=lanczos,crop=1920:1080:0:4,format=yuv420p";
  // An empty variable counts as unset and gives the built-in filter. A filter that is set replaces
  // the whole chain, the final format step included.
  const Case cases[] = {
      {nullptr, false, built_in, {"libx264", "-preset", "veryfast", "-crf", "18"}},
      {"", false, built_in, {"libx264", "-preset", "veryfast", "-crf", "18"}},
      {"scale=640:360", true, "scale=640:360",
       {"h264_nvenc", "-preset", "p5", "-rc", "vbr", "-cq", "18", "-b:v", "0", "-maxrate", "40M", "-bufsize", "80M"}},
  };
  for (const Case& c : cases) {
    if (c.filter != nullptr) {
      setenv("TALVOK_RECORD_FILTER", c.filter, 1);
    } else {
      unsetenv("TALVOK_RECORD_FILTER");
    }
    // The size, the rate and the pixel format describe the raw input and so must stand before
    // `-i`; ffmpeg applies options to the file that follows them.
    std::vector<std::string> expected = {"ff",           "-hide_banner", "-loglevel", "error",    "-y",
                                         "-f",           "rawvideo",     "-pixel_format", "bgr565le", "-video_size",
                                         "480x272",      "-framerate",   "60",        "-i",       "-",
                                         "-vf",          c.expected_filter, "-c:v"};
    expected.insert(expected.end(), c.codec.begin(), c.codec.end());
    expected.insert(expected.end(), {"-movflags", "+faststart", "v.mp4"});
    EXPECT_EQ(live_encoder_arguments("ff", 0, 480, 272, 60, c.nvenc, "v.mp4"), expected) << c.expected_filter;
  }
  // The last case leaves the variable set, which would change the filter in later tests of this
  // process.
  unsetenv("TALVOK_RECORD_FILTER");
}

}  // namespace
}  // namespace talvok
