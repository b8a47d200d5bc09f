/*
 * Copies a captured image into a tightly packed buffer and gives the pixel size and ffmpeg name
 * for a format code. Callers look up the format first, then pass its byte count to the packing.
 */
#include "talvok/capture/frame_packing.h"

#include <cstring>

namespace talvok {

const CapturePixelFormat* capture_pixel_format(kelprun::u32 code) {
  // The format code is the index here, so the order of the entries matters.
  static const CapturePixelFormat formats[] = {
      {2, "bgr565le"},
      {2, "bgr555le"},
      {2, "bgr444le"},
      {4, "rgb0"},
  };
  return code < std::size(formats) ? &formats[code] : nullptr;
}

void pack_frame(const kelprun::u8* pixels, kelprun::u32 stride, kelprun::u32 bytes_per_pixel, kelprun::i32 width,
                kelprun::i32 height, std::vector<kelprun::u8>& out) {
  const std::size_t row = static_cast<std::size_t>(width) * bytes_per_pixel;
  out.resize(row * static_cast<std::size_t>(height));
  for (kelprun::i32 y = 0; y < height; ++y) {
    // The stride counts pixels, not bytes: 512 at 4 bytes puts source rows 2048 bytes apart.
    std::memcpy(out.data() + row * y, pixels + static_cast<std::size_t>(stride) * bytes_per_pixel * y, row);
  }
}

}  // namespace talvok
