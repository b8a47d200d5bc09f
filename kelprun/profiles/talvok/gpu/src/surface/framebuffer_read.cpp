/*
 * Finds the pixels of a guest framebuffer and describes them without copying: the enlarged Surface
 * when one matches, otherwise guest memory in place. last_frame_pixels converts the displayed one
 * for callers outside. The remaining functions edit the video memory aliases and hand over the
 * frame's texture list.
 */
#include "talvok/gpu/framebuffer_read.h"

#include "kelprun/runtime.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/pixel_conversion.h"
#include "talvok/gpu/surface_id.h"

namespace talvok {

FramePicture read_framebuffer(kelprun::Runtime& runtime, u32 address, u32 stride, i32 format) {
  // Widened to 64 bits before multiplying, so a huge stride cannot wrap past the range check. A
  // stride of 512 in format 3 gives 512 * 272 * 4 = 557056 bytes.
  const u64 size = static_cast<u64>(stride) * 272 * (format == 3 ? 4 : 2);
  if (address == 0 || stride < 480 || !runtime.memory.in_range(address, size)) return {};
  GpuState& g = gpu_state();
  // Must come before either source is read, as the newest picture may still be on the GPU.
  flush_native_surface(surface_id(address));
  const i32 scale = render_scale();
  if (scale > 1 && ((address >> 24) & 0xF) == 4) {
    const auto it = g.surfaces.colour_surfaces.find(surface_id(address));
    if (it != g.surfaces.colour_surfaces.end() && it->second.stride == stride && it->second.format == format) {
      // Takes in guest writes before the pixels are shown. The returned pointer refers to the
      // Surface's own storage, so it lasts only as long as that storage; at scale 2 a stride of
      // 512 is reported as 1024.
      surface_refresh(it->second, runtime);
      return {it->second.pixels.data(), stride * static_cast<u32>(scale), 480 * scale, 272 * scale, format};
    }
  }
  // The picture is read in place, so it must not wrap through the end of video memory.
  const u8* guest = runtime.memory.host_pointer(address, size);
  if (guest == nullptr) return {};
  return {guest, stride, 480, 272, format};
}

bool last_frame_pixels(kelprun::Runtime& runtime, std::vector<u32>& pixels, i32& width, i32& height) {
  const DisplayedFramebuffer& shown = gpu_state().surfaces.displayed;
  if (shown.address == 0) return false;
  const FramePicture picture = read_framebuffer(runtime, shown.address, shown.stride, shown.format);
  if (picture.pixels == nullptr) return false;
  width = picture.width;
  height = picture.height;
  convert_to_xrgb(picture, pixels);
  return true;
}

void set_vram_alias(u32 address, u32 alias) {
  GpuState& g = gpu_state();
  // An alias of 0, or one equal to the address, removes the entry.
  if (alias != 0 && alias != address) {
    g.aliases.vram_aliases[address] = alias;
  } else {
    g.aliases.vram_aliases.erase(address);
  }
  g.texture.texture_dirty = true;
}

std::vector<FrameTexture> take_frame_texture_list() {
  // Leaves an empty list behind, so each texture is handed over once.
  return std::exchange(gpu_state().textures.frame_textures, {});
}

}  // namespace talvok
