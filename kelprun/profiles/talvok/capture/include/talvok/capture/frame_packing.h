#pragma once
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// A frame tap's pixel format as ffmpeg's raw video reader names it.
struct CapturePixelFormat {
  kelprun::u32 bytes = 0;  // a pixel
  const char* ffmpeg_name = "";
};
// Codes 0 to 3 (5650, 5551, 4444, 8888); nothing for other codes.
const CapturePixelFormat* capture_pixel_format(kelprun::u32 code);

// The rows packed tightly: `width` pixels each, the source rows `stride` pixels apart.
void pack_frame(const kelprun::u8* pixels, kelprun::u32 stride, kelprun::u32 bytes_per_pixel, kelprun::i32 width,
                kelprun::i32 height, std::vector<kelprun::u8>& out);

}  // namespace talvok
