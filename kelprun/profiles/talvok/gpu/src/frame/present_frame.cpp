#include "talvok/gpu/present_frame.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "diagnostics/frame_captures.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/pixel_conversion.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/surface_id.h"
#include "talvok/gpu/texture_mods_hooks.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

namespace {

// The presenter draws the layer over the picture, uploading it again when its generation moved.
void hand_overlay() {
  const OverlayLayer overlay = compose_overlay();
  vulkan_set_overlay(overlay.pixels, overlay.width, overlay.height, overlay.generation);
}

std::string between_dump_name(kelprun::u64 frame) {
  char name[40];
  std::snprintf(name, sizeof name, "between_%06llu.png", static_cast<unsigned long long>(frame));
  return name;
}

// The in-between picture as a PNG, when it comes down whole: the buffer holds every row the
// picture reads, and nothing is written after a failed download.
void dump_in_between(GpuState& g, kelprun::u32 id, const NativeSurface& shown, int scale) {
  const int width = 480 * scale, height = 272 * scale;
  const kelprun::u64 rows_bytes = (static_cast<kelprun::u64>(height - 1) * static_cast<kelprun::u64>(shown.width) +
                                   static_cast<kelprun::u64>(width)) * 2;
  std::vector<kelprun::u8> pixels(std::max(shown.byte_length, rows_bytes));
  if (!vulkan_read_surface(id, pixels.data(), pixels.size())) return;
  const FramePicture picture{pixels.data(), static_cast<kelprun::u32>(shown.width), width, height, 1};
  if (write_png_rgb(g.captures.screenshot_dir / between_dump_name(g.frame_number), picture_rgb(picture), width,
                    height)) {
    ++g.captures.screenshots_written;
  }
}

// The in-between picture shown before this frame's, when the native path drew one for the
// displayed address and no batch of the frame went another way.
void choose_in_between(GpuState& g, kelprun::u32 address, const NativeSurface& shown, int scale) {
  InBetweenState& s = g.in_between;
  if (!s.in_between_active || !s.in_between_drawn || s.in_between_failed) return;
  const kelprun::u32 displayed = surface_id(address);
  if (!s.in_between_set.contains(displayed)) return;
  s.in_between_surface = surface_id(address, true);
  ++s.in_between_shown;
  if (screenshot_scheduled(g.frame_number)) dump_in_between(g, s.in_between_surface, shown, scale);
}

// A 5551 frame that Vulkan's own rasterizer keeps on the GPU is shown from its surface: no
// pixel crosses to the host. False when the frame must go through the picture path.
bool present_from_surface(GpuState& g, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format) {
  const VulkanPathState& v = g.vulkan;
  if (!v.keep_on_gpu || !v.presenting || format != 1) return false;
  const kelprun::u32 id = surface_id(address);
  const auto found = g.native_surfaces.surfaces.find(id);
  const int scale = render_scale();
  if (found == g.native_surfaces.surfaces.end()) return false;
  const NativeSurface& s = found->second;
  if (s.is_depth || s.state == kNativeStale || s.width != static_cast<int>(stride) * scale) return false;
  const int width = 480 * scale, height = 272 * scale;
  g.captures.frame_picture.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  g.in_between.shown_surface = id;
  choose_in_between(g, address, s, scale);
  ++g.native_surfaces.counters.shown;
  vulkan_show_surface(id, g.captures.frame_picture.data());
  hand_overlay();
  host_present(PresentedPicture{g.captures.frame_picture.data(), width, height});
  return true;
}

}  // namespace

void present_frame(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format) {
  if (const TextureModsHooks& mods = texture_mods_hooks(); mods.latch_light_frame) mods.latch_light_frame();
  note_present_cost();
  if (match_return_screen()) return;
  GpuState& g = gpu_state();
  g.in_between.shown_surface = 0;
  if (present_from_surface(g, address, stride, format)) return;
  if (g.vulkan.presenting) vulkan_show_surface(0, nullptr);
  const FramePicture picture = read_framebuffer(runtime, address, stride, static_cast<kelprun::i32>(format));
  if (picture.pixels == nullptr) {
    host_present(PresentedPicture{});
    return;
  }
  convert_to_xrgb(picture, g.captures.frame_picture);
  if (g.vulkan.presenting) {
    hand_overlay();
  } else {
    blend_overlay_layer(compose_overlay(), g.captures.frame_picture.data(), picture.width, picture.height);
  }
  host_present(PresentedPicture{g.captures.frame_picture.data(), picture.width, picture.height});
}

bool show_native_frame(bool in_between) {
  GpuState& g = gpu_state();
  const InBetweenState& s = g.in_between;
  if (s.in_between_surface == 0 || s.shown_surface == 0) return false;
  vulkan_show_surface(in_between ? s.in_between_surface : s.shown_surface, g.captures.frame_picture.data());
  return true;
}

}  // namespace talvok
