// The GE's draws through the software rasterizer: guest programs draw scenes into video
// memory, each frame ended by sceDisplaySetFrameBuf, and the pictures are compared with
// golden PNG files; every render thread count and span path draws the same bits.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "raster_scenes.h"
#include "raster_scenes_program.h"
#include "support/booted_run.h"
#include "support/png_reader.h"
#include "talvok/display/display.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/settings/settings_state.h"

namespace {

using kelprun::u32;
using kelprun::u8;

// Each draw_scenes call boots the guest program with one choice of thread count and span path,
// copies the pictures and raster counters out while the runtime still exists, then resets the
// graphics state and the environment for the next call. One test lays each format's pictures side
// by side with format_tile and compares the strip with a PNG file. The other compares raw video
// memory and pixel counters between runs, so it needs no golden files. Both find a picture through
// raster_scene_offset, which the guest program also draws by, and this base address has to equal
// the guest's.
constexpr u32 kVram = 0x04000000;
// Fifteen pictures of 64 pixels each give a strip 960 pixels wide.
constexpr int kTileWidth = RASTER_SCENE_SIZE * RASTER_SCENES;

struct Drawn {
  std::string stop_reason;
  std::vector<u8> result;
  std::vector<u8> vram;  // the scene pictures' bytes
  talvok::RasterStatistics statistics;
  kelprun::u64 frames = 0;
};

// A null value removes the variable, so a setting inherited from the calling shell cannot pick the
// path under test.
void set_env(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

// The variables are set before the boot, since gpu_init runs inside it. With one_pixel both span
// settings are "0"; without it both are absent and the defaults apply.
Drawn draw_scenes(const char* threads, bool one_pixel) {
  set_env("TALVOK_RENDER_THREADS", threads);
  set_env("TALVOK_RENDER_FRAMES", "0:1000000");
  set_env("TALVOK_GPU_WIDE", one_pixel ? "0" : nullptr);
  set_env("TALVOK_GPU_SSE_SPAN", one_pixel ? "0" : nullptr);
  talvok::raster_totals().reset();
  Drawn out;
  const auto run = test_support::run_booted(
      raster_scenes_program(),
      [](kelprun::Runtime& runtime) {
        talvok::install_ge(runtime);
        testing::internal::CaptureStdout();
        // Static, so one settings object serves every run in this process and outlives each
        // runtime it is handed to.
        static talvok::SettingsState settings;
        talvok::gpu_init(runtime, settings);
        testing::internal::GetCapturedStdout();
        talvok::install_display(runtime);
      },
      50000000,
      [&](kelprun::Runtime& runtime) {
        // Scene 0 of the format after the last one marks the end of the pictures: 4 * 15 * 16384 =
        // 983040 bytes. The resize comes first because copy_out takes its length from the buffer.
        out.vram.resize(raster_scene_offset(RASTER_FORMATS, 0));
        runtime.memory.copy_out(kVram, out.vram);
        out.statistics = talvok::gpu_state().raster.statistics;
        out.frames = talvok::gpu_frame_number();
      });
  out.stop_reason = run.stop_reason;
  out.result = run.result;
  // The render threads stop before the state is reset, so that none is still at work on it.
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  talvok::reset_frame_hooks();
  for (const char* name : {"TALVOK_RENDER_THREADS", "TALVOK_RENDER_FRAMES", "TALVOK_GPU_WIDE", "TALVOK_GPU_SSE_SPAN"}) {
    unsetenv(name);
  }
  return out;
}

// One format's scenes side by side as RGBA.
std::vector<u8> format_tile(const Drawn& d, int format) {
  std::vector<u8> rgba(static_cast<std::size_t>(kTileWidth) * RASTER_SCENE_SIZE * 4);
  for (int scene = 0; scene < RASTER_SCENES; ++scene) {
    // Every slot is 16384 bytes whatever the format, so a 16-bit picture fills only the first 8192
    // bytes of its slot.
    const u8* picture = d.vram.data() + raster_scene_offset(format, scene);
    for (int y = 0; y < RASTER_SCENE_SIZE; ++y) {
      for (int x = 0; x < RASTER_SCENE_SIZE; ++x) {
        const int i = y * RASTER_SCENE_SIZE + x;
        u32 colour;
        if (format == 3) {
          std::memcpy(&colour, picture + i * 4, 4);
        } else {
          // The low byte comes first in memory: bytes 0x34, 0x12 make the pixel 0x1234.
          colour = talvok::expand_color16(format, picture[i * 2] | picture[i * 2 + 1] << 8);
        }
        // Rows run across the whole strip. Scene 2, x 5, y 1 is pixel 960 + 128 + 5 = 1093, at
        // byte 4372.
        u8* out = rgba.data() + (static_cast<std::size_t>(y) * kTileWidth + scene * RASTER_SCENE_SIZE + x) * 4;
        std::memcpy(out, &colour, 4);
      }
    }
  }
  return rgba;
}

std::filesystem::path golden_path(int format) {
  return std::filesystem::path(TALVOK_RASTER_GOLDENS) / ("scenes_format" + std::to_string(format) + ".png");
}

TEST(RasterScenes, PicturesEqualTheirGoldens) {
  const Drawn d = draw_scenes("3", false);
  ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
  // Two words a scene: the list writer's overflow flag and sceDisplaySetFrameBuf's answer.
  ASSERT_GE(d.result.size(), 4u * 2 * RASTER_FORMATS * RASTER_SCENES);
  // i counts bytes and each word has four, so i / 4 is the word. Scene s of the first format owns
  // words 2s and 2s + 1: word 5 is scene 2's display answer.
  for (std::size_t i = 0; i < 4u * 2 * RASTER_FORMATS * RASTER_SCENES; i += 4) {
    EXPECT_EQ(d.result[i], 0) << "list overflow or display error at word " << i / 4;
  }
  EXPECT_EQ(d.frames, static_cast<kelprun::u64>(RASTER_FORMATS * RASTER_SCENES));
  EXPECT_EQ(d.statistics.flushes, d.frames);
  // TALVOK_WRITE_RASTER_GOLDENS names a folder to write the pictures to (to look at them
  // before they replace the goldens).
  const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_RASTER_GOLDENS");
  for (int format = 0; format < RASTER_FORMATS; ++format) {
    const std::vector<u8> tile = format_tile(d, format);
    if (write_to) {
      ASSERT_TRUE(talvok::write_png_rgba(std::filesystem::path(*write_to) / golden_path(format).filename(), tile, kTileWidth,
                                         RASTER_SCENE_SIZE));
      // A run that writes pictures compares nothing for that format.
      continue;
    }
    const auto golden = test_support::read_png_rgba(golden_path(format));
    ASSERT_TRUE(golden.has_value()) << golden_path(format);
    // The sizes are asserted because the row comparison below indexes the golden's pixels with the
    // strip's own layout.
    ASSERT_EQ(golden->width, kTileWidth);
    ASSERT_EQ(golden->height, RASTER_SCENE_SIZE);
    for (int scene = 0; scene < RASTER_SCENES; ++scene) {
      int differing = 0;
      for (int y = 0; y < RASTER_SCENE_SIZE; ++y) {
        const std::size_t at = (static_cast<std::size_t>(y) * kTileWidth + scene * RASTER_SCENE_SIZE) * 4;
        // Adds one for each row with any differing byte, so a scene's count runs from 0 to 64.
        differing += std::memcmp(tile.data() + at, golden->pixels.data() + at, RASTER_SCENE_SIZE * 4) != 0;
      }
      EXPECT_EQ(differing, 0) << "format " << format << " scene " << scene << ": rows that differ";
    }
  }
}

TEST(RasterScenes, EveryThreadCountAndSpanPathDrawsTheSame) {
  const Drawn reference = draw_scenes("1", false);
  ASSERT_EQ(reference.stop_reason, test_support::kAllThreadsEnded);
  struct Case {
    const char* threads;
    bool one_pixel;
  } cases[] = {{"3", false}, {"8", false}, {"32", false}, {"1", true}, {"8", true}};
  for (const Case& c : cases) {
    const Drawn d = draw_scenes(c.threads, c.one_pixel);
    const std::string what = std::string(c.threads) + " threads" + (c.one_pixel ? ", one pixel at a time" : "");
    EXPECT_EQ(d.vram, reference.vram) << what;
    EXPECT_EQ(d.statistics.pixels_tested, reference.statistics.pixels_tested) << what;
    EXPECT_EQ(d.statistics.pixels_written, reference.statistics.pixels_written) << what;
    EXPECT_EQ(d.statistics.pixels_blended, reference.statistics.pixels_blended) << what;
    EXPECT_EQ(d.statistics.triangles_and_rectangles, reference.statistics.triangles_and_rectangles) << what;
    // Shows that the settings took effect: a run meant for single pixels must not have counted any
    // through AVX2.
    if (c.one_pixel) {
      EXPECT_EQ(d.statistics.avx2_pixels, 0u) << what;
    }
  }
}

}  // namespace
