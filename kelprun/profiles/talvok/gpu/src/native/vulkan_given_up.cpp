#include "kelprun/runtime.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/native_path.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/surface.h"

namespace talvok {

namespace {

// Software draws up to this render scale; above it only Vulkan's own rasterizer did.
constexpr i32 kSoftwareScaleLimit = 3;

}  // namespace

void vulkan_given_up(kelprun::Runtime& runtime) {
  GpuState& g = gpu_state();
  VulkanPathState& v = g.vulkan;
  // Off first, so that a download failing on the way out is not reported as a new fault.
  v.native_on = false;
  v.draw_2d = false;
  v.keep_on_gpu = false;
  v.presenting = false;
  g.in_between.in_between_active = false;
  g.in_between.next_active = false;
  drop_native_surfaces();
  v.running = false;
  if (render_scale() > kSoftwareScaleLimit) change_render_scale(runtime, kSoftwareScaleLimit);
}

}  // namespace talvok
