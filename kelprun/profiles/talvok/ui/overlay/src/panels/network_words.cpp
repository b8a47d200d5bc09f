/*
 * Blends a fixed message into the middle of the layer from a coverage mask that the caller keeps
 * between frames. The mask is rebuilt when the text size changes.
 */
#include "panels/overlay_units.h"
#include "talvok/overlay/overlay_panels.h"
#include "talvok/texture_mods/system_banners.h"

namespace talvok {

void draw_network_words(const OverlaySurface& s, NetworkWordsMask& mask) {
  // Half of 25 per unit, rounded up: 13 for one unit, 25 for two.
  const int size = (overlay_units::unit_u(s) * 25 + 1) / 2;
  if (mask.size != size) {
    mask.coverage = banner_word_picture("DISCONNECTING...", size, mask.width, mask.height);
    mask.size = size;
  }
  if (mask.coverage.empty() || s.pixels == nullptr) return;
  const int x0 = (s.width - mask.width) / 2, y0 = s.height / 2 - mask.height / 2;
  s.mark(x0, y0, x0 + mask.width, y0 + mask.height);
  constexpr u32 kColour = 0x9CA0A4;
  // Both loops skip mask parts outside the layer, so a mask larger than the layer cannot write
  // past it.
  for (int j = std::max(0, -y0); j < mask.height && y0 + j < s.height; ++j) {
    for (int i = std::max(0, -x0); i < mask.width && x0 + i < s.width; ++i) {
      const u32 c = mask.coverage[static_cast<std::size_t>(j) * mask.width + i];
      if (c == 0) continue;
      u32& d = s.pixels[static_cast<std::size_t>(y0 + j) * s.width + x0 + i];
      // Coverage 128 over opaque white keeps alpha at 255 and brings the lowest channel to 209.
      u32 out = std::min(c + ((d >> 24) * (255 - c) + 127) / 255, 255u) << 24;
      for (int shift = 0; shift <= 16; shift += 8) {
        out |= ((d >> shift & 0xFF) * (255 - c) + (kColour >> shift & 0xFF) * c + 127) / 255 << shift;
      }
      d = out;
    }
  }
}

}  // namespace talvok
