#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/ge_state.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/settings/settings_state.h"
#include "support/booted_run.h"
#include "support/scoped_environment.h"
#include "talvok/system/system.h"

// The drawing services of a booted guest program that draws frames (the system, the GE, the
// GPU with default settings and the display), for tests that link talvok_system, talvok_gpu
// and talvok_display; and the frame they drew.
namespace test_support {

inline void install_drawing(kelprun::Runtime& runtime) {
  talvok::install_system(runtime);
  talvok::install_ge(runtime);
  static talvok::SettingsState settings;
  settings.reset();
  talvok::gpu_init(runtime, settings);
  talvok::install_display(runtime);
}

// After the run: the render threads stopped and the GE and GPU state emptied.
inline void reset_drawing() {
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
}

// A booted run of a program that draws: the drawing services, then `install`'s; every frame
// rendered, with `settings` (switch, value) set for the run too; `inspect`, when given, sees the
// Runtime after the run stops, every draw flushed; the display state reset before, and the
// drawing and the switches after, also when the run ends by an exception.
inline RecompiledRun run_booted_drawing(const RecompiledProgram& program,
                                        const std::function<void(kelprun::Runtime&)>& install,
                                        kelprun::u64 max_dispatches,
                                        const std::function<void(kelprun::Runtime&)>& inspect = {},
                                        const std::vector<std::pair<std::string, std::string>>& settings = {}) {
  struct DrawingEnd {
    ~DrawingEnd() { reset_drawing(); }
  } drawing_end;
  talvok::reset_display_state();
  ScopedEnvironment switches;
  switches.set("TALVOK_RENDER_FRAMES", "0:1000000");
  for (const auto& [name, value] : settings) switches.set(name.c_str(), value.c_str());
  return run_booted(
      program,
      [&](kelprun::Runtime& runtime) {
        install_drawing(runtime);
        if (install) install(runtime);
      },
      max_dispatches,
      [&](kelprun::Runtime& runtime) {
        talvok::flush_draws(runtime);
        if (inspect) inspect(runtime);
      });
}

// The 480 x 272 frame of the 5551 buffer at video-memory offset `offset` (512 pixels a line),
// every draw flushed, as 0xAABBGGRR with alpha 0xFF; empty when it cannot be read.
inline std::vector<kelprun::u32> read_frame_rgba(kelprun::Runtime& runtime, kelprun::u32 offset) {
  constexpr kelprun::u32 kVideo = 0x04000000, kStride = 512, kWidth = 480, kHeight = 272;
  talvok::flush_draws(runtime);
  std::vector<kelprun::u32> rgba;
  const talvok::FramePicture picture = talvok::read_framebuffer(runtime, kVideo + offset, kStride, 1);
  if (picture.pixels == nullptr) return rgba;
  for (kelprun::u32 y = 0; y < kHeight; ++y) {
    for (kelprun::u32 x = 0; x < kWidth; ++x) {
      kelprun::u16 pixel;
      std::memcpy(&pixel, picture.pixels + (y * picture.stride + x) * 2, 2);
      rgba.push_back(talvok::expand_color16(1, pixel) | 0xFF000000u);
    }
  }
  return rgba;
}

}  // namespace test_support
