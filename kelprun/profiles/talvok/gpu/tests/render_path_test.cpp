/*
 * Steps the render path's bookkeeping frame by frame on a hand-filled VulkanPathState and checks
 * what it prints, logs and counts. A test sets the frame's flags, reason or pixel counts, calls
 * render_path_step with a zero-based frame number and captures standard output. The step adds to
 * running totals and clears the per-frame fields, and vulkan_path_stats_text later turns the
 * totals into the exit text.
 */
#include "diagnostics/render_path.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

TEST(RenderPath, ALineWhenThePathChangesTheLogEveryFrameAndTheCounts) {
  test_support::TempDir dir;
  const std::filesystem::path log = dir.path() / "paths.csv";
  VulkanPathState v;
  v.running = v.draw_2d = v.native_on = true;
  v.render_path_log.reset(std::fopen(log.c_str(), "w"));
  struct Frame {
    u32 flags;
    const char* reason;
    const char* line;
  };
  // Flag 4 is Vulkan and 2 is software, so 6 is both. Frame 2 repeats frame 1's path and prints
  // nothing. Frame 5 draws nothing, prints nothing and does not end the software run, which is why
  // frame 6 reports frames 4 to 5. Frame 6 is software like frame 4 but gives no reason, and it
  // prints a line again.
  const Frame frames[] = {
      {4, nullptr, "[gpu] frame 1: drawn by Vulkan\n"},
      {4, nullptr, ""},
      {6, "a framebuffer that is not 5551",
       "[gpu] frame 3: drawn by Vulkan and software (software for a framebuffer that is not 5551); frames 1 to 2: "
       "Vulkan\n"},
      {2, "a framebuffer that is not 5551",
       "[gpu] frame 4: drawn by software (software for a framebuffer that is not 5551); frames 3 to 3: Vulkan and "
       "software\n"},
      {0, nullptr, ""},
      {2, nullptr, "[gpu] frame 6: drawn by software; frames 4 to 5: software\n"},
  };
  for (u64 n = 0; n < std::size(frames); ++n) {
    v.render_path_flags = frames[n].flags;
    v.render_path_reason = frames[n].reason;
    CaptureStdout();
    render_path_step(v, n);
    EXPECT_EQ(GetCapturedStdout(), frames[n].line) << "frame " << n + 1;
    // The step leaves the flags at 0, so the next frame starts with no path marked.
    EXPECT_EQ(v.render_path_flags, 0u);
  }
  // The log has to be closed before it is read back, or rows still in the stream's buffer could be
  // absent from the file.
  v.render_path_log.reset();
  // The counts are indexed by the flags value itself; the four entries add up to the six frames.
  EXPECT_EQ(v.frames_by_path[4], 2u);
  EXPECT_EQ(v.frames_by_path[6], 1u);
  EXPECT_EQ(v.frames_by_path[2], 2u);
  EXPECT_EQ(v.frames_by_path[0], 1u);
  EXPECT_EQ(v.software_reasons["a framebuffer that is not 5551"], 2u);
  // This is frame 6: software without a reason is counted under this text, while its log row keeps
  // an empty reason.
  EXPECT_EQ(v.software_reasons["Vulkan's drawing being off"], 1u);
  std::FILE* file = std::fopen(log.c_str(), "r");
  ASSERT_NE(file, nullptr);
  char text[1024] = {};
  const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  EXPECT_EQ(std::string(text, length),
            "1,Vulkan,\n2,Vulkan,\n3,Vulkan and software,a framebuffer that is not 5551\n"
            "4,software,a framebuffer that is not 5551\n5,nothing,\n6,software,\n");
}

// With verification on, a frame the exact path drew is compared; a frame with differences
// counts them and prints its line, the first 40 such frames only; the exit line sums them.
TEST(RenderPath, VerifiedFramesCountTheirDifferencesAndTheFirst40PrintALine) {
  VulkanPathState v;
  v.running = v.draw_2d = v.verify = true;
  for (u64 n = 0; n < 45; ++n) {
    // Flag 1 marks a frame drawn by the exact path, which is what makes it count as compared.
    v.render_path_flags = 1;
    v.pixels_compared += 100;
    // Odd n differ by 3 pixels: 22 of the 45 frames, so 66 pixels in total.
    v.pixels_differing_this_frame = n % 2 == 0 ? 0 : 3;
    v.first_difference = n % 2 == 0 ? "" : "first at (3, 2): Vulkan 8000, software 801F";
    CaptureStdout();
    render_path_step(v, n);
    const std::string out = GetCapturedStdout();
    const std::string line = "[gpu] frame " + std::to_string(n + 1) +
                             ": 3 pixels differ between Vulkan and the software rasterizer, first at (3, 2): Vulkan "
                             "8000, software 801F\n";
    EXPECT_EQ(out.find(line) != std::string::npos, n % 2 == 1) << "frame " << n + 1 << ": " << out;
    EXPECT_EQ(v.pixels_differing_this_frame, 0u);
  }
  EXPECT_EQ(v.frames_compared, 45u);
  EXPECT_EQ(v.frames_differing, 22u);
  EXPECT_EQ(v.difference_lines, 22u);
  EXPECT_EQ(v.pixels_differing, 66u);
  // The flags stay 0 here, as the step cleared them. Differences are still added up, giving 22 +
  // 40 = 62 frames, but the compared count stays at 45. With 22 lines already printed, 18 more
  // reach the limit of 40, so n = 45 to 62 print and the rest are silent.
  for (u64 n = 45; n < 85; ++n) {
    v.pixels_differing_this_frame = 1;
    CaptureStdout();
    render_path_step(v, n);
    const std::string out = GetCapturedStdout();
    EXPECT_EQ(out.find("pixels differ") != std::string::npos, n < 45 + 18) << "frame " << n + 1;
  }
  EXPECT_EQ(v.frames_differing, 62u);
  EXPECT_EQ(v.frames_compared, 45u) << "frames the exact path did not draw are not compared";
  const std::string text = vulkan_path_stats_text(v, NativeSurfaceCounters{}, 85);
  // 45 frames of 100 pixels make 4500 compared, and 66 + 40 make 106 differing.
  EXPECT_NE(text.find("  Vulkan against the software rasterizer: 45 frames compared, 62 with a difference; 106 of "
                      "4500 pixels differ\n"),
            std::string::npos)
      << text;
}

// The kept framebuffers' line is there only while they are kept, between the path counts and
// the renderer's own.
TEST(RenderPath, TheStatisticsSayWhatTheKeepPathMoved) {
  VulkanPathState v;
  v.running = v.draw_2d = v.native_on = true;
  const NativeSurfaceCounters kept{7, 3, 40, 0};
  EXPECT_EQ(vulkan_path_stats_text(v, kept, 0).find("framebuffers kept on the GPU"), std::string::npos);
  v.keep_on_gpu = true;
  const std::string text = vulkan_path_stats_text(v, kept, 0);
  // The search string includes the line break before and the start of the line after, so it checks
  // the line's place as well as its words.
  const std::size_t line = text.find("\n  framebuffers kept on the GPU: 7 taken there, 3 brought back, 40 frames shown "
                                     "straight from it\n  Vulkan drew ");
  EXPECT_NE(line, std::string::npos) << text;
}

}  // namespace
}  // namespace talvok
