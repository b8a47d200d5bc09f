/*
 * Draws small jobs on the software device and compares the pixels read back at one, two and four
 * samples, together with the renderer's MSAA counters. Shapes are turned into a Job, whose
 * record() yields the NativeFrameJob given to vulkan_draw_native. Surfaces and their multisampled
 * twins stay between jobs, so a later job can build on an earlier one until vulkan_drop_surfaces
 * is called. The counters are not cleared by that call and add up over a whole test. The sample
 * count has to be set before the draw it is meant for.
 */
#include <gtest/gtest.h>
#include <vulkan/vulkan.h>

#include <array>
#include <string>
#include <vector>

#include "device/vulkan_state.h"
#include "lavapipe.h"
#include "native/surface_images.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

constexpr int kSize = 32;
constexpr u32 kMsaaSurface = 0x04000000;
constexpr u16 kRed = 0x801F;   // opaque red as the PSP stores it
constexpr u16 kBlue = 0xFC00;  // opaque blue

// A flat quad, a triangle or a clear over pixels, with the job's target size.
struct Shape {
  std::vector<std::array<float, 2>> corners;  // 3 or 6 corners (two triangles)
  float z = 0;
  u16 colour = 0;
  bool clear = false;
  bool depth_test = false;
  bool depth_write = false;
  // Left, top, right and bottom, the last two inclusive, so the default covers the whole 32 x 32
  // target.
  int scissor[4] = {0, 0, kSize - 1, kSize - 1};
};

// Two triangles sharing a diagonal. With whole-number corners the edges run between pixels: 4 to
// 20 covers pixels 4 to 19, each wholly inside. Four samples then give the same picture as one,
// which the exact comparisons of squares below rely on.
Shape rectangle(float x1, float y1, float x2, float y2, float z, u16 colour) {
  Shape s;
  s.corners = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y1}, {x2, y2}, {x1, y2}};
  s.z = z;
  s.colour = colour;
  return s;
}

// Covers the whole target and writes both colour and depth, which lets a job be drawn multisampled
// when no twins hold its picture yet. The colour is black with the top bit set.
Shape full_clear(float z) {
  Shape s = rectangle(0, 0, kSize, kSize, z, 0x8000);
  s.clear = true;
  s.depth_write = true;
  return s;
}

// One job's records, kept alive while the job is drawn.
class Job {
 public:
  explicit Job(const std::vector<Shape>& shapes) {
    for (const Shape& shape : shapes) {
      NativeDrawState s;
      s.flags = shape.clear ? 1 : 0;
      s.clear = shape.clear ? 1 : 0;
      s.depth_test = shape.depth_test ? 1 : 0;
      s.depth_write = shape.depth_write ? 1 : 0;
      s.depth_func = 4;  // less
      s.scissor_x1 = shape.scissor[0];
      s.scissor_y1 = shape.scissor[1];
      s.scissor_x2 = shape.scissor[2];
      s.scissor_y2 = shape.scissor[3];
      // Taken before this shape's corners are added, so it is the index of the first of them. For
      // a clear followed by a triangle, the clear has vertices 0 to 5 and the triangle starts at 6
      // with a count of 3.
      s.first_vertex = static_cast<u32>(vertices_.size());
      s.vertex_count = static_cast<u32>(shape.corners.size());
      states_.push_back(s);
      // Widens each five-bit channel to 0 to 255, red from the low bits: 0x801F gives 255, 0, 0.
      // The top bit is not read here; the tint's alpha is 255 for every shape.
      const float rgb[3] = {static_cast<float>((shape.colour & 31) * 255 / 31),
                            static_cast<float>(((shape.colour >> 5) & 31) * 255 / 31),
                            static_cast<float>(((shape.colour >> 10) & 31) * 255 / 31)};
      for (const auto& corner : shape.corners) {
        NativeVertex v;
        v.place[0] = corner[0];
        v.place[1] = corner[1];
        v.place[2] = shape.z;
        v.place[3] = 1;
        v.tint[0] = rgb[0];
        v.tint[1] = rgb[1];
        v.tint[2] = rgb[2];
        v.tint[3] = 255;
        vertices_.push_back(v);
      }
    }
  }

  // The record only points into this Job and the caller's vectors, so all of them must outlive the
  // draw. Passing a depth vector also asks for the depth to be downloaded, which makes the job
  // draw single-sample; pass null where a multisampled draw is wanted.
  NativeFrameJob record(std::vector<u16>& colour, std::vector<u16>* depth) const {
    NativeFrameJob j;
    j.width = j.height = kSize;
    j.colour_pixels = colour.data();
    j.depth_pixels = depth != nullptr ? depth->data() : nullptr;
    j.colour_surface = kMsaaSurface;
    j.colour_download = true;
    j.depth_download = depth != nullptr;
    j.states = states_.data();
    j.state_count = states_.size();
    j.vertices = vertices_.data();
    j.vertex_count = vertices_.size();
    return j;
  }

 private:
  std::vector<NativeDrawState> states_;
  std::vector<NativeVertex> vertices_;
};

class MsaaJobs : public LavapipeTest {
 protected:
  void SetUp() override {
    LavapipeTest::SetUp();
    CaptureStdout();
    const bool started = vulkan_start(nullptr);
    // The capture is ended before the assertion: returning from here with it open would make the
    // next CaptureStdout abort, as only one may run at a time.
    start_lines_ = GetCapturedStdout();
    ASSERT_TRUE(started);
    // A skip here keeps the test body from running, but TearDown still does.
    if (vulkan_state().msaa_max < 4) GTEST_SKIP() << "the device draws no 4 samples for the native formats";
  }
  // Stopping the renderer may print its totals, so they are captured and dropped. A test that has
  // already called vulkan_stop passes through it a second time here.
  void TearDown() override {
    CaptureStdout();
    LavapipeTest::TearDown();
    GetCapturedStdout();
  }

  static void set_samples(int samples) {
    GraphicsSettings g;
    g.graphics_msaa = samples;
    vulkan_set_graphics(g);
  }

  std::string start_lines_;
};

// Not built on the fixture, which skips devices below four samples: the line for a device without
// multisampling has to be checked too. It therefore sets up, stops and checks the validation
// errors itself.
TEST(MsaaLine, TheStartLineNamesTheCountsBothNativeFormatsAllow) {
  use_lavapipe();
  reset_vulkan_for_tests();
  CaptureStdout();
  const bool started = vulkan_start(nullptr);
  const std::string lines = GetCapturedStdout();
  ASSERT_TRUE(started);
  const VulkanState& v = vulkan_state();
  VkImageFormatProperties colour{};
  VkImageFormatProperties depth{};
  ASSERT_EQ(vkGetPhysicalDeviceImageFormatProperties(v.physical_device, VK_FORMAT_A1R5G5B5_UNORM_PACK16,
                                                     VK_IMAGE_TYPE_2D, VK_IMAGE_TILING_OPTIMAL,
                                                     VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT, 0, &colour),
            VK_SUCCESS);
  ASSERT_EQ(vkGetPhysicalDeviceImageFormatProperties(
                v.physical_device, VK_FORMAT_D16_UNORM, VK_IMAGE_TYPE_2D, VK_IMAGE_TILING_OPTIMAL,
                VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT, 0, &depth),
            VK_SUCCESS);
  // Colour and depth are drawn in one pass with one sample count, so only counts both formats
  // allow are of use. If colour allowed 1, 2 and 4 but depth only 1 and 2, the answer would be 2.
  // Counts above 4 are not considered.
  const VkSampleCountFlags both = colour.sampleCounts & depth.sampleCounts;
  const int expected = (both & VK_SAMPLE_COUNT_4_BIT) != 0 ? 4 : (both & VK_SAMPLE_COUNT_2_BIT) != 0 ? 2 : 1;
  EXPECT_EQ(v.msaa_max, expected);
  if (expected == 1) {
    EXPECT_NE(lines.find("[vulkan] no multisampling for the framebuffer's formats: MSAA is not drawn\n"),
              std::string::npos)
        << lines;
  } else {
    EXPECT_NE(lines.find("[vulkan] MSAA: up to " + std::to_string(expected) + " samples\n"), std::string::npos)
        << lines;
  }
  CaptureStdout();
  vulkan_stop();
  GetCapturedStdout();
  EXPECT_EQ(vulkan_validation_errors(), 0u);
}

// A red triangle over a cleared target, drawn with the samples given.
std::vector<u16> triangle_picture(int samples) {
  GraphicsSettings g;
  g.graphics_msaa = samples;
  vulkan_set_graphics(g);
  Shape triangle;
  triangle.corners = {{2, 3}, {29, 9}, {7, 30}};
  triangle.colour = kRed;
  const Job job({full_clear(65535), triangle});
  std::vector<u16> colour(kSize * kSize, 0);
  EXPECT_TRUE(vulkan_draw_native(job.record(colour, nullptr)));
  // Without this the next run would find this run's surface and twins still there, and its result
  // would depend on the order of the runs.
  vulkan_drop_surfaces();
  return colour;
}

// The single-sample picture decides what each pixel is. Where it and its eight neighbours are
// equal, no edge is near and the four-sample pixel must match exactly. Elsewhere a pixel that is
// neither red nor the clear colour counts as blended. The outermost rows and columns are left out
// so that each pixel looked at has all its neighbours.
TEST_F(MsaaJobs, AtFourSamplesInteriorPixelsEqualTheSingleSamplePictureAndEdgesAreBlended) {
  const std::vector<u16> single = triangle_picture(1);
  const std::vector<u16> four = triangle_picture(4);
  EXPECT_EQ(vulkan_state().msaa.drawn, 1u);
  int interior = 0;
  int blended = 0;
  for (int y = 1; y + 1 < kSize; ++y) {
    for (int x = 1; x + 1 < kSize; ++x) {
      const u16 here = single[static_cast<std::size_t>(y * kSize + x)];
      bool flat = true;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) flat = flat && single[static_cast<std::size_t>((y + dy) * kSize + x + dx)] == here;
      }
      const u16 got = four[static_cast<std::size_t>(y * kSize + x)];
      if (flat) {
        ++interior;
        EXPECT_EQ(got, here) << "interior pixel " << x << ", " << y;
      } else if (got != kRed && got != 0x8000) {
        ++blended;
      }
    }
  }
  // Of the 900 pixels looked at, enough must fall on either side; otherwise an empty or unblended
  // picture could pass the loop unnoticed.
  EXPECT_GT(interior, 300);
  EXPECT_GT(blended, 10) << "the edges are between red and the clear colour";
}

// A near red square drawn multisampled (or not), then a farther blue square drawn single-sample
// with a depth test: the depth the second job tests against must be the first job's.
struct DepthRun {
  std::vector<u16> colour = std::vector<u16>(kSize * kSize, 0);
  std::vector<u16> depth = std::vector<u16>(kSize * kSize, 0);
};

// The red square at 20000 passes against the cleared 65535 and writes its depth. The blue one at
// 30000 then fails where they overlap, pixels 10 to 19, and passes elsewhere. It writes no depth,
// so the depth read back is the first job's alone.
DepthRun depth_run(int samples) {
  GraphicsSettings g;
  g.graphics_msaa = samples;
  vulkan_set_graphics(g);
  Shape near = rectangle(4, 4, 20, 20, 20000, kRed);
  near.depth_test = near.depth_write = true;
  Shape far = rectangle(10, 10, 28, 28, 30000, kBlue);
  far.depth_test = true;
  DepthRun run;
  const Job first({full_clear(65535), near});
  std::vector<u16> ignored(kSize * kSize, 0);
  EXPECT_TRUE(vulkan_draw_native(first.record(ignored, nullptr)));
  // This job has no clear and uploads nothing, so it draws on what the first one left. Its depth
  // download makes it single-sample even when four samples are set.
  const Job second({far});
  EXPECT_TRUE(vulkan_draw_native(second.record(run.colour, &run.depth)));
  vulkan_drop_surfaces();
  return run;
}

TEST_F(MsaaJobs, ASingleSampleJobAfterAMultisampledOneHidesWhatAnAllSingleRunHides) {
  const DepthRun single = depth_run(1);
  EXPECT_EQ(vulkan_state().msaa.depth_copies, 0u);
  const DepthRun mixed = depth_run(4);
  const MsaaCounters& m = vulkan_state().msaa;
  EXPECT_EQ(m.drawn, 1u);
  // Only the second run adds to this count: the first one downloads depth as well, but with one
  // sample asked for it is not counted here.
  EXPECT_EQ(m.not_cpu, 1u) << "the depth download draws single-sample";
  EXPECT_EQ(m.depth_copies, 1u);
  EXPECT_EQ(mixed.colour, single.colour);
  EXPECT_EQ(mixed.depth, single.depth);
  // Pixel 12, 12 lies in both squares and stays red; 24, 24 lies in the blue one only. These
  // checks keep two equally wrong runs from passing as equal.
  EXPECT_EQ(single.colour[12 * kSize + 12], kRed) << "the blue square is hidden where the red one is nearer";
  EXPECT_EQ(single.colour[24 * kSize + 24], kBlue);
}

// The depth of a job drawn multisampled from the start, read back: a depth surface only its twin
// has drawn into is read through the depth copy.
std::vector<u16> depth_read_back(int samples) {
  GraphicsSettings g;
  g.graphics_msaa = samples;
  vulkan_set_graphics(g);
  Shape near = rectangle(4, 4, 20, 20, 20000, kRed);
  near.depth_test = near.depth_write = true;
  const Job job({full_clear(65535), near});
  std::vector<u16> colour(kSize * kSize, 0);
  // The depth is not asked for along with the draw, since that would make the job single-sample
  // and leave nothing to copy from a twin.
  EXPECT_TRUE(vulkan_draw_native(job.record(colour, nullptr)));
  std::vector<u16> depth(kSize * kSize, 0);
  // The record names no depth surface, so the depth is looked up by the id derived from the colour
  // surface. The size is in bytes, two for each depth value.
  EXPECT_TRUE(vulkan_read_surface(own_depth_id(kMsaaSurface), depth.data(), depth.size() * 2));
  vulkan_drop_surfaces();
  return depth;
}

TEST_F(MsaaJobs, TheDepthOfAMultisampledJobIsReadBackAsASingleSampleRunWritesIt) {
  const std::vector<u16> single = depth_read_back(1);
  const std::vector<u16> four = depth_read_back(4);
  EXPECT_EQ(four, single);
  EXPECT_LT(single[12 * kSize + 12], single[0]) << "the square is nearer than the cleared depth";
  EXPECT_EQ(vulkan_state().msaa.depth_copies, 1u);
}

// Four jobs in a row: the cleared one is multisampled, the second is too because it stays inside
// what the twins hold, the upload is single-sample, and the last, the same draw as the second, is
// refused because the twins no longer hold the current picture.
TEST_F(MsaaJobs, AnUploadDrawsSingleSampleAndTheNextJobNeedsAClearAgain) {
  set_samples(4);
  std::vector<u16> colour(kSize * kSize, 0);
  const Job cleared({full_clear(65535), rectangle(4, 4, 8, 8, 0, kRed)});
  ASSERT_TRUE(vulkan_draw_native(cleared.record(colour, nullptr)));
  const Job inside({rectangle(10, 10, 12, 12, 0, kBlue)});
  ASSERT_TRUE(vulkan_draw_native(inside.record(colour, nullptr)));
  EXPECT_EQ(vulkan_state().msaa.drawn, 2u) << "the twins held the picture";
  // The upload sends the same vector the earlier jobs downloaded into, so it already contains the
  // red square; that is why the square can still be expected at the end.
  NativeFrameJob upload = inside.record(colour, nullptr);
  upload.colour_upload = true;
  ASSERT_TRUE(vulkan_draw_native(upload));
  ASSERT_TRUE(vulkan_draw_native(inside.record(colour, nullptr)));
  const MsaaCounters& m = vulkan_state().msaa;
  EXPECT_EQ(m.drawn, 2u);
  EXPECT_EQ(m.not_cpu, 1u);
  EXPECT_EQ(m.not_twins, 1u);
  EXPECT_EQ(colour[11 * kSize + 11], kBlue);
  EXPECT_EQ(colour[5 * kSize + 5], kRed) << "the uploaded picture is kept";
  // Two single-sample jobs ran after the twins drew, yet the depth was copied once: the second of
  // them found it already up to date.
  EXPECT_EQ(vulkan_state().msaa.depth_copies, 1u) << "the single-sample job took the depth its twin drew";
  CaptureStdout();
  // Stopping prints the totals, so the counters are checked before this and the printed line after
  // it.
  vulkan_stop();
  const std::string lines = GetCapturedStdout();
  EXPECT_NE(lines.find("Vulkan MSAA: 2 jobs drawn multisampled; not: 1 (pixels brought from or taken to the CPU), 1 "
                       "(the twins did not hold the picture), 0 (MSAA off or Classic); 1 depth copies\n"),
            std::string::npos)
      << lines;
}

// Twins belong to one sample count. The first job makes them with 2; after the change to 4 a job
// without a clear cannot use them and draws single-sample; the cleared job then needs no earlier
// picture, so the twins are made anew with 4. The first and third jobs are the two counted as
// drawn.
TEST_F(MsaaJobs, TwoSamplesAskedOfAFourSampleDeviceDrawTwoAndChangingTheCountRemakesTheTwins) {
  if (vulkan_state().msaa_passes[0] == VK_NULL_HANDLE) GTEST_SKIP() << "the device draws no 2 samples";
  set_samples(2);
  std::vector<u16> colour(kSize * kSize, 0);
  const Job cleared({full_clear(65535), rectangle(4, 4, 8, 8, 0, kRed)});
  ASSERT_TRUE(vulkan_draw_native(cleared.record(colour, nullptr)));
  EXPECT_EQ(vulkan_state().surfaces.at(kMsaaSurface).twin_samples, 2);
  set_samples(4);
  const Job inside({rectangle(10, 10, 12, 12, 0, kBlue)});
  ASSERT_TRUE(vulkan_draw_native(inside.record(colour, nullptr)));
  EXPECT_EQ(vulkan_state().msaa.not_twins, 1u) << "the twins hold the picture with 2 samples, not 4";
  ASSERT_TRUE(vulkan_draw_native(cleared.record(colour, nullptr)));
  EXPECT_EQ(vulkan_state().surfaces.at(kMsaaSurface).twin_samples, 4);
  EXPECT_EQ(vulkan_state().msaa.drawn, 2u);
}

}  // namespace
}  // namespace talvok
