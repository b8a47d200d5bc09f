#pragma once
// What the wide spans' lane code shares: the per-row counts and the target formats' widening,
// packing and write masks.
#include <type_traits>

#include "kelprun/types.h"
#include "talvok/gpu/expand_color16.h"

namespace talvok {
namespace {

using kelprun::u16;
using kelprun::u32;

struct LaneSums {
  kelprun::u64 tested = 0, written = 0, textured = 0, blended = 0;
};

// The target formats (0 5650, 1 5551, 2 4444, 3 8888): a destination channel (0 red, 1 green,
// 2 blue) widened to 8 bits as the one-pixel loop reads it, and the value and the write masks
// the one-pixel loop stores.
template <int Format>
struct TargetFormat {
  static constexpr int kFormat = Format;
  using Pixel = std::conditional_t<Format == 3, u32, u16>;
  static u32 channel(u32 d, int i) {
    if constexpr (Format == 3) {
      return (d >> (8 * i)) & 0xFF;
    } else {
      return (expand_color16(Format, d) >> (8 * i)) & 0xFF;
    }
  }
  static u32 pack(const int (&rgb)[3], int a) {
    const u32 r = static_cast<u32>(rgb[0]), g = static_cast<u32>(rgb[1]), b = static_cast<u32>(rgb[2]);
    const u32 alpha = static_cast<u32>(a);
    switch (Format) {
      case 0: return (r >> 3) | (g >> 2) << 5 | (b >> 3) << 11;
      case 1: return (r >> 3) | (g >> 3) << 5 | (b >> 3) << 10 | (alpha >= 128 ? 0x8000u : 0u);
      case 2: return (r >> 4) | (g >> 4) << 4 | (b >> 4) << 8 | (alpha >> 4) << 12;
      default: return r | g << 8 | b << 16 | alpha << 24;
    }
  }
  static u32 mask(bool write_rgb, bool write_alpha) {
    constexpr u32 kRgb = Format == 0 ? 0xFFFF : Format == 1 ? 0x7FFF : Format == 2 ? 0x0FFF : 0x00FFFFFF;
    constexpr u32 kAlpha = Format == 0 ? 0 : Format == 1 ? 0x8000 : Format == 2 ? 0xF000 : 0xFF000000u;
    return (write_rgb ? kRgb : 0) | (write_alpha ? kAlpha : 0);
  }
};

}  // namespace
}  // namespace talvok
