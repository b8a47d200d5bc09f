/*
 * Scales rectangles of a picture onto an overlay surface with nearest-pixel sampling and alpha
 * blending. The nine-slice cuts source and destination into a 3 by 3 grid and sends each cell
 * through the plain blit, so clipping and empty cells are handled in one place. The framed picture
 * is a blit followed by a nine-slice over it.
 */
#include "talvok/overlay/overlay_pictures.h"

#include <algorithm>

namespace talvok {
namespace {

using kelprun::i64;

// Source colour is scaled by its alpha here, so over a clear pixel the stored channels come out
// already multiplied. A source channel of 200 at alpha 128 over 100 gives (25600 + 12700 + 127) /
// 255 = 150. The sum cannot pass 255, so no channel spills into the next.
void blend_picture_pixel(u32& d, u32 source) {
  const u32 a = source >> 24;
  if (a == 0) return;
  u32 out = std::min(a + ((d >> 24) * (255 - a) + 127) / 255, 255u) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    out |= ((source >> shift & 0xFF) * a + (d >> shift & 0xFF) * (255 - a) + 127) / 255 << shift;
  }
  d = out;
}

}  // namespace

void overlay_blit_picture(const OverlaySurface& s, const PictureView& picture, PictureRect source,
                          PictureRect destination) {
  if (picture.pixels == nullptr || destination.w <= 0 || destination.h <= 0) return;
  s.mark(destination.x, destination.y, destination.x + destination.w, destination.y + destination.h);
  if (s.pixels == nullptr) return;
  // Starting at -destination.y skips the rows above the surface while keeping i relative to the
  // full rectangle, so clipping does not shift the sampling.
  for (int i = std::max(0, -destination.y); i < destination.h && destination.y + i < s.height; ++i) {
    // With source.h 8 and destination.h 32, row 5 reads source row 5 * 8 / 32 = 1. The 64-bit
    // product keeps large sizes from overflowing.
    const i64 sy = source.y + static_cast<i64>(i) * source.h / destination.h;
    if (sy < 0 || sy >= picture.height) continue;
    u32* row = s.pixels + static_cast<std::size_t>(destination.y + i) * s.width;
    for (int k = std::max(0, -destination.x); k < destination.w && destination.x + k < s.width; ++k) {
      const i64 sx = source.x + static_cast<i64>(k) * source.w / destination.w;
      if (sx < 0 || sx >= picture.width) continue;
      blend_picture_pixel(row[destination.x + k], picture.pixels[sy * picture.width + sx]);
    }
  }
}

// Corners map source_edge to destination_edge while the middle cells stretch. A destination
// narrower than two edges gives a middle cell of negative width, which the blit drops, and the
// corners then overlap.
void overlay_nine_slice(const OverlaySurface& s, const PictureView& picture, PictureRect source, int source_edge,
                        PictureRect destination, int destination_edge) {
  const int e = source_edge, d = destination_edge;
  const int sx[4] = {source.x, source.x + e, source.x + source.w - e, source.x + source.w};
  const int sy[4] = {source.y, source.y + e, source.y + source.h - e, source.y + source.h};
  const int dx[4] = {destination.x, destination.x + d, destination.x + destination.w - d,
                     destination.x + destination.w};
  const int dy[4] = {destination.y, destination.y + d, destination.y + destination.h - d,
                     destination.y + destination.h};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      overlay_blit_picture(s, picture, {sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]},
                           {dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]});
    }
  }
}

void overlay_framed_picture(const OverlaySurface& s, const PictureView& picture, PictureRect inner,
                            PictureRect destination, int e) {
  overlay_blit_picture(s, picture, inner,
                       {destination.x + e, destination.y + e, destination.w - 2 * e, destination.h - 2 * e});
  // The frame has to come second: its edges are 4 * e wide and the picture is inset by just e, so
  // they overlap it by 3 * e.
  overlay_nine_slice(s, menu_picture(1), {106, 1, 279, 32}, 7, destination, 4 * e);
}

}  // namespace talvok
