#include "scene_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "kelprun/env.h"
#include "support/booted_run.h"
#include "support/png_reader.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/ge_state.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/settings/settings_state.h"
#include "talvok/system/system.h"

namespace instance_test {

using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

namespace {

constexpr u32 kVideo = 0x04000000;
constexpr u32 kStride = 512;

}  // namespace

std::vector<u32> booted_scene_frame(const test_support::RecompiledProgram& program, const SceneSymbols& at,
                                    const std::string& pack, u32 scene,
                                    const std::function<void(kelprun::Runtime&)>& inspect,
                                    const std::function<void(kelprun::Runtime&)>& install_more) {
  std::vector<u32> out;
  const auto install = [&](kelprun::Runtime& runtime) {
    talvok::install_system(runtime);
    talvok::install_ge(runtime);
    static talvok::SettingsState settings;
    settings.reset();
    talvok::gpu_init(runtime, settings);
    talvok::install_display(runtime);
    if (install_more) install_more(runtime);
    runtime.memory.copy_in(at.pack, {reinterpret_cast<const u8*>(pack.data()), pack.size()});
    runtime.memory.store32(at.pack_size, static_cast<u32>(pack.size()));
    runtime.memory.store32(at.scene_case, scene);
  };
  const auto read = [&](kelprun::Runtime& runtime) {
    talvok::flush_draws(runtime);
    if (inspect) inspect(runtime);
    const u32 buffer = runtime.memory.load32(at.result);
    const talvok::FramePicture picture = talvok::read_framebuffer(runtime, kVideo + buffer, kStride, 1);
    if (picture.pixels == nullptr) return;
    for (u32 y = 0; y < kSceneHeight; ++y) {
      for (u32 x = 0; x < kSceneWidth; ++x) {
        u16 pixel;
        std::memcpy(&pixel, picture.pixels + (y * picture.stride + x) * 2, 2);
        out.push_back(talvok::expand_color16(1, pixel) | 0xFF000000u);
      }
    }
  };
  talvok::reset_display_state();
  setenv("TALVOK_RENDER_FRAMES", "0:1000000", 1);
  setenv("TALVOK_GE_STATS", "1", 1);
  const test_support::RecompiledRun run = test_support::run_booted(program, install, 40000000, read);
  unsetenv("TALVOK_RENDER_FRAMES");
  unsetenv("TALVOK_GE_STATS");
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  return out;
}

bool write_or_expect_golden(const std::vector<u32>& frame, const std::filesystem::path& golden) {
  if (const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_MODEL_GOLDENS")) {
    EXPECT_TRUE(talvok::write_png_rgba(std::filesystem::path(*write_to) / golden.filename(),
                                       {reinterpret_cast<const u8*>(frame.data()), frame.size() * 4}, kSceneWidth,
                                       kSceneHeight));
    return true;
  }
  const auto picture = test_support::read_png_rgba(golden);
  EXPECT_TRUE(picture.has_value()) << golden;
  if (!picture) return false;
  EXPECT_EQ(picture->pixels.size(), frame.size() * 4);
  if (picture->pixels.size() == frame.size() * 4) {
    EXPECT_EQ(std::memcmp(picture->pixels.data(), frame.data(), picture->pixels.size()), 0) << golden;
  }
  return false;
}

}  // namespace instance_test
