// A 2D batch on mesa's software device, built by hand: the target image follows each batch's
// size, and only the pixels the batch covers change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lavapipe.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Sprites of one texel each, one draw state apiece, all over pixel (x, 0) of a target.
struct SpriteBatch {
  std::vector<Batch2DState> states;
  std::vector<Batch2DPrim> prims;
  std::vector<u16> pixels;
  Batch2DJob job;

  SpriteBatch(int width, int height, const std::vector<u32>& texels, std::size_t count, int x) {
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0x1234);
    for (std::size_t i = 0; i < count; ++i) {
      Batch2DState& s = states.emplace_back();
      s.flags = kBatch2DTextured | kBatch2DWriteColour | kBatch2DWriteAlpha;
      s.tex_function = 3;  // replace
      s.texture_width = s.texture_height = s.tex_w = s.tex_h = 1;
      s.texture = reinterpret_cast<u64>(&texels[i]);
      s.scissor_x2 = width - 1;
      s.scissor_y2 = height - 1;
      s.first_prim = static_cast<u32>(i);
      s.prim_count = 1;
      Batch2DPrim& p = prims.emplace_back();
      p.uv0[2] = static_cast<float>(x);
      p.box[0] = p.box[2] = x;
      p.kind[0] = p.kind[1] = 1;
      p.flat_color[3] = 255;  // replace keeps the primitive's alpha
    }
    job.width = width;
    job.height = height;
    job.pixels = pixels.data();
    job.states = states.data();
    job.state_count = states.size();
    job.prims = prims.data();
    job.prim_count = prims.size();
  }
};

class BatchSubmit : public LavapipeTest {
 protected:
  void SetUp() override {
    LavapipeTest::SetUp();
    CaptureStdout();
    started_ = vulkan_start(nullptr);
    GetCapturedStdout();
    ASSERT_TRUE(started_);
  }
  void TearDown() override {
    CaptureStdout();
    LavapipeTest::TearDown();
    GetCapturedStdout();
  }
  bool started_ = false;
};

TEST_F(BatchSubmit, TheTargetFollowsEachBatchsSize) {
  const std::vector<u32> red = {0xFF0000FF};
  struct Case {
    int width, height, x;
  };
  for (const Case& c : {Case{4, 4, 3}, Case{16, 2, 9}, Case{16, 2, 15}, Case{3, 5, 0}}) {
    SpriteBatch batch(c.width, c.height, red, 1, c.x);
    ASSERT_TRUE(vulkan_draw_2d(batch.job)) << c.width << " x " << c.height;
    for (std::size_t i = 0; i < batch.pixels.size(); ++i) {
      EXPECT_EQ(batch.pixels[i], i == static_cast<std::size_t>(c.x) ? 0x801F : 0x1234)
          << c.width << " x " << c.height << " at " << i;
    }
  }
}

}  // namespace
}  // namespace talvok
