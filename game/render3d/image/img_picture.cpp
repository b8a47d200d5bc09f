/*
 * Builds, checks and measures the one block of memory that holds a picture or palette: a header, a
 * table with an entry for each level of each frame, and the pixels. Table entries begin as offsets
 * from the header and are turned into addresses once the block is in place. A block copied from a
 * file must pass the validity check before that step, and entries may be looked up only after it.
 * Holders share a block through the count in its header.
 */
#include "render3d/image/img_picture.h"

#include "render3d/image/img_slots.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kHeaderBytes = sizeof(ImgPictureHeader);
constexpr uint32_t kPitchAlign = 16;

// Works for any non-zero `to`, not just powers of two.
uint32_t align_up(uint32_t value, uint32_t to) { return (value + to - 1) / to * to; }

// Bytes of one level of a frame.
uint64_t level_bytes(const ImgPictureHeader* header, uint32_t level) {
  const uint32_t width = img_level_side(header, header->width, level);
  const uint32_t height = img_level_side(header, header->height, level);
  // Multiplied in 64 bits, so that a header not yet checked cannot wrap the size to a small one.
  return static_cast<uint64_t>(img_row_bytes(header, width)) * height;
}

}  // namespace

uint32_t img_format_bits(uint32_t format) {
  static const uint8_t kBits[] = {16, 16, 16, 32, 4, 8, 16, 32};
  return format < sizeof kBits ? kBits[format] : 0;
}

// 480 gives 512, a power of two gives itself, and 0 gives 1. The limit keeps the shift from
// wrapping to 0 and looping for ever.
uint32_t img_next_pow2(uint32_t value) {
  uint32_t pow2 = 1;
  while (pow2 < value && pow2 < 0x80000000u) pow2 <<= 1;
  return pow2;
}

// A value that is no power of two is rounded up: 100 gives 7.
uint32_t img_log2(uint32_t pow2) {
  uint32_t log = 0;
  while ((1u << log) < pow2 && log < 31) ++log;
  return log;
}

uint32_t img_level_side(const ImgPictureHeader* header, uint32_t side, uint32_t level) {
  // Only level type 1 shrinks from level to level; otherwise each level keeps the full size.
  if (header->level_type != 1) return side;
  // Halves are rounded up and stop at 1: a side of 5 goes 5, 3, 2, 1.
  for (uint32_t i = 0; i < level && side > 1; ++i) side = (side + 1) / 2;
  return side;
}

uint32_t img_row_bytes(const ImgPictureHeader* header, uint32_t width) {
  const uint32_t bits = static_cast<uint32_t>(width) * header->bits_per_pixel;
  // Bits are first rounded up to bytes, then to the pitch: 5 pixels of 4 bits are 3 bytes, stored
  // as 16 with a pitch of 16.
  return align_up((bits + 7) / 8, header->pitch_align);
}

uint32_t img_pitch_pixels(const ImgPictureHeader* header) {
  // A 16-byte pitch is 32 pixels of 4 bits or 4 pixels of 32 bits.
  return header->pitch_align * 8u / header->bits_per_pixel;
}

uint32_t* img_table(const ImgPictureHeader* header) {
  return reinterpret_cast<uint32_t*>(
      const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(header)) + header->table_offset);
}

uint8_t* img_entry(const ImgPictureHeader* header, int32_t frame, uint32_t level) {
  const int32_t frames = header->frame_count;
  // Any frame number is wrapped into range: with 4 frames, 5 becomes 1 and -1 becomes 3. The frame
  // count must not be zero, and `level` is taken as it is.
  frame %= frames;
  if (frame < 0) frame += frames;
  // Entries are stored frame by frame, with a frame's levels side by side.
  const uint32_t index = static_cast<uint32_t>(frame) * header->level_count + level;
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(img_table(header)[index]));
}

// Checks a header whose table still holds offsets; `bytes` is the room the block really has. The
// tests build on one another, as the table is read only once it is known to lie inside the block.
bool img_header_valid(const ImgPictureHeader* header, uint64_t bytes, bool palette) {
  if (bytes < kHeaderBytes || header->header_size < kHeaderBytes) return false;
  if (img_format_bits(header->format) != header->bits_per_pixel) return false;
  // A pitch must hold a whole number of pixels, or the buffer width could not be given in pixels.
  if (header->pitch_align == 0 || header->pitch_align * 8u % header->bits_per_pixel != 0) {
    return false;
  }
  if (header->width == 0 || header->height == 0) return false;
  if (palette ? header->width > kImgMaxColours
              : header->width > kImgMaxSide || header->height > kImgMaxSide) {
    return false;
  }
  if (header->level_count == 0 || header->frame_count == 0) return false;
  const uint64_t entries = static_cast<uint64_t>(header->level_count) * header->frame_count;
  if ((header->table_offset & 3) != 0 ||
      header->table_offset + entries * 4 > bytes || header->total_size > bytes) {
    return false;
  }
  const uint32_t* table = img_table(header);
  for (uint32_t frame = 0; frame < header->frame_count; ++frame) {
    for (uint32_t level = 0; level < header->level_count; ++level) {
      const uint64_t at = table[frame * header->level_count + level];
      // Each level must start behind the header and end within the total size, which was itself
      // held to `bytes` above.
      if (at < header->header_size || at + level_bytes(header, level) > header->total_size) return false;
    }
  }
  return true;
}

ImgPictureHeader* img_new_picture(uint32_t format, uint32_t width, uint32_t height,
                                  uint32_t levels) {
  if (width == 0 || height == 0 || width > kImgMaxSide || height > kImgMaxSide) return nullptr;
  if (levels == 0 || levels > 16) return nullptr;
  ImgPictureHeader shape{};
  shape.header_size = kHeaderBytes;
  shape.refs = 1;
  shape.format = static_cast<uint16_t>(format);
  shape.width = static_cast<uint16_t>(width);
  shape.height = static_cast<uint16_t>(height);
  shape.bits_per_pixel = static_cast<uint16_t>(img_format_bits(format));
  shape.pitch_align = kPitchAlign;
  shape.height_align = 1;
  shape.dimensions = 2;
  shape.table_offset = kHeaderBytes;
  // The table is padded to 16 bytes: one level needs 4 and takes 16.
  shape.pixel_offset = kHeaderBytes + align_up(4 * levels, 16);
  shape.level_type = 1;
  shape.level_count = static_cast<uint16_t>(levels);
  shape.frame_type = 3;
  shape.frame_count = 1;
  uint32_t total = shape.pixel_offset;
  uint32_t offsets[16];
  for (uint32_t level = 0; level < levels; ++level) {
    // Levels lie back to back. For a 64 x 64 picture of 8 bits they take 4096, 1024 and 256 bytes,
    // so the third starts 5120 bytes after the first.
    offsets[level] = total;
    total += static_cast<uint32_t>(level_bytes(&shape, level));
  }
  shape.total_size = total;
  auto* header = static_cast<ImgPictureHeader*>(img_alloc(kImgSlotPictures, total));
  if (header == nullptr) return nullptr;
  // Zeroed pixels are relied on: the run-length BMP decoder leaves out those its data skips.
  memset(header, 0, total);
  *header = shape;
  for (uint32_t level = 0; level < levels; ++level) img_table(header)[level] = offsets[level];
  img_table_make_absolute(header);
  return header;
}

ImgPictureHeader* img_new_palette(uint32_t format, uint32_t colours) {
  // Room is made for a multiple of 16 colours and the real count is then put back: 20 colours get
  // space for 32, so a last part block can still be loaded whole.
  ImgPictureHeader* palette = img_new_picture(format, (colours + 15) / 16 * 16, 1, 1);
  if (palette != nullptr) palette->width = static_cast<uint16_t>(colours);
  return palette;
}

// To be done once per block, as a second call would add the address again.
void img_table_make_absolute(ImgPictureHeader* header) {
  img_table_move(header, static_cast<int32_t>(reinterpret_cast<uintptr_t>(header)));
}

void img_table_move(ImgPictureHeader* header, int32_t distance) {
  const uint32_t entries = static_cast<uint32_t>(header->level_count) * header->frame_count;
  uint32_t* table = img_table(header);
  // Unsigned addition wraps, so a negative distance moves the entries down correctly.
  for (uint32_t i = 0; i < entries; ++i) table[i] += static_cast<uint32_t>(distance);
}

void img_header_release(ImgPictureHeader* header) {
  if (header == nullptr) return;
  // The last holder frees the block, and a count of 0 is treated like 1.
  if (header->refs > 1) {
    --header->refs;
    return;
  }
  img_free(kImgSlotPictures, header);
}
