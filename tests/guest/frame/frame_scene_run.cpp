/*
 * Boots the frame scene's program in this process and clears the shared graphics state afterwards.
 * The GE, the GPU layer and the display go in first and the caller's `install` last, so it can
 * build on them. `inspect` belongs to the booted run and so still sees the state that is reset
 * after it.
 */
#include "frame_scene_run.h"

#include "frame_scene_program.h"
#include "talvok/display/display.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/settings/settings_state.h"

namespace frame_scene {

test_support::RecompiledRun run_in_process(const std::function<void(kelprun::Runtime&)>& install,
                                           const std::function<void(kelprun::Runtime&)>& inspect,
                                           int render_scale) {
  const test_support::RecompiledRun run = test_support::run_booted(
      frame_scene_program(),
      [&install, render_scale](kelprun::Runtime& runtime) {
        talvok::install_ge(runtime);
        // The GPU keeps the record for the run: one that outlives it, fresh for each run.
        static talvok::SettingsState settings;
        settings.reset();
        settings.live.render_scale = render_scale;
        talvok::gpu_init(runtime, settings);
        talvok::install_display(runtime);
        if (install) install(runtime);
      },
      50000000, inspect);
  // The render threads stop first, since they could otherwise still be using the state reset next.
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  talvok::reset_frame_hooks();
  return run;
}

}  // namespace frame_scene
