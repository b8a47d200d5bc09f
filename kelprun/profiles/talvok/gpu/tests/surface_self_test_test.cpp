/*
 * Runs gpu_self_test against a framebuffer that was never really rasterized and compares what it
 * prints. The fixture attaches a Surface, paints it with a byte pattern, ends the frame and
 * captures standard output, so the expected lines double as a record of the guard faults and
 * write-backs that happened. A further test binds more framebuffer textures than the record keeps
 * and reads the earlier copies back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "diagnostics/gpu_self_test.h"
#include "kelprun/runtime.h"
#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/texture_cache.h"
#include "talvok/settings/settings_state.h"
#include "texture/framebuffer_texture.h"

namespace talvok::test {
namespace {

constexpr u32 kFramebuffer = 0x04000000;

class SelfTest : public ::testing::Test {
 protected:
  // The reset comes first because the runtime and settings pointers are stored in the state it
  // clears.
  void SetUp() override {
    reset_gpu_state();
    gpu_state().raster.runtime = &rt;
    install_guard_handler(rt);
    gpu_state().captures.settings = &settings;
  }
  // gpu_state() outlives the fixture and points at rt and settings, so it is reset before those
  // members are destroyed.
  void TearDown() override { reset_gpu_state(); }

  // One drawn frame into a framebuffer of the format, its Surface painted with a gradient.
  void draw_frame(i32 format, u32 stride = 512) {
    // At scale 1 there is no Surface to paint, and the at() below would throw.
    if (render_scale() == 1) return;
    DrawState state;
    state.target.colour_address = static_cast<i32>(kFramebuffer);
    state.target.colour_stride = stride;
    state.target.format = format;
    attach_surface_targets(rt, state);
    Surface& s = gpu_state().surfaces.colour_surfaces.at(kFramebuffer);
    // The value climbs by nearly two per byte and wraps at 256: bytes 0 to 3 become 0, 1, 3 and 5.
    // Neighbouring pixels differ, so a picture copied to the wrong place does not compare equal.
    for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<u8>(i * 13 / 7);
  }

  std::string run(i32 scale, i32 format, u32 stride = 512) {
    // The scale has to be set before draw_frame, which makes its Surface at the current scale.
    settings.live.render_scale = scale;
    draw_frame(format, stride);
    surfaces_frame_end(rt);
    testing::internal::CaptureStdout();
    // The address is passed with bit 30 set, yet the status line is expected to name 0x04000000,
    // so the lookup must ignore that bit.
    gpu_self_test(rt, kFramebuffer | 0x40000000);
    return testing::internal::GetCapturedStdout();
  }

  kelprun::Runtime rt{0x2000000};
  SettingsState settings;  // the program's record, which holds the render scale
};

class SelfTestScales : public SelfTest, public ::testing::WithParamInterface<i32> {};

// Every render scale a Surface is made at, up to the 8 only Vulkan's own rasterizer draws.
TEST_P(SelfTestScales, ItPrintsTheStatusAndFourPasses) {
  const i32 scale = GetParam();
  const std::string out = run(scale, 1);
  // 278528 is 512 x 272 x 2 bytes. The framebuffer starts on a page boundary and fills whole
  // pages, so every byte of it can be guarded.
  EXPECT_NE(out.find("[gpu self-test] frame 0, scale " + std::to_string(scale) +
                     ", lazy 1, surface 0x04000000, guarded 1, dirty 1, guarded bytes 278528 of 278528\n"),
            std::string::npos)
      << out;
  // The first result is split in two because the value after "read 0x" is not fixed here.
  for (const char* line :
       {"[gpu self-test] guest read: PASS (was guarded 1, was dirty 1, read 0x",
        ", whole framebuffer matches 1, faults 1, write-backs 1)\n",
        "[gpu self-test] guest write: PASS (was guarded 1, faults 1, pixels carried into the surface 64 (64 written), "
        "block is magenta at the render scale 1, neighbours left alone 1)\n",
        "[gpu self-test] fallback texture read: PASS (was guarded 1, framebuffer matches 1, any surface left guarded or "
        "stale 0)\n",
        "[gpu self-test] unguarded bytes: PASS (0 bytes before and 0 after the guarded pages; 1 per-frame write-backs "
        "of them so far)\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\nin\n" << out;
  }
  // The offset is guest pixel x 204, y 103. In 5551, 0xFC1F is alpha 1, blue 31, green 0 and red
  // 31, which is magenta.
  EXPECT_EQ(rt.memory.load16(kFramebuffer + 2 * (512 * 103 + 204)), 0xFC1F) << "the block stays painted";
}

INSTANTIATE_TEST_SUITE_P(Scales, SelfTestScales, ::testing::Values(2, 6, 8));

TEST_F(SelfTest, PreconditionsPrintTheirOneLine) {
  EXPECT_EQ(run(1, 1), "[gpu self-test] needs a render scale above 1\n");
  // Each run leaves its Surface and state behind, so the next one starts from a reset, which also
  // means setting both pointers again.
  reset_gpu_state();
  gpu_state().raster.runtime = &rt;
  gpu_state().captures.settings = &settings;
  // Format 3 has four bytes per pixel, so the Surface exists but is not a 16-bit one.
  EXPECT_EQ(run(2, 3), "[gpu self-test] no 16-bit surface for the displayed framebuffer\n");
  reset_gpu_state();
  gpu_state().raster.runtime = &rt;
  gpu_state().captures.settings = &settings;
  EXPECT_EQ(run(2, 1, 128),
            "[gpu self-test] the displayed framebuffer is smaller than the 208 x 108 pixels the test paints\n");
}

TEST_F(SelfTest, FramebufferTexturesPastTheRecordLimitStayReadableForQueuedDraws) {
  settings.live.render_scale = 2;
  draw_frame(1);
  std::vector<const u32*> bound;
  for (u32 i = 0; i < 20; ++i) {
    // Each step of 32 bytes is 16 pixels, so texture i starts at x = 16 i and the last ends at
    // 320, inside the stride of 512.
    ASSERT_TRUE(framebuffer_texture(rt, kFramebuffer + i * 32, 1, 16, 16, 512, false));
    bound.push_back(gpu_state().texture.bound_texture->texels.data());
  }
  EXPECT_LE(gpu_state().textures.framebuffer_textures.size(), 8u);
  // Every copy a queued draw points at is still alive (ASan checks the reads).
  const Surface& s = gpu_state().surfaces.colour_surfaces.at(kFramebuffer);
  for (u32 i = 0; i < bound.size(); ++i) {
    const u8* p = &s.pixels[(i * 16) * 2 * 2];  // guest x = 16 i, row 0, render-scale column 2 x
    // Only the low byte, red, is compared.
    EXPECT_EQ(bound[i][0] & 0xFF, expand_color16(1, static_cast<u32>(p[0] | p[1] << 8)) & 0xFF) << i;
  }
  EXPECT_GT(gpu_state().times.snapshot, 0u) << "the copies' time is counted";
  EXPECT_FALSE(framebuffer_texture(rt, kFramebuffer, 1, 16, 16, 480, false)) << "another stride";
  EXPECT_FALSE(framebuffer_texture(rt, kFramebuffer, 1, 16, 16, 512, true)) << "swizzled";
}

}  // namespace
}  // namespace talvok::test
