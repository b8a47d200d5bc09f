// The ways a kept surface's picture leaves the GPU: a download, the four readback slots, a copy
// into another surface; and what each refuses.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "device/vulkan_state.h"
#include "lavapipe.h"
#include "native/surface_images.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

constexpr u32 kSurface = 0x04000000;
constexpr u32 kOther = 0x04100000;
constexpr int kSide = 16;
// Two bytes a pixel: 16 * 16 * 2 = 512.
constexpr u64 kBytes = kSide * kSide * 2;

// Starts the renderer off screen for each test and swallows what start and teardown print. The
// draws go through fill, which leaves its result on the GPU, so a test has to download a surface
// to see its pixels.
class SurfaceTransfers : public LavapipeTest {
 protected:
  void SetUp() override {
    LavapipeTest::SetUp();
    CaptureStdout();
    const bool started = vulkan_start(nullptr);
    GetCapturedStdout();
    ASSERT_TRUE(started);
  }
  void TearDown() override {
    CaptureStdout();
    LavapipeTest::TearDown();
    GetCapturedStdout();
  }

  // Fills the kept surface with one colour (R, G, B 0 to 255), or with a surface texture tinted
  // so, nothing brought back.
  void fill(u32 surface, float r, float g, float b, u32 surface_texture = 0) {
    state_ = NativeDrawState{};
    if (surface_texture != 0) {
      state_.flags = 2 | 256;  // textured, red and blue exchanged
      state_.fb_surface = surface_texture;
      state_.texture_size[0] = state_.texture_size[1] = kSide;
    }
    // The scissor's far edges are inclusive: 15 still lets column and row 15 be drawn, which the
    // download test checks at the last pixel.
    state_.scissor_x2 = state_.scissor_y2 = kSide - 1;
    state_.vertex_count = 6;
    // Two triangles that together cover the 16 by 16 square. The same numbers serve as texel
    // coordinates, so a surface texture lands on the target pixel for pixel.
    const float corners[6][2] = {{0, 0}, {16, 0}, {0, 16}, {16, 0}, {16, 16}, {0, 16}};
    for (int i = 0; i < 6; ++i) {
      NativeVertex& v = vertices_[static_cast<std::size_t>(i)];
      v = NativeVertex{};
      v.place[0] = v.texel[0] = corners[i][0];
      v.place[1] = v.texel[1] = corners[i][1];
      v.place[3] = 1;
      v.tint[0] = r, v.tint[1] = g, v.tint[2] = b, v.tint[3] = 255;
    }
    NativeFrameJob job;
    job.width = job.height = kSide;
    // The job holds pointers only. The pixels, state and vertices are fixture members, so they
    // outlast this local job; the next fill overwrites the state and vertices.
    job.colour_pixels = host_.data();
    job.colour_surface = surface;
    job.colour_upload = true;
    job.states = &state_;
    job.state_count = 1;
    job.vertices = vertices_.data();
    job.vertex_count = vertices_.size();
    ASSERT_TRUE(vulkan_draw_native(job));
  }

  // A surface made on the GPU that no job or copy has written.
  static void make_undrawn(u32 surface, int side) {
    // get_surface_image is called directly here, not through an entry point of the renderer, so
    // the test holds the renderer's mutex itself.
    const std::lock_guard lock(vulkan_mutex());
    ASSERT_NE(get_surface_image(surface, side, side, false), nullptr);
  }

  std::vector<u16> host_ = std::vector<u16>(kSide * kSide, 0);
  NativeDrawState state_;
  std::vector<NativeVertex> vertices_ = std::vector<NativeVertex>(6);
};

TEST_F(SurfaceTransfers, ADownloadNeedsTheWholeLengthAndCountsARoundTrip) {
  fill(kSurface, 255, 0, 0);
  // Taken after the fill, so the checks below count only what the downloads add.
  const u64 trips = vulkan_stats().surface_round_trips;
  std::vector<u16> out(kSide * kSide, 0);
  // One byte short, 511 of 512, is refused outright: nothing is written to the buffer and no round
  // trip is counted.
  EXPECT_FALSE(vulkan_read_surface(kSurface, out.data(), kBytes - 1));
  EXPECT_EQ(vulkan_stats().surface_round_trips, trips) << "nothing was submitted";
  EXPECT_EQ(out[0], 0);
  ASSERT_TRUE(vulkan_read_surface(kSurface, out.data(), kBytes));
  // Red sits in the low five bits and alpha in the top one: 255 becomes 31, or 0x001F, and full
  // alpha adds 0x8000.
  EXPECT_EQ(out[0], 0x801F);
  EXPECT_EQ(out[kSide * kSide - 1], 0x801F);
  EXPECT_EQ(vulkan_stats().surface_round_trips, trips + 1);
  EXPECT_FALSE(vulkan_read_surface(0x04200000, out.data(), kBytes)) << "no such surface";
}

TEST_F(SurfaceTransfers, ASurfaceNeverDrawnCannotBeReadCopiedOrReadBack) {
  // The image exists but holds no picture, so the refusals below come from its never having been
  // written, not from a missing surface.
  make_undrawn(kSurface, kSide);
  std::vector<u16> out(kSide * kSide, 0);
  EXPECT_FALSE(vulkan_read_surface(kSurface, out.data(), kBytes));
  EXPECT_FALSE(vulkan_copy_surface(kSurface, kOther));
  EXPECT_EQ(vulkan_begin_readback(kSurface), -1);
}

TEST_F(SurfaceTransfers, FourReadbacksRunAtOnceAndTheFifthFindsNoSlot) {
  fill(kSurface, 0, 255, 0);
  // Slots are handed out from 0 upwards and stay taken until finished, even when they read the
  // same surface.
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(vulkan_begin_readback(kSurface), slot);
  EXPECT_EQ(vulkan_begin_readback(kSurface), -1);
  EXPECT_EQ(vulkan_finish_readback(-1), nullptr);
  EXPECT_EQ(vulkan_finish_readback(4), nullptr);
  const u16* pixels = vulkan_finish_readback(2);
  ASSERT_NE(pixels, nullptr);
  // Green fills bits 5 to 9: 31 << 5 is 0x03E0, plus 0x8000 for alpha.
  EXPECT_EQ(pixels[0], 0x83E0);
  EXPECT_EQ(vulkan_finish_readback(2), nullptr) << "a slot is finished once";
  // Slots 0, 1 and 3 are still taken, so the slot just finished is the one given out again.
  EXPECT_EQ(vulkan_begin_readback(kSurface), 2) << "the first free slot";
}

TEST_F(SurfaceTransfers, ACopyIntoASurfaceOfAnotherSizeRemakesItAndItsFramebuffersGo) {
  fill(kSurface, 0, 0, 255);
  fill(kOther, 255, 0, 0);
  // One framebuffer for each of the two surfaces drawn.
  EXPECT_EQ(vulkan_state().framebuffers.size(), 2u);
  {
    const std::lock_guard lock(vulkan_mutex());
    // Asking for a kept surface at another size, here 8 by 8 instead of 16 by 16, re-makes its
    // image.
    ASSERT_NE(get_surface_image(kOther, 8, 8, false), nullptr);  // the GE handed it smaller
  }
  EXPECT_TRUE(vulkan_state().framebuffers.empty()) << "re-making a surface drops every framebuffer";
  ASSERT_TRUE(vulkan_copy_surface(kSurface, kOther));
  // The copy takes the source's size, so the target is back to 16 by 16.
  EXPECT_EQ(vulkan_state().surfaces.at(kOther).width, kSide);
  std::vector<u16> out(kSide * kSide, 0);
  ASSERT_TRUE(vulkan_read_surface(kOther, out.data(), kBytes));
  // Column 7 of row 5, at index 87. Blue fills bits 10 to 14: 31 << 10 is 0x7C00, and alpha makes
  // it 0xFC00.
  EXPECT_EQ(out[5 * kSide + 7], 0xFC00);
  // A surface cannot be copied onto itself.
  EXPECT_FALSE(vulkan_copy_surface(kSurface, kSurface));
}

TEST_F(SurfaceTransfers, ADroppedSurfaceGoesWithItsFramebuffersAndItsOwnDepth) {
  fill(kSurface, 0, 0, 255);
  fill(kOther, 255, 0, 0);
  vulkan_drop_surface(kSurface);
  const VulkanState& v = vulkan_state();
  EXPECT_FALSE(v.surfaces.contains(kSurface));
  // Drawing gave each surface a depth surface of its own, kept in the same map under an id derived
  // from the colour surface's. Dropping the colour surface has to take that entry along and leave
  // the other surface's alone.
  EXPECT_FALSE(v.surfaces.contains(own_depth_id(kSurface)));
  EXPECT_TRUE(v.surfaces.contains(own_depth_id(kOther)));
  EXPECT_EQ(v.framebuffers.size(), 1u);
  std::vector<u16> out(kSide * kSide, 0);
  EXPECT_FALSE(vulkan_read_surface(kSurface, out.data(), kBytes));
  ASSERT_TRUE(vulkan_read_surface(kOther, out.data(), kBytes));
  EXPECT_EQ(out[0], 0x801F);
}

// The 1-based ids of the frame's surface textures, sampled by later draws; a texture made in
// frame n goes at the end of frame n + 1, once the submissions that read it have finished (the
// validation layer reports a texture destroyed while in use).
TEST_F(SurfaceTransfers, SurfaceTexturesAreNumberedInTheirFrameAndGoAfterTwoFrameEnds) {
  make_undrawn(kOther, kSide);
  EXPECT_EQ(vulkan_surface_texture(kOther), 0) << "never drawn";
  fill(kSurface, 255, 0, 0);
  EXPECT_EQ(vulkan_surface_texture(own_depth_id(kSurface)), 0) << "a depth surface";
  EXPECT_EQ(vulkan_surface_texture(kSurface), 1);
  // Each call makes a new texture, even for the same surface, so ids 1 and 2 both show the red
  // picture and two textures are counted below.
  EXPECT_EQ(vulkan_surface_texture(kSurface), 2);
  // A white tint leaves the sampled colour as it is, so the red read back can only come from
  // texture 2.
  fill(kOther, 255, 255, 255, 2);
  std::vector<u16> out(kSide * kSide, 0);
  ASSERT_TRUE(vulkan_read_surface(kOther, out.data(), kBytes));
  EXPECT_EQ(out[5 * kSide + 9], 0x801F) << "the draw sampled the red surface";
  fill(kOther, 255, 255, 255, 1);  // left running past both frame ends
  const VulkanState& v = vulkan_state();
  // The first frame end moves the textures from generation 0 to generation 1, leaving 0 empty for
  // the new frame.
  vulkan_end_frame();
  EXPECT_TRUE(v.generations[0].textures.empty());
  EXPECT_EQ(v.generations[1].textures.size(), 2u) << "still alive for the frame's submissions";
  // Nothing has read the last fill back, so its job is still pending; without that, the wait
  // checked after the second frame end would prove nothing.
  ASSERT_TRUE(vulkan_kept().job_pending);
  vulkan_end_frame();
  EXPECT_FALSE(vulkan_kept().job_pending) << "the draw that read them was waited for first";
  EXPECT_TRUE(v.generations[0].textures.empty());
  EXPECT_TRUE(v.generations[1].textures.empty());
  fill(kOther, 0, 255, 0, 1);
  ASSERT_TRUE(vulkan_read_surface(kOther, out.data(), kBytes));
  // The green tint comes through unchanged, so the blank texel acts as white.
  EXPECT_EQ(out[0], 0x83E0) << "an id of an older frame names no texture: the blank texel is sampled";
  EXPECT_EQ(vulkan_surface_texture(kSurface), 1) << "the numbering starts again";
  vulkan_drop_surfaces();
  EXPECT_TRUE(v.generations[0].textures.empty()) << "dropping the surfaces drops their textures";
}

}  // namespace
}  // namespace talvok
