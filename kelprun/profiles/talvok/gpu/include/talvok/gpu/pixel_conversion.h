#pragma once
#include <array>
#include <span>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/framebuffer_read.h"

// The one way a framebuffer becomes the host's pictures: guest pixels to 0x00RRGGBB words (the
// window's picture), and those words to and from 24-bit RGB bytes (PNG files, filters).
namespace talvok {

// The 16-bit format's (5650, 5551, 4444) table from a guest pixel to its 0x00RRGGBB word:
// expand_color16 with red and blue exchanged and alpha dropped. Built on first use, kept for
// the run; a format outside 0 to 2 reads as 4444.
const std::array<kelprun::u32, 65536>& picture_table(int format);

// The framebuffer's picture as 0x00RRGGBB words, width x height, rows width apart.
void convert_to_xrgb(const FramePicture& picture, std::vector<kelprun::u32>& out);

// 0x00RRGGBB words as RGB bytes, red first: `rgb` holds 3 bytes for each word.
void xrgb_to_rgb(std::span<const kelprun::u32> xrgb, kelprun::u8* rgb);
std::vector<kelprun::u8> xrgb_to_rgb(std::span<const kelprun::u32> xrgb);
// RGB bytes, red first, as 0x00RRGGBB words: `rgb` holds 3 bytes for each word.
void rgb_to_xrgb(const kelprun::u8* rgb, std::span<kelprun::u32> xrgb);

// The framebuffer's picture as 24-bit RGB rows, width x height.
std::vector<kelprun::u8> picture_rgb(const FramePicture& picture);

}  // namespace talvok
