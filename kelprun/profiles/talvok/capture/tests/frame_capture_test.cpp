/*
 * Checks the capture parts without running ffmpeg: pixel packing, the silence rule, the command
 * lines and the frame pipe. The pipe tests use a real system pipe, one with a reader that pauses
 * and one whose reader is already gone. Sound and command checks compare plain values against
 * expected ones.
 */
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "talvok/capture/frame_pipe.h"
#include "talvok/capture/export_child.h"
#include "talvok/capture/frame_packing.h"
#include "talvok/capture/wav_header.h"

namespace talvok {
namespace {

using kelprun::u8;

// Rows of 3 pixels sit 5 apart, so at 2 bytes a pixel 6 bytes are kept out of every 10. Source
// bytes count upwards, which makes a copy from the wrong place show.
TEST(FramePacking, EachFormatPackedFromAWiderStride) {
  struct Case {
    kelprun::u32 code;
    kelprun::u32 bytes;
    const char* name;
  };
  const Case cases[] = {{0, 2, "bgr565le"}, {1, 2, "bgr555le"}, {2, 2, "bgr444le"}, {3, 4, "rgb0"}};
  for (const Case& c : cases) {
    const CapturePixelFormat* format = capture_pixel_format(c.code);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->bytes, c.bytes);
    EXPECT_STREQ(format->ffmpeg_name, c.name);
    constexpr int kWidth = 3, kHeight = 2, kStride = 5;
    std::vector<u8> source(kStride * kHeight * c.bytes);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<u8>(i);
    std::vector<u8> packed(7, 0xEE);  // a reused buffer of another size
    pack_frame(source.data(), kStride, c.bytes, kWidth, kHeight, packed);
    ASSERT_EQ(packed.size(), static_cast<std::size_t>(kWidth * kHeight * c.bytes));
    for (int y = 0; y < kHeight; ++y) {
      EXPECT_EQ(std::memcmp(packed.data() + y * kWidth * c.bytes, source.data() + y * kStride * c.bytes, kWidth * c.bytes), 0)
          << c.name << " row " << y;
    }
  }
  // Code 4 is the first one past the table.
  EXPECT_EQ(capture_pixel_format(4), nullptr);
}

TEST(ExportSound, SilenceKeepsTheSoundWithinItsLeadOfVirtualTime) {
  struct Case {
    kelprun::u64 written;
    kelprun::u32 block;
    kelprun::u64 elapsed_us;
    kelprun::u64 silence;
  };
  // The rule compares written plus block plus 4096 with the frames expected after the elapsed
  // time, 44100 for one second. In the third case 40004 and 4096 make exactly 44100, which adds
  // nothing; the fourth reaches 44096 and fills the full 4100.
  const Case cases[] = {
      {0, 1024, 0, 0},
      {0, 1024, 1000000, 44100 - 1024},  // a second behind: filled up to where time is
      {40004, 0, 1000000, 0},            // exactly the lead behind is still within it
      {39000, 1000, 1000000, 4100},      // 4100 behind: past the lead
      {38000, 1000, 1000000, 5100},
      {50000, 1024, 1000000, 0},         // ahead: written as it comes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(capture_silence_before(c.written, c.block, c.elapsed_us), c.silence) << c.written << " " << c.block;
  }
}

TEST(ExportCommands, EncoderAndMuxArgumentVectors) {
  // The quote in the file name must come through unchanged: arguments reach the program as
  // separate strings, with no shell between.
  const std::vector<std::string> x264 = export_encoder_arguments("/ff", 3, 480, 272, 60, false, "/o/a\"b.video.mp4");
  const std::vector<std::string> expected = {
      "/ff", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pixel_format", "rgb0", "-video_size",
      "480x272", "-framerate", "60", "-i", "-", "-vf", "scale=1280:725:flags=lanczos,crop=1280:720:0:2,format=yuv420p",
      "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p", "-movflags", "+faststart",
      "/o/a\"b.video.mp4"};
  EXPECT_EQ(x264, expected);
  const std::vector<std::string> nvenc = export_encoder_arguments("/ff", 0, 480, 272, 30, true, "/v");
  EXPECT_EQ(nvenc[8], "bgr565le");
  EXPECT_EQ(nvenc[12], "30");
  // The codec's arguments start at 18, just after -c:v, and are 13 long.
  EXPECT_EQ(std::vector<std::string>(nvenc.begin() + 18, nvenc.begin() + 31),
            (std::vector<std::string>{"h264_nvenc", "-preset", "p4", "-rc", "vbr", "-cq", "19", "-b:v", "0", "-maxrate",
                                      "30M", "-bufsize", "60M"}));
  const std::vector<std::string> mux = export_mux_arguments("/ff", "/v", "/s", "/out");
  EXPECT_EQ(mux, (std::vector<std::string>{"/ff", "-hide_banner", "-loglevel", "error", "-y", "-i", "/v", "-i", "/s",
                                           "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac", "-b:a", "192k",
                                           "-shortest", "-movflags", "+faststart", "/out"}));
}

// The pipe against a reader that stalls: every frame arrives in order, empty frames repeat the
// last one, and the game side never holds more than twelve queued.
TEST(FramePipe, ThousandsOfFramesThroughAStallingReader) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // 2000 frames of 256 bytes are 512000 bytes, more than a Linux pipe holds by default, so the
  // writer has to block on the reader at times.
  constexpr int kFrames = 2000;
  constexpr std::size_t kBytes = 256;
  std::atomic<long> received{0};
  std::atomic<bool> ordered{true};
  std::thread reader([&] {
    std::vector<u8> frame(kBytes);
    u8 expected = 0;
    for (long n = 0;; ++n) {
      std::size_t got = 0;
      // A read may return part of a frame, so it repeats until the frame is whole. Zero means that
      // the write end was closed, which ends the thread.
      while (got < kBytes) {
        const ssize_t r = read(ends[0], frame.data() + got, kBytes - got);
        if (r <= 0) return;
        got += static_cast<std::size_t>(r);
      }
      if (n % 100 == 0) usleep(2000);  // stalls now and then
      // Every fifth frame is a repeat of the one before.
      if (n % 5 != 4) expected = static_cast<u8>(n);
      // Frame 4 must still carry 3, the value of the frame before it. Values wrap at 256 on both
      // sides alike. Comparing first and last byte also reveals a frame that is out of step.
      if (frame[0] != expected || frame[kBytes - 1] != expected) ordered = false;
      ++received;
    }
  });
  FramePipe pipe_out;
  pipe_out.start(ends[1]);
  for (int n = 0; n < kFrames; ++n) {
    const bool repeat = n % 5 == 4;
    // A repeat asks for no reuse and must get an empty buffer, because emptiness is what tells the
    // pipe to write the last frame again.
    std::vector<u8> buffer = pipe_out.take_buffer(!repeat);
    ASSERT_TRUE(!repeat || buffer.empty());
    // A reused buffer still holds an older frame, so its size and content are both set anew.
    if (!repeat) buffer.assign(kBytes, static_cast<u8>(n));
    pipe_out.push(std::move(buffer));
  }
  // The order matters: stopping writes out the queue, closing ends the reader's input, and only
  // then can the join return.
  pipe_out.stop(true);
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(received.load(), kFrames);
  EXPECT_TRUE(ordered.load());
  EXPECT_FALSE(pipe_out.broken());
}

TEST(FramePipe, AReaderThatEndsBreaksThePipeWithoutKillingTheWriter) {
  // By default this signal would end the test program at the first write.
  signal(SIGPIPE, SIG_IGN);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // With the read end closed before the start, the very first write fails.
  close(ends[0]);
  FramePipe pipe_out;
  pipe_out.start(ends[1]);
  // 40 frames are more than the queue takes, so the loop cannot finish before the thread has taken
  // some and met the failure.
  for (int n = 0; n < 40 && !pipe_out.broken(); ++n) {
    std::vector<u8> buffer = pipe_out.take_buffer();
    buffer.assign(64, 1);
    pipe_out.push(std::move(buffer));
  }
  // Stopping joins the thread, so the broken state is settled when it is checked.
  pipe_out.stop(false);
  close(ends[1]);
  EXPECT_TRUE(pipe_out.broken());
}

}  // namespace
}  // namespace talvok
