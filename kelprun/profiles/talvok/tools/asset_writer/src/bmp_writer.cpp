/*
 * Serialises a picture into the bytes of a BMP file. The pixel data is built first, in its own
 * buffer, because the headers carry its size; headers, palette and pixels are then joined in file
 * order. Rows go through the run-length encoder only when compression is asked for at 8 bits or
 * fewer, and otherwise through the raw one. Ready-made data, when given, replaces the rows and
 * their end markers.
 */
#include "talvok/asset_writer/bmp_writer.h"

#include <cstdlib>

#include "talvok/asset_writer/byte_writer.h"

namespace talvok::asset_writer {

namespace {

constexpr u32 kHeaders = 54;

// One row, padded to 4 bytes.
void raw_row(ByteWriter& out, const BmpPicture& picture, const u32* row, u32 width) {
  const std::size_t start = out.size();
  for (u32 x = 0; x < width; ++x) {
    const u32 value = row[x];
    switch (picture.bits) {
      case 4:
        if (x % 2 == 0) out.u8_((value & 0xF) << 4 | (x + 1 < width ? row[x + 1] & 0xF : 0));
        break;
      case 8: out.u8_(value); break;
      case 16: out.u16_(value); break;
      case 24: out.u8_(value); out.u8_(value >> 8); out.u8_(value >> 16); break;
      default: out.u32_(value); break;
    }
  }
  // The padding counts from this row's own start: 5 bytes get 3 zeros, 8 get none.
  out.zeros((4 - (out.size() - start) % 4) % 4);
}

// Absolute run of `count` values (3 or more), padded to 16 bits.
void absolute_run(ByteWriter& out, u32 bits, const u32* values, u32 count) {
  out.u8_(0);
  out.u8_(count);
  const std::size_t start = out.size();
  for (u32 i = 0; i < count; ++i) {
    if (bits == 8) out.u8_(values[i]);
    else if (i % 2 == 0) out.u8_((values[i] & 0xF) << 4 | (i + 1 < count ? values[i + 1] & 0xF : 0));
  }
  out.zeros((out.size() - start) % 2);
}

// Equal values as repeated runs, other stretches of three or more as absolute runs.
void rle_row(ByteWriter& out, u32 bits, const u32* row, u32 width) {
  u32 x = 0;
  while (x < width) {
    u32 same = 1;
    while (x + same < width && same < 255 && row[x + same] == row[x]) ++same;
    if (same >= 2) {
      out.u8_(same);
      // In a 4-bit run the two nibbles alternate, so 0x11 puts the value in both: 0xA becomes
      // 0xAA.
      out.u8_(bits == 8 ? row[x] : (row[x] & 0xF) * 0x11);
      x += same;
      continue;
    }
    u32 different = 1;
    // The stretch stops before a value equal to its successor and leaves the pair to a repeated
    // run: 1 2 3 7 7 gives an absolute run of three, then a run of two 7s.
    while (x + different < width && different < 255 &&
           (x + different + 1 >= width || row[x + different] != row[x + different + 1])) {
      ++different;
    }
    if (different >= 3) {
      absolute_run(out, bits, row + x, different);
    } else {
      // After a zero byte, 0, 1 and 2 are escapes (end of row, end of bitmap, move), so one or two
      // values can't form an absolute run and go out as runs of length 1.
      for (u32 i = 0; i < different; ++i) {
        out.u8_(1);
        out.u8_(bits == 8 ? row[x + i] : (row[x + i] & 0xF) << 4);
      }
    }
    x += different;
  }
  out.u8_(0);
  out.u8_(0);
}

}  // namespace

std::vector<u8> write_bmp(const BmpPicture& picture) {
  const u32 width = static_cast<u32>(picture.width);
  const u32 height = static_cast<u32>(std::abs(picture.height));
  ByteWriter data;
  if (picture.raw_data) {
    data.bytes(*picture.raw_data);
  } else {
    for (u32 i = 0; i < height; ++i) {
      // Pixels are held top row first. A negative height keeps that order, a positive one stores
      // the bottom row first: with height 3, rows 2, 1, 0.
      const u32 y = picture.height < 0 ? i : height - 1 - i;
      const u32* row = picture.pixels.data() + static_cast<std::size_t>(y) * width;
      if (picture.compressed && picture.bits <= 8) rle_row(data, picture.bits, row, width);
      else raw_row(data, picture, row, width);
    }
    if (picture.compressed && picture.bits <= 8) {
      data.u8_(0);
      data.u8_(1);
    }
  }
  const u32 offset = kHeaders + 4 * static_cast<u32>(picture.palette.size());
  const std::vector<u8> pixels = data.take();
  ByteWriter out;
  out.bytes({'B', 'M'});
  out.u32_(offset + static_cast<u32>(pixels.size()));
  out.u32_(0);
  out.u32_(offset);
  out.u32_(40);
  out.u32_(static_cast<u32>(picture.width));
  out.u32_(static_cast<u32>(picture.height));
  out.u16_(1);
  out.u16_(picture.bits);
  out.u32_(!picture.compressed ? 0 : picture.bits == 8 ? 1 : picture.bits == 4 ? 2 : 3);
  out.u32_(static_cast<u32>(pixels.size()));
  out.zeros(16);
  for (const u32 colour : picture.palette) out.u32_(colour & 0xFFFFFF);
  out.bytes(pixels);
  return out.take();
}

}  // namespace talvok::asset_writer
