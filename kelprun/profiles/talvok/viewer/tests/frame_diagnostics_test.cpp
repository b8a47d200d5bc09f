/*
 * Checks the viewer's two diagnostic outputs, the texture census and the trace line, both switched
 * on by environment variables. The helpers set the frame count by hand and return what one call
 * printed, so a test can step through chosen frames. The census gathers textures from call to call
 * and prints them at intervals, which makes the order of the calls part of the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "scene/frame_parts.h"
#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/viewer_frame.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::ScopedEnv;
using viewer_testing::TempFolder;

class FrameDiagnosticsTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    // Zeroes the 32 bytes of the fighter slots, so a trace shows only a slot that the test fills.
    memory().zero(0x08A40B40, 32);
  }
  void TearDown() override { viewer_testing::reset_viewer(); }
  static kelprun::GuestMemory& memory() { return viewer_testing::test_runtime().memory; }

  std::string census_at(u64 frame, const std::vector<ViewerTexture>& textures) {
    viewer_state().frame_count = frame;
    testing::internal::CaptureStdout();
    texture_census(viewer_testing::test_runtime(), textures);
    return testing::internal::GetCapturedStdout();
  }
  std::string trace_at(u64 frame) {
    viewer_state().frame_count = frame;
    testing::internal::CaptureStdout();
    viewer_trace(viewer_testing::test_runtime());
    return testing::internal::GetCapturedStdout();
  }
  TempFolder folder_{"diagnostics"};
};

TEST_F(FrameDiagnosticsTest, TheCensusCountsEveryThirtyFramesAndDumpsEachAddressOnce) {
  // Only the first can be dumped: the second has palette 0, and the third needs 128 * 128 / 2 =
  // 8192 bytes from 0x09FFF000, which would end at 0x0A001000.
  const std::vector<ViewerTexture> textures = {{0x08900000, 128, 64, 0x08A00000},
                                               {0x08800000, 64, 64, 0x0},
                                               {0x09FFF000, 128, 128, 0x1}};  // runs past the end
  {
    // An empty value leaves the census off, while "0" below turns it on: it is the presence of a
    // value that counts.
    ScopedEnv off{{"TALVOK_VIEWER_FACES", ""}};
    EXPECT_EQ(census_at(30, textures), "");
  }
  reset_viewer_records();
  ScopedEnv on{{"TALVOK_VIEWER_FACES", "0"}, {"TALVOK_VIEWER_DUMP_DIR", folder_.path().string()}};
  memory().zero(0x08900000, 128 * 64 / 2);
  memory().store8(0x08900000, 0x5A);
  // Frame 29 prints nothing but its textures are still counted. The line at frame 30 lists them by
  // rising address, each one once.
  EXPECT_EQ(census_at(29, textures), "");
  EXPECT_EQ(census_at(30, textures),
            "[viewer] textures at frame 30: 8800000/64x64/c0 8900000/128x64/c8a00000 9fff000/128x128/c1\n");
  const std::filesystem::path dump = folder_.path() / "08900000_128x64_c08a00000.bin";
  const std::string bytes = read_text_file(dump);
  // Four bits a pixel give 128 * 64 / 2 = 4096 bytes.
  ASSERT_EQ(bytes.size(), 128u * 64 / 2);
  EXPECT_EQ(bytes[0], 0x5A);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "09fff000_128x128_c00000001.bin"));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "08800000_64x64_c00000000.bin"));
  // Emptied after the log line; the address is not written again.
  std::filesystem::remove(dump);
  EXPECT_EQ(census_at(60, {}), "[viewer] textures at frame 60:\n");
  census_at(61, textures);
  EXPECT_FALSE(std::filesystem::exists(dump));
}

TEST_F(FrameDiagnosticsTest, TheTracePeriod) {
  struct Case {
    std::optional<std::string> value;
    std::vector<u64> traced;  // of frames 1 to 6
  };
  // A period of 3 traces the frames that 3 divides. "0" and text that is no number trace every
  // frame, and an empty value traces none.
  const Case cases[] = {{std::nullopt, {}}, {"0", {1, 2, 3, 4, 5, 6}}, {"abc", {1, 2, 3, 4, 5, 6}}, {"3", {3, 6}}};
  for (const Case& c : cases) {
    reset_viewer_records();
    ScopedEnv env{{"TALVOK_VIEWER_TRACE", c.value.value_or("")}};
    if (!c.value) kelprun::env_set("TALVOK_VIEWER_TRACE", "");
    std::vector<u64> traced;
    for (u64 frame = 1; frame <= 6; ++frame) {
      if (!trace_at(frame).empty()) traced.push_back(frame);
    }
    EXPECT_EQ(traced, c.traced) << c.value.value_or("(absent)");
  }
}

TEST_F(FrameDiagnosticsTest, ATraceLineNamesTheSlotsAndActors) {
  ScopedEnv env{{"TALVOK_VIEWER_TRACE", "1"}};
  const u32 fighter = 0x08C00000;
  // A slot is 8 bytes, so slot 1 starts at 8 and has its fighter's address at 12.
  memory().store32(0x08A40B40 + 8, 1);  // slot 1
  memory().store32(0x08A40B40 + 12, fighter);
  memory().store32(fighter + 1512, 0x2A);
  memory().store32(fighter + 7064, 0x4000);
  const float maximum = 16, value = 12.5f;
  u32 word = 0;
  // Guest memory takes whole words, so the bits of the float are copied unchanged into one.
  std::memcpy(&word, &maximum, 4);
  memory().store32(fighter + 652, word);
  std::memcpy(&word, &value, 4);
  memory().store32(fighter + 656, word);
  viewer_links().actor_pose = [](int row, ViewerActorPose& pose) {
    // Rows count from 0 but are printed from 1, so row 1 appears as actor 2, while slot 1 keeps
    // its number.
    if (row != 1) return false;
    pose = {1.5f, 0, -2.25f, 270};
    return true;
  };
  EXPECT_EQ(trace_at(7), "[viewer] frame 7  slot 1 action 2a raw 4000 spirit 12.5/16  actor 2 (1.50 0.00 -2.25) 270 deg\n");
}

}  // namespace
}  // namespace talvok
