// The frame scene run in this process on the booted kernel, with the GE, the GPU layer (on a
// settings record of its own) and the display calls installed as the program installs them.
#pragma once
#include <functional>

#include "kelprun/runtime.h"
#include "support/booted_run.h"

namespace frame_scene {

// `install` runs after the services are installed, `inspect` after the run; the render
// threads, the GE and GPU state and the frame hooks are reset before it returns. The GPU
// draws at the render scale given.
test_support::RecompiledRun run_in_process(const std::function<void(kelprun::Runtime&)>& install,
                                           const std::function<void(kelprun::Runtime&)>& inspect = {},
                                           int render_scale = 1);

}  // namespace frame_scene
