// Picture and palette headers: their geometry, checks and the blocks the loaders build.
#pragma once

#include <stdint.h>

#include "render3d/image/img_texture.h"

// The largest picture side and palette the library takes.
inline constexpr uint32_t kImgMaxSide = 512;
inline constexpr uint32_t kImgMaxColours = 256;

// Bits of one pixel of a format; 0 for an unknown one.
uint32_t img_format_bits(uint32_t format);
uint32_t img_next_pow2(uint32_t value);
uint32_t img_log2(uint32_t pow2);
// Level `level`'s width or height from level 0's (halved per level with level type 1).
uint32_t img_level_side(const ImgPictureHeader* header, uint32_t side, uint32_t level);
// Bytes of one stored row `width` pixels wide, padded to the pitch alignment.
uint32_t img_row_bytes(const ImgPictureHeader* header, uint32_t width);
// Width in pixels that one pitch alignment holds.
uint32_t img_pitch_pixels(const ImgPictureHeader* header);
uint32_t* img_table(const ImgPictureHeader* header);
uint8_t* img_entry(const ImgPictureHeader* header, int32_t frame, uint32_t level);

// True when the header, its table and every level of every frame lie inside `bytes` (the
// table still holding offsets), and the sizes are ones the library takes.
bool img_header_valid(const ImgPictureHeader* header, uint64_t bytes, bool palette);
// A slot-1 block with a header, its table (absolute) and zeroed pixels, count 1; null when
// the geometry is refused or the slot has no room.
ImgPictureHeader* img_new_picture(uint32_t format, uint32_t width, uint32_t height,
                                  uint32_t levels);
// A palette of `colours` whose block holds a multiple of 16 (zeroed past the colours), so that
// whole CLUT blocks load from it.
ImgPictureHeader* img_new_palette(uint32_t format, uint32_t colours);
// Turns the table's offsets from the header into addresses.
void img_table_make_absolute(ImgPictureHeader* header);
// Moves every table address by `distance` bytes (the header was copied that far).
void img_table_move(ImgPictureHeader* header, int32_t distance);
// Lowers the shared count; frees the block at zero.
void img_header_release(ImgPictureHeader* header);
