// The 60 fps mode's in-between pass: with the keep path on, the in-between draw list is drawn
// into second copies of the kept surfaces, which start as the surfaces were before the frame's
// draws; the copy set names the surfaces whose copy holds the in-between picture.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <string>

#include "native_cases.h"
#include "native_fixture.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/surface_id.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok::native_test {
namespace {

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

// A call failed on the real device by the development switch: its line, and whether the
// failing frame's surface was kept from an earlier frame (so that it is copied to its second id).
struct InBetweenFault {
  const char* fail;
  const char* line;
  bool copied;
};

class NativeInBetweenFaults : public NativeInBetween, public ::testing::WithParamInterface<InBetweenFault> {
 protected:
  void SetUp() override {
    setenv("TALVOK_DEV", "1", 1);
    setenv("TALVOK_VULKAN_FAIL", GetParam().fail, 1);
    NativeInBetween::SetUp();
  }
  void TearDown() override {
    NativeInBetween::TearDown();
    unsetenv("TALVOK_VULKAN_FAIL");
    unsetenv("TALVOK_DEV");
  }
  // Flushes the case and hands back what it printed.
  std::string flushed(const NativeCase& c, NativeRun& run, u32& paths) {
    testing::internal::CaptureStdout();
    paths = draw_flushed(c, 1, run);
    return testing::internal::GetCapturedStdout();
  }
};

// A failed in-between batch or copy costs that frame's in-between picture only: the main
// picture is drawn, the native path stays on, and the next frame has its in-between picture.
TEST_P(NativeInBetweenFaults, LosesThatFramesInBetweenPictureOnly) {
  const NativeCase c = sprite(100, 50, kRed, true);
  NativeRun& run = target(c);
  InBetweenState& s = gpu_state().in_between;
  u32 paths = 0;
  if (GetParam().copied) {
    ASSERT_EQ(flushed(c, run, paths), "");
    ASSERT_EQ(paths, 4u);
    s.in_between_set.clear();
    s.in_between_failed = false;
  }
  EXPECT_EQ(flushed(c, run, paths), GetParam().line);
  EXPECT_EQ(paths, 4u);
  EXPECT_TRUE(s.in_between_failed);
  EXPECT_FALSE(s.in_between_set.contains(kColour));
  EXPECT_TRUE(gpu_state().vulkan.native_on);
  EXPECT_EQ(at(on_gpu(kColour), 105, 110), kRed);

  s.in_between_set.clear();
  s.in_between_failed = false;
  EXPECT_EQ(flushed(sprite(200, 150, kBlue, true), run, paths), "");
  EXPECT_EQ(paths, 4u);
  EXPECT_FALSE(s.in_between_failed);
  EXPECT_TRUE(s.in_between_set.contains(kColour));
  EXPECT_EQ(at(on_gpu(surface_id(kColour, true)), 155, 110), kBlue);
}

// The frame's second native submission is its in-between batch.
INSTANTIATE_TEST_SUITE_P(
    Calls, NativeInBetweenFaults,
    ::testing::Values(InBetweenFault{"vkQueueSubmit (native):2", "[vulkan] vkQueueSubmit (native) failed (-2)\n", false},
                      InBetweenFault{"vkQueueSubmit (copy):1", "[vulkan] vkQueueSubmit (copy) failed (-2)\n", true}));

}  // namespace
}  // namespace talvok::native_test
