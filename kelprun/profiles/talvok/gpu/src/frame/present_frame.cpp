#include "talvok/gpu/present_frame.h"

#include <memory>

#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/host_window.h"

namespace talvok {
namespace {

using Table = std::array<kelprun::u32, 65536>;

// expand_color16 with red and blue exchanged and alpha dropped.
std::unique_ptr<Table> build_table(int format) {
  auto table = std::make_unique<Table>();
  for (kelprun::u32 pixel = 0; pixel < table->size(); ++pixel) {
    const kelprun::u32 c = expand_color16(format, pixel);
    (*table)[pixel] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  }
  return table;
}

}  // namespace

const Table& picture_table(int format) {
  static const std::unique_ptr<Table> tables[3] = {build_table(kFormat5650), build_table(kFormat5551),
                                                   build_table(kFormat4444)};
  return *tables[format >= 0 && format < 3 ? format : 2];
}

void convert_to_xrgb(const FramePicture& picture, std::vector<kelprun::u32>& out) {
  const std::size_t width = static_cast<std::size_t>(picture.width);
  const std::size_t height = static_cast<std::size_t>(picture.height);
  out.resize(width * height);
  kelprun::u32* row_out = out.data();
  if (picture.format == 3) {
    for (std::size_t y = 0; y < height; ++y, row_out += width) {
      const kelprun::u8* row = picture.pixels + y * picture.stride * 4;
      for (std::size_t x = 0; x < width; ++x) {
        const kelprun::u8* p = row + x * 4;
        row_out[x] = static_cast<kelprun::u32>(p[0]) << 16 | static_cast<kelprun::u32>(p[1]) << 8 | p[2];
      }
    }
    return;
  }
  const Table& table = picture_table(picture.format);
  for (std::size_t y = 0; y < height; ++y, row_out += width) {
    const kelprun::u8* row = picture.pixels + y * picture.stride * 2;
    for (std::size_t x = 0; x < width; ++x) row_out[x] = table[row[2 * x] | row[2 * x + 1] << 8];
  }
}

void present_frame(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format) {
  note_present_cost();
  if (match_return_screen()) return;
  GpuState& g = gpu_state();
  const FramePicture picture = read_framebuffer(runtime, address, stride, static_cast<kelprun::i32>(format));
  if (picture.pixels == nullptr) {
    host_present(PresentedPicture{});
    return;
  }
  const OverlayLayer overlay = compose_overlay(picture.width, picture.height);
  convert_to_xrgb(picture, g.captures.frame_picture);
  blend_overlay_layer(overlay, g.captures.frame_picture.data(), picture.width, picture.height);
  host_present(PresentedPicture{g.captures.frame_picture.data(), picture.width, picture.height});
}

}  // namespace talvok
