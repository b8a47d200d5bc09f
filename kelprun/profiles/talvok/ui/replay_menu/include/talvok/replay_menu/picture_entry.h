#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// Where an 8-bit picture of a picture-set entry (an 80-byte record head, then its TIM2
// picture) keeps its pixels and palette.
struct PictureEntryInfo {
  kelprun::u64 pixel_offset = 0;
  kelprun::u64 palette_offset = 0;
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
};

inline constexpr std::size_t kPaletteBytes = 1024;  // 256 entries of R, G, B, A (A 128 opaque)

// True for an 8-bit indexed picture with a 256-colour palette that the entry holds whole.
// The offsets and size are filled once the TIM2 header is there, even when a later test fails.
bool check_picture_entry(std::span<const kelprun::u8> entry, PictureEntryInfo& info);

// The record's name (15 bytes at most) and file name "\<name>.tm2" (47 at most); the picture
// is untouched.
void set_picture_name(std::vector<kelprun::u8>& entry, std::string_view name);

// Turns every palette colour by `degrees` around the grey axis; alpha stays.
void rotate_palette_hue(std::vector<kelprun::u8>& entry, const PictureEntryInfo& info, double degrees);

// The palette position where colour `index` is stored (bits 3 and 4 exchanged).
constexpr int csm1_position(int index) { return ((index >> 1) & 8) | ((index & 8) << 1) | (index & 0xE7); }

}  // namespace talvok
