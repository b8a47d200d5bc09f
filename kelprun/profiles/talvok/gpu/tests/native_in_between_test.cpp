// The 60 fps mode's in-between pass: with the keep path on, the in-between draw list is drawn
// into second copies of the kept surfaces, which start as the surfaces were before the frame's
// draws; the copy set names the surfaces whose copy holds the in-between picture.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "native_cases.h"
#include "native_fixture.h"
#include "raster_fixture.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/surface_id.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok::native_test {
namespace {

using raster_test::rectangle;
using raster_test::vertex;

constexpr u32 kColour = surface_id(0x04000000);
constexpr u16 kRed = 0x801F;
constexpr u16 kBlue = 0xFC00;

class NativeInBetween : public NativeFixture {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(TALVOK_LAVAPIPE_ICD)) GTEST_SKIP() << "no mesa software Vulkan device here";
    NativeFixture::SetUp();
    gpu_state().vulkan.keep_on_gpu = true;
    gpu_state().in_between.in_between_active = true;
  }
  // The surfaces point at the runs: they go before the runs do.
  void TearDown() override {
    drop_native_surfaces();
    NativeFixture::TearDown();
  }
  NativeRun& target(const NativeCase& c) { return runs_.emplace_back(blank_run(c, 1)); }

  // The colour pixels of a surface on the GPU.
  static std::vector<u16> on_gpu(u32 id) {
    std::vector<u16> pixels(480 * 272);
    EXPECT_TRUE(vulkan_read_surface(id, pixels.data(), pixels.size() * 2)) << std::hex << id;
    return pixels;
  }
  static u16 at(const std::vector<u16>& pixels, int x, int y) { return pixels[static_cast<std::size_t>(y) * 480 + x]; }

 private:
  std::deque<NativeRun> runs_;
};

// A 20 x 20 sprite of the colour at x now (main list) and at x between (in-between list), with
// a clear of the whole target first when asked.
NativeCase sprite(float now, float between, u16 colour, bool clear) {
  NativeCase c;
  c.name = "a sprite";
  c.with_depth = false;
  const float r = (colour & 31) != 0 ? 255 : 0, b = (colour & 0x7C00) != 0 ? 255 : 0;
  DrawState cleared = plain_state();
  cleared.flags.clear = 1;
  c.states = {cleared, plain_state()};
  if (clear) {
    c.draws.append(rectangle(vertex(0, 0, 0, 0, 0, 0, 255), vertex(480, 272, 0, 0, 0, 0, 255), 0));
    c.in_between_draws.append(c.draws[0]);
  }
  c.draws.append(rectangle(vertex(now, 100, 0, r, 0, b), vertex(now + 20, 120, 0, r, 0, b), 1));
  c.in_between_draws.append(rectangle(vertex(between, 100, 0, r, 0, b), vertex(between + 20, 120, 0, r, 0, b), 1));
  return c;
}

TEST_F(NativeInBetween, TheSecondCopyHoldsTheInBetweenPicture) {
  const NativeCase c = sprite(100, 50, kRed, true);
  NativeRun& run = target(c);
  ASSERT_EQ(draw_flushed(c, 1, run), 4u);
  const InBetweenState& s = gpu_state().in_between;
  EXPECT_TRUE(s.in_between_drawn);
  EXPECT_TRUE(s.in_between_set.contains(kColour));
  const std::vector<u16> now = on_gpu(kColour), between = on_gpu(surface_id(kColour, true));
  EXPECT_EQ(at(now, 105, 110), kRed);
  EXPECT_EQ(at(now, 55, 110), 0x8000);
  EXPECT_EQ(at(between, 55, 110), kRed);
  EXPECT_EQ(at(between, 105, 110), 0x8000);
  EXPECT_EQ(run.colour[110 * 480 + 55], c.background) << "the host pixels are not touched";
}

// A second flush of the frame draws on both pictures as they are: the copy is made once.
TEST_F(NativeInBetween, ALaterFlushOfTheFrameDrawsOnTheCopyAsItIs) {
  const NativeCase first = sprite(100, 50, kRed, true), second = sprite(300, 250, kBlue, false);
  NativeRun& run = target(first);
  ASSERT_EQ(draw_flushed(first, 1, run), 4u);
  ASSERT_EQ(draw_flushed(second, 1, run), 4u);
  const std::vector<u16> now = on_gpu(kColour), between = on_gpu(surface_id(kColour, true));
  EXPECT_EQ(at(now, 105, 110), kRed);
  EXPECT_EQ(at(now, 305, 110), kBlue);
  EXPECT_EQ(at(between, 55, 110), kRed);
  EXPECT_EQ(at(between, 255, 110), kBlue);
  EXPECT_EQ(at(between, 105, 110), 0x8000) << "the copy was not made again from the main picture";
}

// A surface the main pass filled from host memory but the in-between pass never drew has no
// in-between picture.
TEST_F(NativeInBetween, AnEmptyInBetweenListLeavesNoCopyOfAnUploadedSurface) {
  NativeCase c = sprite(100, 50, kRed, true);
  c.in_between_draws.clear();
  NativeRun& run = target(c);
  ASSERT_EQ(draw_flushed(c, 1, run), 4u);
  EXPECT_TRUE(gpu_state().in_between.in_between_drawn);
  EXPECT_TRUE(gpu_state().in_between.in_between_set.empty());
}

// Off (the 60 fps mode, the keep path, or with verification), nothing is drawn twice and the
// copy set empties.
TEST_F(NativeInBetween, WithoutTheModeTheCopySetEmpties) {
  const NativeCase c = sprite(100, 50, kRed, true);
  NativeRun& run = target(c);
  ASSERT_EQ(draw_flushed(c, 1, run), 4u);
  ASSERT_FALSE(gpu_state().in_between.in_between_set.empty());
  struct Case {
    const char* name;
    bool active, keep, verify;
  };
  for (const Case& off : {Case{"60 fps off", false, true, false}, Case{"keep off", true, false, false},
                          Case{"verification on", true, true, true}}) {
    InBetweenState& s = gpu_state().in_between;
    s.in_between_set = {kColour};
    s.in_between_drawn = false;
    s.in_between_active = off.active;
    gpu_state().vulkan.keep_on_gpu = off.keep;
    gpu_state().vulkan.verify = off.verify;
    ASSERT_EQ(draw_flushed(c, 1, run), 4u) << off.name;
    EXPECT_TRUE(s.in_between_set.empty()) << off.name;
    EXPECT_FALSE(s.in_between_drawn) << off.name;
  }
}

}  // namespace
}  // namespace talvok::native_test
