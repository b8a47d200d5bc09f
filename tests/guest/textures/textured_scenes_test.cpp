// Textured draws through the decoder, the cache and the render-scale surfaces: the scale-1
// picture against its golden, the 1:1 replace draw against its source texels, a framebuffer
// read as a texture in the frame that drew it, and at scales 2 and 3 the render-scale picture
// and the written-back guest bytes against scale 1's. Also the surface self-test's lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "support/png_reader.h"
#include "talvok/display/display.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/settings/settings_apply.h"
#include "talvok/settings/settings_start.h"
#include "talvok/settings/settings_state.h"
#include "textured_scenes.h"
#include "textured_scenes_program.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kFramebufferBytes = TEXTURED_STRIDE * 272 * 2;

struct Drawn {
  std::string stop_reason;
  std::vector<u8> result;
  std::vector<u8> framebuffer;  // guest bytes after every Surface was written back
  std::vector<u8> target;       // the framebuffer drawn and read as a texture
  std::vector<u8> picture;      // read_framebuffer's picture (render scale), 16-bit pixels
  u32 picture_stride = 0;
  std::string printed;
  int render_scale = 0;          // the GPU's at the end of the run
  kelprun::u64 bilinear_draws = 0;
  kelprun::u64 used_as_textures = 0;
};

// A window for the run: each frame's picture is handed to `present` (as the host's window
// does, which is also where its menus and hot keys change the settings).
using Present = std::function<void(kelprun::Runtime&, talvok::SettingsState&, const talvok::PresentedPicture&)>;

struct RunOptions {
  const char* scale = "1";
  const char* self_test = nullptr;
  int filter = -1;  // the draws' texture filter (0 nearest, 1 bilinear); -1: the settings' own
  Present present;
};

void set_env(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

// The run's settings record, which the GPU keeps; fresh for each run.
talvok::SettingsState& run_settings() {
  static talvok::SettingsState settings;
  return settings;
}

Drawn draw_scenes(const RunOptions& options) {
  set_env("TALVOK_RENDER_SCALE", options.scale);
  set_env("TALVOK_RENDER_FRAMES", "0:1000");
  set_env("TALVOK_GPU_SELFTEST", options.self_test);
  Drawn out;
  testing::internal::CaptureStdout();
  const auto run = test_support::run_booted(
      textured_scenes_program(),
      [&options](kelprun::Runtime& runtime) {
        talvok::install_ge(runtime);
        talvok::SettingsState& settings = run_settings();
        settings.reset();
        talvok::load_start_settings(settings);
        talvok::gpu_init(runtime, settings);
        talvok::install_display(runtime);
        if (options.filter >= 0) talvok::draw_hooks().texture_filter = [filter = options.filter] { return filter; };
        if (options.present) {
          talvok::WindowCalls window;
          window.window_open = [] { return true; };
          window.present = [&runtime, &options](const talvok::PresentedPicture& picture) {
            options.present(runtime, run_settings(), picture);
          };
          talvok::set_window_calls(std::move(window));
        }
      },
      50000000,
      [&](kelprun::Runtime& runtime) {
        const talvok::FramePicture picture = talvok::read_framebuffer(runtime, TEXTURED_FRAMEBUFFER, TEXTURED_STRIDE, 1);
        if (picture.pixels != nullptr) {
          out.picture.assign(picture.pixels, picture.pixels + picture.stride * static_cast<u32>(picture.height) * 2);
          out.picture_stride = picture.stride;
        }
        talvok::write_back_surfaces(runtime);
        out.framebuffer.resize(kFramebufferBytes);
        runtime.memory.copy_out(TEXTURED_FRAMEBUFFER, out.framebuffer);
        out.target.resize(kFramebufferBytes);
        runtime.memory.copy_out(TEXTURED_TARGET, out.target);
        const talvok::GpuState& g = talvok::gpu_state();
        out.render_scale = talvok::render_scale();
        out.bilinear_draws = g.statistics.bilinear_draws;
        out.used_as_textures = g.surfaces.counters.used_as_textures;
      });
  out.printed = testing::internal::GetCapturedStdout();
  out.stop_reason = run.stop_reason;
  out.result = run.result;
  talvok::stop_render_threads();
  talvok::reset_window_calls();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  talvok::reset_frame_hooks();
  talvok::reset_draw_hooks();
  for (const char* name : {"TALVOK_RENDER_SCALE", "TALVOK_RENDER_FRAMES", "TALVOK_GPU_SELFTEST"}) unsetenv(name);
  return out;
}

// filter: the texture filter of the draws (0 nearest, 1 bilinear).
Drawn draw_scenes(const char* scale, const char* self_test = nullptr, int filter = 0) {
  return draw_scenes(RunOptions{scale, self_test, filter, {}});
}

u32 word(const std::vector<u8>& bytes, std::size_t i) {
  u32 v;
  std::memcpy(&v, bytes.data() + 4 * i, 4);
  return v;
}

u32 pixel(const std::vector<u8>& bytes, u32 stride, u32 x, u32 y) {
  const std::size_t at = (static_cast<std::size_t>(y) * stride + x) * 2;
  return static_cast<u32>(bytes[at] | bytes[at + 1] << 8);
}

std::vector<u8> drawn_rgba(const Drawn& d) {
  std::vector<u8> rgba(static_cast<std::size_t>(TEXTURED_WIDTH) * TEXTURED_HEIGHT * 4);
  for (u32 y = 0; y < TEXTURED_HEIGHT; ++y) {
    for (u32 x = 0; x < TEXTURED_WIDTH; ++x) {
      const u32 c = talvok::expand_color16(1, pixel(d.framebuffer, TEXTURED_STRIDE, x, y));
      std::memcpy(&rgba[(static_cast<std::size_t>(y) * TEXTURED_WIDTH + x) * 4], &c, 4);
    }
  }
  return rgba;
}

const Drawn& scale_one() {
  static const Drawn d = draw_scenes("1");
  return d;
}

// The drawn part against its golden; TALVOK_WRITE_TEXTURE_GOLDENS names a folder to write the
// pictures to instead (to look at them before they replace the goldens).
void expect_golden(const Drawn& d, const char* name) {
  ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
  ASSERT_GE(d.result.size(), 4u * 4);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(word(d.result, i), 0u) << "list overflow or display error " << i;
  const std::vector<u8> rgba = drawn_rgba(d);
  const std::filesystem::path golden = std::filesystem::path(TALVOK_TEXTURE_GOLDENS) / name;
  if (const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_TEXTURE_GOLDENS")) {
    ASSERT_TRUE(talvok::write_png_rgba(std::filesystem::path(*write_to) / golden.filename(), rgba, TEXTURED_WIDTH,
                                       TEXTURED_HEIGHT));
    return;
  }
  const auto expected = test_support::read_png_rgba(golden);
  ASSERT_TRUE(expected.has_value()) << golden;
  ASSERT_EQ(expected->width, TEXTURED_WIDTH);
  int rows = 0;
  for (u32 y = 0; y < TEXTURED_HEIGHT; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * TEXTURED_WIDTH * 4;
    rows += std::memcmp(rgba.data() + at, expected->pixels.data() + at, TEXTURED_WIDTH * 4) != 0;
  }
  EXPECT_EQ(rows, 0) << name << ": rows that differ";
}

TEST(TexturedScenes, TheScale1PicturesEqualTheirGoldensWithBothFilters) {
  expect_golden(scale_one(), "textured_scale1.png");
  const Drawn bilinear = draw_scenes("1", nullptr, 1);
  expect_golden(bilinear, "textured_scale1_bilinear.png");
  EXPECT_NE(drawn_rgba(bilinear), drawn_rgba(scale_one())) << "the filter changed the picture";
}

TEST(TexturedScenes, ATextureDrawn1To1WithReplaceEqualsItsTexels) {
  const Drawn& d = scale_one();
  for (u32 y = 0; y < TEXTURED_SOURCE_SIZE; ++y) {
    for (u32 x = 0; x < TEXTURED_SOURCE_SIZE; ++x) {
      // The program's 5551 texture: already 5551, so replace stores its texels unchanged.
      const u32 texel = ((x ^ y) & 1 ? 0x8000u : 0u) | x | y << 5 | (x + y) / 2 << 10;
      ASSERT_EQ(pixel(d.framebuffer, TEXTURED_STRIDE, TEXTURED_COPY_X + x, TEXTURED_COPY_Y + y), texel) << x << "," << y;
    }
  }
}

TEST(TexturedScenes, AFramebufferReadAsATextureInItsFrameShowsThePendingDraws) {
  const Drawn& d = scale_one();
  for (u32 y = 0; y < 64; ++y) {
    for (u32 x = 0; x < 64; ++x) {
      ASSERT_EQ(pixel(d.framebuffer, TEXTURED_STRIDE, x, 136 + y), pixel(d.target, TEXTURED_STRIDE, x, y))
          << x << "," << y;
    }
  }
  EXPECT_EQ(pixel(d.target, TEXTURED_STRIDE, 10, 10), 0x83E0u) << "the green rectangle";
}

TEST(TexturedScenes, RenderScales2And3DrawTheScale1PictureLarger) {
  const Drawn& one = scale_one();
  for (const char* scale : {"2", "3"}) {
    SCOPED_TRACE(std::string("scale ") + scale);
    const u32 s = static_cast<u32>(std::atoi(scale));
    const Drawn d = draw_scenes(scale);
    ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
    EXPECT_EQ(d.framebuffer, one.framebuffer) << "written back, the guest bytes equal scale 1's";
    EXPECT_EQ(d.target, one.target);
    EXPECT_GT(d.used_as_textures, 0u) << "the target was read from its Surface";
    ASSERT_EQ(d.picture_stride, TEXTURED_STRIDE * s);
    int differing = 0;
    for (u32 y = 0; y < 272 * s; ++y) {
      for (u32 x = 0; x < 480 * s; ++x) {
        differing += pixel(d.picture, d.picture_stride, x, y) != pixel(one.framebuffer, TEXTURED_STRIDE, x / s, y / s);
      }
    }
    EXPECT_EQ(differing, 0) << "render-scale pixels unlike their guest pixel";
  }
}

TEST(TexturedScenes, TheSurfaceSelfTestPassesAtScale2) {
  const Drawn d = draw_scenes("2", "2");
  ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_NE(d.printed.find("[gpu self-test] frame 2, scale 2, lazy 1, surface 0x04000000, guarded 1, dirty 1, "
                           "guarded bytes 278528 of 278528\n"),
            std::string::npos)
      << d.printed;
  for (const char* test : {"guest read", "guest write", "fallback texture read", "unguarded bytes"}) {
    EXPECT_NE(d.printed.find(std::string("[gpu self-test] ") + test + ": PASS ("), std::string::npos) << test << "\n"
                                                                                                     << d.printed;
  }
  EXPECT_EQ(d.printed.find("FAIL"), std::string::npos) << d.printed;
  const Drawn at_one = draw_scenes("1", "2");
  EXPECT_NE(at_one.printed.find("[gpu self-test] needs a render scale above 1\n"), std::string::npos);
  EXPECT_EQ(at_one.printed.find("[gpu self-test] frame"), std::string::npos);
}

// A menu changing the settings while the game runs (here in the first frame's present, as the
// host's hot keys and menus do): the second frame draws at the new render scale, and the guest
// bytes end as scale 1's, so nothing drawn before the change was lost with the old Surfaces.
TEST(TexturedScenes, ARenderScaleChangedWhileRunningRebuildsTheSurfaces) {
  const Drawn& one = scale_one();
  struct Case {
    const char* start;
    int changed_to;
  };
  for (const Case c : {Case{"1", 2}, Case{"2", 1}, Case{"3", 2}}) {
    SCOPED_TRACE(std::string("scale ") + c.start + " to " + std::to_string(c.changed_to));
    std::vector<int> widths;  // of each presented picture
    int mismatches = 0;       // presented pixels unlike last_frame_pixels'
    RunOptions options;
    options.scale = c.start;
    options.present = [&](kelprun::Runtime& runtime, talvok::SettingsState& settings,
                          const talvok::PresentedPicture& picture) {
      widths.push_back(picture.width);
      std::vector<u32> last;
      kelprun::i32 width = 0, height = 0;
      ASSERT_TRUE(talvok::last_frame_pixels(runtime, last, width, height));
      ASSERT_EQ(width, picture.width);
      ASSERT_EQ(height, picture.height);
      for (std::size_t i = 0; i < last.size(); ++i) mismatches += last[i] != picture.pixels[i];
      if (widths.size() == 1) {
        talvok::Settings record = talvok::current_settings(settings);
        record.render_scale = c.changed_to;
        talvok::apply_settings(runtime, settings, record);
      }
    };
    const Drawn d = draw_scenes(options);
    ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
    const int start = std::atoi(c.start);
    EXPECT_EQ(widths, (std::vector<int>{480 * start, 480 * c.changed_to}));
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(d.render_scale, c.changed_to);
    EXPECT_NE(d.printed.find("[gpu] settings changed: render scale " + std::to_string(c.changed_to) +
                             ", texture filter nearest\n"),
              std::string::npos)
        << d.printed;
    EXPECT_EQ(d.framebuffer, one.framebuffer) << "written back, the guest bytes equal scale 1's";
    EXPECT_EQ(d.target, one.target);
  }
}

// The texture filter chosen while running is the one the next draws use.
TEST(TexturedScenes, ATextureFilterChangedWhileRunningReachesTheDraws) {
  EXPECT_EQ(scale_one().bilinear_draws, 0u);
  int presents = 0;
  RunOptions options;
  options.present = [&](kelprun::Runtime& runtime, talvok::SettingsState& settings, const talvok::PresentedPicture&) {
    if (++presents > 1) return;
    talvok::Settings record = talvok::current_settings(settings);
    record.texture_filter = 1;
    talvok::apply_settings(runtime, settings, record);
  };
  const Drawn d = draw_scenes(options);
  ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_EQ(d.bilinear_draws, 1u) << "the second frame's one textured draw";
  EXPECT_EQ(d.render_scale, 1);
}

}  // namespace
