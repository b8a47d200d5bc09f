// Model-instance scenes drawn by the software rasterizer from the game's own frame: a chain
// with an ordered and a "_rz0b1" part placed and turned a quarter about y beside a block with
// a culled back face and a "_rc1" part, both drawn with MdlDraw, MdlDrawNoCull or MdlDrawFlat
// (each shows another of the block's parts); disc, shrinking and polygon shadows
// under them; and the scene through a view rolled by 30 degrees and opened to 160. Each frame
// equals its golden PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "game_instance_scene_program_program.h"
#include "instance_models.h"
#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "support/png_reader.h"
#include "talvok/disc_writer/fpk_writer.h"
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

namespace {

namespace symbols = recompiled_game_instance_scene_program::symbols;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kVideo = 0x04000000;
constexpr u32 kStride = 512, kWidth = 480, kHeight = 272;

std::string scene_pack() {
  // Each part is drawn by the bone of its own name.
  const std::vector<std::string> chain = {"Y", "GMOP_rz0b1", "GMOP_o01x"};
  const auto figure = instance_test::named_model(chain, chain);
  // Beside the block, a back face the model culls (only the draw without culling shows it) and
  // one whose name tag turns culling on (only the flat draw, which leaves tags alone, shows it).
  const std::vector<std::string> row = {"Y", "GMOP_back", "GMOP_rc1"};
  const auto block = instance_test::named_model(row, {"block", "GMOP_back", "GMOP_rc1"}, true, {"GMOP_back"});
  return talvok::disc_writer::write_fpk({{"figure.gmo", std::string(figure.begin(), figure.end()), false},
                                         {"block.gmo", std::string(block.begin(), block.end()), false}});
}

std::vector<u32> draw(u32 scene) {
  const std::string pack = scene_pack();
  std::vector<u32> out;
  const auto install = [&](kelprun::Runtime& runtime) {
    talvok::install_system(runtime);
    talvok::install_ge(runtime);
    static talvok::SettingsState settings;
    settings.reset();
    talvok::gpu_init(runtime, settings);
    talvok::install_display(runtime);
    runtime.memory.copy_in(symbols::sym_scene_pack, {reinterpret_cast<const u8*>(pack.data()), pack.size()});
    runtime.memory.store32(symbols::sym_scene_pack_size, static_cast<u32>(pack.size()));
    runtime.memory.store32(symbols::sym_scene_case, scene);
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    talvok::flush_draws(runtime);
    const u32 buffer = runtime.memory.load32(symbols::sym_guest_result);
    const talvok::FramePicture picture = talvok::read_framebuffer(runtime, kVideo + buffer, kStride, 1);
    if (picture.pixels == nullptr) return;
    for (u32 y = 0; y < kHeight; ++y) {
      for (u32 x = 0; x < kWidth; ++x) {
        u16 pixel;
        std::memcpy(&pixel, picture.pixels + (y * picture.stride + x) * 2, 2);
        out.push_back(talvok::expand_color16(1, pixel) | 0xFF000000u);
      }
    }
  };
  talvok::reset_display_state();
  setenv("TALVOK_RENDER_FRAMES", "0:1000000", 1);
  const test_support::RecompiledRun run =
      test_support::run_booted(game_instance_scene_program_program(), install, 40000000, inspect);
  unsetenv("TALVOK_RENDER_FRAMES");
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  return out;
}

const char* const kNames[] = {"placed", "no_cull", "flat", "shadows", "rolled_view"};

TEST(InstanceScene, FramesEqualTheirGoldens) {
  const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_MODEL_GOLDENS");
  std::vector<std::vector<u32>> frames;
  for (u32 scene = 0; scene < 5; ++scene) {
    SCOPED_TRACE(kNames[scene]);
    frames.push_back(draw(scene));
    const std::vector<u32>& f = frames.back();
    ASSERT_EQ(f.size(), kWidth * kHeight);
    const std::filesystem::path golden =
        std::filesystem::path(TALVOK_MODEL_GOLDENS) / (std::string("instance_") + kNames[scene] + ".png");
    if (write_to) {
      ASSERT_TRUE(talvok::write_png_rgba(std::filesystem::path(*write_to) / golden.filename(),
                                         {reinterpret_cast<const u8*>(f.data()), f.size() * 4}, kWidth, kHeight));
      continue;
    }
    const auto picture = test_support::read_png_rgba(golden);
    ASSERT_TRUE(picture.has_value()) << golden;
    ASSERT_EQ(picture->pixels.size(), f.size() * 4);
    EXPECT_EQ(std::memcmp(picture->pixels.data(), f.data(), picture->pixels.size()), 0);
  }
  if (write_to) return;
  EXPECT_NE(frames[0], frames[1]) << "the draw without culling";
  EXPECT_NE(frames[0], frames[2]) << "the flat draw";
  EXPECT_NE(frames[1], frames[2]) << "the flat draw and the one without culling";
  EXPECT_NE(frames[0], frames[4]) << "the rolled view";
  EXPECT_NE(frames[0], frames[3]) << "the shadows";
}

}  // namespace
