// The export's two ffmpeg runs with the system's ffmpeg: raw frames through the frame pipe
// into the encoder, then the video and a capture WAV file put together.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "talvok/capture/export_child.h"
#include "talvok/capture/find_ffmpeg.h"
#include "talvok/capture/frame_packing.h"
#include "talvok/capture/frame_pipe.h"
#include "talvok/capture/process.h"
#include "talvok/capture/wav_header.h"
#include "video_probe.h"

namespace talvok {
namespace {
namespace fs = std::filesystem;

// Runs the real commands in the order an export needs: encode from the pipe, finish the sound
// file, then join both. The result is checked through its streams.
TEST(FfmpegCommands, FramesAndSoundBecomeA720pVideoWithSound) {
  // The folder does not exist, which leaves the TALVOK_FFMPEG variable and PATH to find the
  // program.
  const std::string ffmpeg = find_ffmpeg(fs::path("/nonexistent"));
  if (ffmpeg.empty()) GTEST_SKIP() << "no ffmpeg on PATH";
  const fs::path folder = fs::temp_directory_path() / ("ffmpeg_commands_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string video = (folder / "out.part.mp4.video.mp4").string();
  const std::string sound = (folder / "out.part.mp4.wav").string();
  const std::string output = (folder / "out.part.mp4").string();

  ChildProcess encoder;
  int input = -1;
  ASSERT_TRUE(run_process(export_encoder_arguments(ffmpeg, 3, 480, 272, 60, false, video), {}, encoder, &input));
  FramePipe pipe;
  pipe.start(input);
  // Rows are 512 pixels apart but 480 wide, so packing has to leave out 32 pixels a row.
  constexpr int kStride = 512;
  std::vector<kelprun::u8> source(kStride * 272 * 4);
  for (int frame = 0; frame < 120; ++frame) {
    // The four bytes of a pixel are equal and grow by one with each frame, so the picture moves.
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<kelprun::u8>(i / 4 + frame);
    std::vector<kelprun::u8> buffer = pipe.take_buffer();
    pack_frame(source.data(), kStride, 4, 480, 272, buffer);
    pipe.push(std::move(buffer));
  }
  // The queued frames must be written before the descriptor closes, and closing it gives ffmpeg
  // its end of input. Otherwise the endless wait below would hang.
  pipe.stop(true);
  close(input);
  EXPECT_FALSE(pipe.broken());
  int code = 1;
  ASSERT_TRUE(wait_process(encoder, -1, code));
  ASSERT_EQ(code, 0);

  std::FILE* wav = std::fopen(sound.c_str(), "wb");
  ASSERT_NE(wav, nullptr);
  write_capture_wav_header(wav, 0);
  // 88200 stereo frames are two seconds at 44100, as long as 120 video frames at 60 a second. The
  // joining stops at the shorter stream, so equal lengths keep all frames.
  const std::vector<kelprun::i16> samples(2 * 88200, 1000);
  std::fwrite(samples.data(), 4, 88200, wav);
  write_capture_wav_header(wav, 88200);
  std::fclose(wav);

  ChildProcess mux;
  ASSERT_TRUE(run_process(export_mux_arguments(ffmpeg, video, sound, output), {}, mux, nullptr));
  ASSERT_TRUE(wait_process(mux, -1, code));
  EXPECT_EQ(code, 0);
  const std::string streams = probe(output);
  EXPECT_NE(streams.find("codec_name=h264|width=1280|height=720|pix_fmt=yuv420p"), std::string::npos) << streams;
  // All 120 frames arrived, none lost in the queue or at the end.
  EXPECT_NE(streams.find("nb_frames=120"), std::string::npos) << streams;
  EXPECT_NE(streams.find("codec_name=aac|sample_rate=44100|channels=2"), std::string::npos) << streams;
  // The faststart flag moves the index to the front of the file.
  EXPECT_TRUE(index_before_data(output));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace talvok
