#pragma once
#include <cstddef>
#include <new>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u8;

// Storage on a 32-byte boundary, so whole rows can be worked on with wide stores.
template <typename T>
struct AlignedAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlignment{32};
  AlignedAllocator() = default;
  template <typename U>
  AlignedAllocator(const AlignedAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, kAlignment); }
  template <typename U>
  bool operator==(const AlignedAllocator<U>&) const { return true; }
};

// The 480 x 272 picture of every full-screen host screen: 0xAARRGGBB words, row-major, row 0
// at the top, opaque black when made. The storage is allocated once, here; no drawing
// operation allocates, and every pixel written keeps alpha 0xFF.
struct Canvas {
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 272;
  static constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

  Canvas() : pixels(kPixels, 0xFF000000u) {}

  std::vector<u32, AlignedAllocator<u32>> pixels;
};

// A decoded picture drawn on the canvas: straight-alpha 0xAARRGGBB, row-major. A picture
// without pixels is "not loaded" and every draw of it does nothing.
struct MenuPicture {
  i32 width = 0;
  i32 height = 0;
  std::vector<u32> pixels;

  bool loaded() const { return !pixels.empty(); }
};

// The one blending rule of every host-screen draw: alpha 0 leaves the pixel, 255 stores the
// colour opaque, anything else mixes each channel as (c * a + d * (255 - a) + 127) / 255.
// Off-canvas positions are skipped.
void canvas_blend_pixel(Canvas& canvas, int x, int y, u32 colour);

// The rectangle clipped to the canvas, every pixel blended with the colour.
void canvas_fill_rect(Canvas& canvas, int x, int y, int w, int h, u32 colour);

// A rectangle whose colour (alpha included) runs from top to bottom, row by row.
void canvas_gradient_rect(Canvas& canvas, int x, int y, int w, int h, u32 top, u32 bottom);

// A round glow fading to nothing at the radius: alpha (1 - d / r)^2 times the colour's.
void canvas_glow(Canvas& canvas, int cx, int cy, int radius, u32 colour);

// The 130,560 pixels with the alpha byte cleared (0x00RRGGBB).
void canvas_export(const Canvas& canvas, std::vector<u32>& out);

}  // namespace talvok
