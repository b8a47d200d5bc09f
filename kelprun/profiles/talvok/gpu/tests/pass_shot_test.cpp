/*
 * Drives the pass shot end to end: guest memory is filled with a synthetic depth buffer and frame,
 * a shot is requested, one frame is ended, and the printed line, the result text and the three PNG
 * files are checked. The fixture plants the view, projection, screen mapping and depth buffer
 * address in the GPU state, so no draw lists are needed. A request must come before the frame end
 * that serves it, and the result is read after that. The walls have known positions, so expected
 * depths and normals follow from plain geometry.
 */
#include "talvok/gpu/pass_shot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <functional>

#include "talvok/gpu/frame_steps.h"
#include "kelprun/runtime.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/surface.h"
#include "talvok/settings/settings_state.h"

namespace talvok {
namespace {

using kelprun::u32;

// A 512 x 272 frame at 4 bytes a pixel takes 0x88000 bytes, so the depth buffer starts right where
// the colour buffer ends and filling one does not touch the other.
constexpr u32 kColour = 0x04000000;
constexpr u32 kDepth = 0x04088000;
constexpr double kA = -1, kB = -2;  // the projection's z row: clip z = a z + b, clip w = -z

// The depth value the GE stores for a view-space z with the test's projection and viewport.
double depth_of(double z, const ScreenMapping& m) { return -(kA * z + kB) / z * m.scale_z + m.centre_z; }

// The failure test also calls SetUp and TearDown by hand, so each pair must leave the global state
// fit for another start. The runtime and its memory live through such a restart, which is why a
// wall is drawn again afterwards.
class PassShot : public ::testing::Test {
 public:
  void SetUp() override {
    setenv("TALVOK_RENDER_FRAMES", "1:100", 1);
    // The capture swallows what gpu_init prints, keeping it apart from the text that end_frame
    // captures and the tests search.
    testing::internal::CaptureStdout();
    gpu_init(runtime, settings);
    testing::internal::GetCapturedStdout();
    PassShotView& shot = gpu_state().pass_shot;
    shot.shot_view_seen = true;
    shot.shot_view_frame = 0;
    auto& p = shot.shot_constants.projection;
    p = {};
    p[0] = 1, p[5] = 1, p[10] = static_cast<float>(kA), p[11] = -1, p[14] = static_cast<float>(kB), p[15] = 0;
    // Frame x 240 plus the offset 1808 gives the centre 2048, so the middle of the frame is at ndc
    // 0. A view z of -5 has ndc depth (-5 + 2) / -5 = 0.6 and is stored as 0.6 * 10000 + 30000 =
    // 36000.
    shot.shot_mapping = ScreenMapping{240, -136, 10000, 2048, 2048, 30000, 2048 - 240, 2048 - 136, 1};
    shot.depth_address = kDepth;
    shot.depth_width = 512;
  }
  void TearDown() override {
    unsetenv("TALVOK_RENDER_FRAMES");
    // The threads stop before the resets, so none of them is running while the global state is
    // replaced.
    stop_render_threads();
    reset_gpu_state();
    reset_frame_hooks();
    reset_frame_steps();
  }
  // The left `columns` columns hold a wall at view depth 5; the frame is 8888 grey.
  void draw_wall(int columns) {
    const u16 d = static_cast<u16>(std::lround(depth_of(-5, gpu_state().pass_shot.shot_mapping)));
    for (u32 y = 0; y < 272; ++y) {
      for (u32 x = 0; x < 480; ++x) {
        // Rows are 512 pixels apart though only 480 are shown. A stored depth of 0 stands for a
        // pixel where nothing was drawn.
        runtime.memory.store16(kDepth + 2 * (y * 512 + x), x < static_cast<u32>(columns) ? d : 0);
        // Red is the low byte, fixed at 0x40, green follows the column and blue stays 0, so
        // exchanged channels would show in the beauty picture.
        runtime.memory.store32(kColour + 4 * (y * 512 + x), 0xFF000000u | (x & 0xFF) << 8 | 0x40);
      }
    }
  }
  // Ends one frame, which serves a waiting request, and returns what was printed meanwhile. An
  // address of 0 gives a frame that cannot be read.
  std::string end_frame(u32 address = kColour) {
    testing::internal::CaptureStdout();
    frame_end(runtime, address, 512, 3);
    return testing::internal::GetCapturedStdout();
  }
  kelprun::Runtime runtime{0x2000000};
  SettingsState settings;
  test_support::TempDir dir;
};

TEST_F(PassShot, AWallIsRebuiltAtItsDepthWithItsNormalTowardsTheCamera) {
  draw_wall(240);
  const auto prefix = dir.path() / "sub" / "shot";
  // The directory "sub" does not exist yet, so the shot has to create it. The 10 x 10 request
  // comes out as 16 x 16.
  request_pass_shot(prefix, 10, 10, false);
  const std::string out = end_frame();
  EXPECT_NE(out.find("[pass shot] " + prefix.string() + "_{beauty,depth,normal}.png: frame 1 at 16x16 (render 480x272, "
                     "scale 1): depth 5.000 to 6.000"),
            std::string::npos)
      << out;
  // The wall covers 240 of 480 columns over 272 rows: 240 * 272 = 65280 of 130560 pixels.
  EXPECT_NE(out.find("65280 of 130560 pixels drawn"), std::string::npos) << out;
  std::string text;
  EXPECT_EQ(pass_shot_result(text), 1u);
  EXPECT_EQ(text, "saved " + prefix.string() + "_{beauty,depth,normal}.png");
  const auto depth = test_support::read_png(prefix.string() + "_depth.png");
  const auto normal = test_support::read_png(prefix.string() + "_normal.png");
  const auto beauty = test_support::read_png(prefix.string() + "_beauty.png");
  ASSERT_TRUE(depth && normal && beauty);
  EXPECT_EQ(depth->width, 16);
  EXPECT_EQ(depth->height, 16);
  // The collapsed range is widened to near + 1: the wall at the near end is white.
  EXPECT_EQ(depth->pixels[(8 * 16 + 2) * 3], 255);
  EXPECT_EQ(depth->pixels[(8 * 16 + 13) * 3], 0) << "nothing drawn on the right";
  // Column 2 lies on the wall, column 13 on the empty half. Both expect the normal (0, 0, 1),
  // stored as 0.5 * 255 rounded to 128 for x and y and 255 for z.
  for (const int column : {2, 13}) {
    const std::size_t at = (8 * 16 + column) * 3;
    EXPECT_EQ(normal->pixels[at], 128);
    EXPECT_EQ(normal->pixels[at + 1], 128);
    EXPECT_EQ(normal->pixels[at + 2], 255);
  }
  EXPECT_EQ(beauty->pixels[(8 * 16 + 2) * 3], 0x40) << "the red byte of the frame";
  EXPECT_EQ(beauty->pixels[(8 * 16 + 2) * 3 + 2], 0) << "and its blue byte";
}

// Above render scale 1 the depth comes from the depth buffer's Surface (the guest bytes are
// left as they were before the draws) and the shot equals the scale-1 shot of the same wall.
TEST_F(PassShot, AtRenderScaleTwoTheDepthComesFromItsSurface) {
  const auto shoot = [this](const std::filesystem::path& prefix) {
    request_pass_shot(prefix, 10, 10, false);
    return end_frame();
  };
  draw_wall(240);
  const auto single = dir.path() / "single";
  shoot(single);
  settings.live.render_scale = 2;
  // Both Surfaces must be made while guest memory still holds the wall, because they take their
  // pixels from it. The loop below then clears the guest depth, so a shot that read guest memory
  // would find nothing drawn.
  ASSERT_NE(find_surface(gpu_state().surfaces.colour_surfaces, runtime, kColour, 512, 3, 4, true), nullptr);
  ASSERT_NE(find_surface(gpu_state().surfaces.depth_surfaces, runtime, kDepth, 512, 0, 2, false), nullptr);
  for (u32 i = 0; i < 512 * 272; ++i) runtime.memory.store16(kDepth + 2 * i, 0);
  const auto doubled = dir.path() / "doubled";
  const std::string out = shoot(doubled);
  EXPECT_NE(out.find("frame 2 at 16x16 (render 960x544, scale 2): depth 5.000 to 6.000"), std::string::npos) << out;
  // Both sides double, so the counts are four times those at scale 1: 480 * 544 = 261120 of 960 *
  // 544 = 522240.
  EXPECT_NE(out.find("261120 of 522240 pixels drawn"), std::string::npos) << out;
  for (const char* pass : {"_beauty.png", "_depth.png", "_normal.png"}) {
    const auto a = test_support::read_png(single.string() + pass);
    const auto b = test_support::read_png(doubled.string() + pass);
    ASSERT_TRUE(a && b) << pass;
    EXPECT_EQ(a->pixels, b->pixels) << pass;
  }

  // A Surface of another width is not the captured depth buffer.
  gpu_state().pass_shot.depth_width = 256;
  // Marks the view as drawn in the current frame, so that the width is what fails the request and
  // not a view that has grown too old.
  gpu_state().pass_shot.shot_view_frame = gpu_state().frame_number;
  shoot(doubled);
  std::string text;
  pass_shot_result(text);
  EXPECT_EQ(text, "failed: the depth buffer has no surface at the render scale");
}

TEST_F(PassShot, ATiltedWallGivesTheNormalOfItsPlane) {
  // The plane z = -5 - k x in view space, drawn over the whole frame: each pixel's ray meets it
  // at z = -5 / (1 - k ndc_x), since x = -ndc_x z with this projection.
  constexpr double k = 0.5;
  ScreenMapping& m = gpu_state().pass_shot.shot_mapping;
  // Three times the fixture's depth scale gives finer steps, so rounding to 16 bits tilts the
  // rebuilt normal less. Across the frame z runs from about -3.33 to -10, stored as about 12000 to
  // 24000, which fits in a u16.
  m.scale_z = 30000;
  m.centre_z = 0;
  for (u32 y = 0; y < 272; ++y) {
    for (u32 x = 0; x < 480; ++x) {
      const double ndc_x = ((x + 0.5) + m.offset_x - m.centre_x) / m.scale_x;
      const double z = -5 / (1 - k * ndc_x);
      runtime.memory.store16(kDepth + 2 * (y * 512 + x), static_cast<u16>(std::lround(depth_of(z, m))));
      runtime.memory.store32(kColour + 4 * (y * 512 + x), 0xFF808080u);
    }
  }
  const auto prefix = dir.path() / "tilt";
  request_pass_shot(prefix, 32, 32, true);
  end_frame();
  const auto normal = test_support::read_png(prefix.string() + "_normal.png");
  ASSERT_TRUE(normal);
  const double length = std::sqrt(k * k + 1);
  // The plane k x + z = -5 has the normal (k, 0, 1) / length. For k = 0.5 the length is about
  // 1.118, and the bytes wanted are 185, 128 and 242.
  const int want[3] = {static_cast<int>(std::lround((k / length * 0.5 + 0.5) * 255)), 128,
                       static_cast<int>(std::lround((1 / length * 0.5 + 0.5) * 255))};
  // The tolerance of 3 allows for the rounding of the stored depths, and the cells sampled keep
  // clear of the picture's border.
  for (const int row : {4, 16, 27}) {
    for (const int column : {4, 16, 27}) {
      const std::size_t at = (static_cast<std::size_t>(row) * 32 + column) * 3;
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(normal->pixels[at + c], want[c], 3) << row << "," << column << " " << c;
    }
  }
  std::string text;
  pass_shot_result(text);
  EXPECT_EQ(text.rfind("saved ", 0), 0u) << text;
}

// Each case breaks one thing in an otherwise good setup and expects its reason both in the printed
// line and in the result text.
TEST_F(PassShot, EveryFailureIsReportedAndCounted) {
  struct Case {
    const char* reason;
    std::function<void(PassShot&)> arrange;
    u32 address = kColour;
    u64 width = 64;
  };
  const Case cases[] = {
      {"no fighter has been drawn in the last frames", [](PassShot&) { gpu_state().pass_shot.shot_view_seen = false; }},
      {"no fighter has been drawn in the last frames",
       [](PassShot& t) { t.end_frame(); t.end_frame(); t.end_frame(); }},
      {"the requested size is above 8192 a side", [](PassShot&) {}, kColour, 8193},
      {"the frame shown could not be read", [](PassShot&) {}, 0},
      {"the depth buffer is outside VRAM", [](PassShot&) { gpu_state().pass_shot.depth_address = 0; }},
      {"the depth buffer is narrower than the frame", [](PassShot&) { gpu_state().pass_shot.depth_width = 256; }},
      {"the depth buffer is narrower than the frame", [](PassShot&) { gpu_state().pass_shot.depth_width = 0; }},
      {"the depth buffer holds nothing drawn", [](PassShot& t) { t.draw_wall(0); }},
      {"the depth buffer holds nothing drawn", [](PassShot&) { gpu_state().pass_shot.shot_mapping.scale_x = 0; }},
      {"the depth buffer holds nothing drawn", [](PassShot&) { gpu_state().pass_shot.shot_mapping.scale_y = 0; }},
  };
  u64 count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // A fresh state for each case puts the result count back to 0, so the count of 1 below belongs
    // to this request alone. The fixture has already run SetUp once, hence TearDown comes first.
    TearDown();
    SetUp();
    draw_wall(100);
    // Runs after the wall is drawn, so a case can overwrite it, as draw_wall(0) does to leave
    // every depth at 0.
    c.arrange(*this);
    request_pass_shot(dir.path() / "x", c.width, 64, false);
    const std::string out = end_frame(c.address);
    EXPECT_NE(out.find(std::string("[pass shot] not written: ") + c.reason + "\n"), std::string::npos) << out;
    std::string text;
    EXPECT_EQ(pass_shot_result(text), 1u) << "a failed request still counts";
    EXPECT_EQ(text, std::string("failed: ") + c.reason);
    ++count;
  }
  EXPECT_EQ(count, std::size(cases));
  TearDown();
  SetUp();
  draw_wall(100);
  // The prefix lies below a regular file, so its directory cannot be created and writing fails
  // whatever the user's permissions.
  const auto blocked = dir.write_file("file", "x") / "shot";
  request_pass_shot(blocked, 32, 32, false);
  const std::string out = end_frame();
  EXPECT_NE(out.find("[pass shot] not written: the PNG files could not be written beside " + blocked.string()),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace talvok
