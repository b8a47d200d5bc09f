#pragma once
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/texture_cache.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// A framebuffer's picture: at render scale its colour Surface (refreshed first), else the
// guest bytes. Null pixels: no picture.
struct FramePicture {
  const kelprun::u8* pixels = nullptr;
  kelprun::u32 stride = 0;  // pixels
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
  kelprun::i32 format = 0;
};

// No picture for address 0, a stride below 480 or a range outside guest memory (or past the end
// of video memory).
FramePicture read_framebuffer(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride,
                              kelprun::i32 format);

// The last displayed framebuffer as 0x00RRGGBB pixels; false when there is none.
bool last_frame_pixels(kelprun::Runtime& runtime, std::vector<kelprun::u32>& pixels, kelprun::i32& width,
                       kelprun::i32& height);

// Reads textures (and CLUTs) at `address` from `alias` instead; 0 or the address itself removes
// the entry. The binding is resolved again either way.
void set_vram_alias(kelprun::u32 address, kelprun::u32 alias);

// The frame's format-4 texture records, moved out.
std::vector<FrameTexture> take_frame_texture_list();

}  // namespace talvok
