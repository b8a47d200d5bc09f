// Malformed files, each made by a writer and then spoilt: offsets, tables and sizes outside the
// file are refused, runs and deltas are clipped to the picture, and nothing outlives the load.
#include <gtest/gtest.h>

#include <optional>

#include "image_guest.h"
#include "talvok/asset_writer/bmp_writer.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/tga_writer.h"
#include "talvok/asset_writer/tim2_writer.h"

namespace image_test {
namespace {

namespace aw = talvok::asset_writer;

// Stores the low `bytes` bytes of `value`, least significant first, so 0x1000 over four bytes
// becomes 00 10 00 00. Nothing checks the range: `at + bytes` must lie inside the file.
void put(std::vector<u8>& file, std::size_t at, u32 value, u32 bytes) {
  for (u32 i = 0; i < bytes; ++i) file[at + i] = static_cast<u8>(value >> (8 * i));
}

// The file is taken by value, so the caller's copy stays whole. A 16-bit field needs `bytes` 2:
// with the default 4 the zero upper half of the value would also wipe the field after it.
std::vector<u8> with(std::vector<u8> file, std::size_t at, u32 value, u32 bytes = 4) {
  put(file, at, value, bytes);
  return file;
}

// Keeps the first `size` bytes; a size above the file's would append zeros instead of cutting.
std::vector<u8> cut(std::vector<u8> file, std::size_t size) {
  file.resize(size);
  return file;
}

// The image block's data begins at 64: file header, root, picture and image block headers.
constexpr std::size_t kGimImage = 64;

// A 16 x 8 picture at one byte a pixel (128 bytes) and 16 colours at four bytes each (64 bytes).
std::vector<u8> gim() {
  aw::GimPlane image{5, 0, 16, 8, 1, 1, 0, {std::vector<u8>(128, 1)}};
  aw::GimPlane palette{3, 0, 16, 1, 1, 1, 0, {std::vector<u8>(64, 2)}};
  return aw::write_gim({{image, palette, {}}});
}
// The palette block's data: after the image block (its size at 52).
std::size_t gim_palette() {
  const std::vector<u8> file = gim();
  // The image block starts at 48, and the last 16 steps over the palette block's own header. Two
  // bytes of the size are read, so the block must stay below 64 KiB.
  return 48 + (file[52] | file[53] << 8) + 16;
}

std::vector<u8> tim2() {
  return aw::write_tim2({{5, 16, 4, {std::vector<u8>(64, 3)}, 3, 16, std::vector<u8>(64, 4)}});
}
// Two levels at one byte a pixel, 16 x 4 and 8 x 2, hence 64 and 16 bytes, with no palette.
std::vector<u8> tim2_mipmaps() {
  return aw::write_tim2({{5, 16, 4, {std::vector<u8>(64, 3), std::vector<u8>(16, 5)}, 0, 0, {}}});
}

// `data` is the run-length stream of a 4 x 2 picture. The palette repeats one colour because the
// cases compare stored indices, not colours.
std::vector<u8> bmp(u16 bits, std::vector<u8> data, u32 palette = 16) {
  aw::BmpPicture picture{bits, 4, 2, true, std::vector<u32>(palette, 0x102030), {}, std::move(data)};
  return aw::write_bmp(picture);
}

std::vector<u8> bmp24() {
  return aw::write_bmp({24, 3, 3, false, {}, std::vector<u32>(9, 0x123456), std::nullopt});
}

std::vector<u8> tga(u8 type, u8 map_bits = 24, u16 map_length = 0) {
  aw::TgaPicture picture{type, 4, 1, static_cast<u8>(map_length > 0 ? 8 : 24), true, map_bits,
                         std::vector<u32>(map_length, 0x405060), {1, 1, 2, 3}, 0};
  return aw::write_tga(picture);
}

struct FaultCase {
  const char* what;
  std::vector<u8> file;
  // Empty covers two outcomes: a refusal, or, when `what` contains "clipped", a load whose pixels
  // are not compared.
  std::optional<std::vector<u8>> loaded;  // the stored picture when the load succeeds
};

// Offsets added to kGimImage follow the Header struct: 8 is the width, 14 pitch_align, 24
// table_offset, 32 total_size, 42 level_count, and 48 the first table entry.
std::vector<FaultCase> fault_cases() {
  const std::size_t palette = gim_palette();
  // A 4 x 2 8-bit picture stored 16 bytes a row: row 0 then row 1 (the BMPs are bottom-up).
  auto rows = [](std::vector<u8> top, std::vector<u8> bottom) {
    top.resize(16, 0);
    bottom.resize(16, 0);
    top.insert(top.end(), bottom.begin(), bottom.end());
    return top;
  };
  // In the run-length streams a count and a value make a run, 0 0 ends the row, 0 1 the picture, 0
  // 2 moves by two bytes, and 0 with a larger count copies literal pixels. So 8 7 0 0 2 9 0 1 is
  // eight sevens, cut to four in the bottom row, then two nines above. In the 4-bit case 9 0x12
  // alternates 1 and 2 and is stored low nibble first, giving 0x21 0x21. The TGA packet 0xFF asks
  // for 128 pixels where the picture has four.
  return {
      {"gim table past the data", with(gim(), kGimImage + 24, 0x10000), std::nullopt},
      {"gim table entry past the total", with(gim(), kGimImage + 48, 0x7FFFFFF0), std::nullopt},
      {"gim total past the block", with(gim(), kGimImage + 32, 0x1000), std::nullopt},
      {"gim 513 wide", with(gim(), kGimImage + 8, 513, 2), std::nullopt},
      {"gim no levels", with(gim(), kGimImage + 42, 0, 2), std::nullopt},
      {"gim no pitch", with(gim(), kGimImage + 14, 0, 2), std::nullopt},
      {"gim 257 colours", with(gim(), palette + 8, 257, 2), std::nullopt},
      {"gim image block past the picture", with(gim(), 52, 0x100000), std::nullopt},
      {"gim children before the data", with(gim(), 56, 8), std::nullopt},
      {"gim root past the file", with(gim(), 20, 0x100000), std::nullopt},
      {"gim cut short", cut(gim(), 31), std::nullopt},
      {"gim cut inside the pixels", cut(gim(), 150), std::nullopt},
      {"tim2 picture past the file", with(tim2(), 16, 0x100000), std::nullopt},
      {"tim2 pixels past the picture", with(tim2(), 24, 0x1000), std::nullopt},
      {"tim2 short header", with(tim2(), 28, 20, 2), std::nullopt},
      {"tim2 300 colours", with(tim2(), 30, 300, 2), std::nullopt},
      {"tim2 palette past the picture", with(tim2(), 30, 200, 2), std::nullopt},
      {"tim2 image type 6", with(tim2(), 35, 6, 1), std::nullopt},
      {"tim2 600 wide", with(tim2(), 36, 600, 2), std::nullopt},
      {"tim2 no picture", with(tim2(), 6, 0, 2), std::nullopt},
      {"tim2 mipmap size past the pixels", with(tim2_mipmaps(), 16 + 64 + 4, 0x10000), std::nullopt},
      {"tim2 mipmap level shorter than its rows", with(tim2_mipmaps(), 16 + 64, 8), std::nullopt},
      {"bmp data past the file", with(bmp24(), 10, 0x10000), std::nullopt},
      {"bmp zero width", with(bmp24(), 18, 0), std::nullopt},
      {"bmp zero height", with(bmp24(), 22, 0), std::nullopt},
      {"bmp 1 bit", with(bmp24(), 28, 1, 2), std::nullopt},
      {"bmp rows cut short", cut(bmp24(), 70), std::nullopt},
      {"bmp 600 wide", with(bmp24(), 18, 600), std::nullopt},
      {"rle8 runs past the row are clipped",
       bmp(8, {8, 7, 0, 0, 2, 9, 0, 1}, 256), rows({9, 9}, {7, 7, 7, 7})},
      {"rle8 delta past the picture writes nothing", bmp(8, {1, 5, 0, 2, 200, 200, 4, 6, 0, 1}, 256),
       rows({}, {5})},
      {"rle8 absolute run past the row is clipped",
       bmp(8, {0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 0, 3, 7, 8, 9, 0}, 256), rows({7, 8, 9}, {1, 2, 3, 4})},
      {"rle8 absolute run past the file stops", bmp(8, {2, 4, 0, 200, 1, 2}, 256), rows({}, {4, 4})},
      {"rle4 runs past the row are clipped", bmp(4, {9, 0x12, 0, 0, 3, 0x34, 0, 1}),
       rows({0x43, 0x03}, {0x21, 0x21})},
      {"tga 16-bit colour map refused", tga(1, 16, 4), std::nullopt},
      {"tga 300 colours refused", with(tga(1, 24, 4), 5, 300, 2), std::nullopt},
      {"tga pixels cut short", cut(tga(2), 18 + 3 + 5), std::nullopt},
      {"tga packet past the file", cut(tga(10), 18 + 3 + 2), std::nullopt},
      {"tga run past the pixels is clipped", with(tga(10), 18 + 3, 0xFF, 1), std::nullopt},
      {"tga type 3 refused", with(tga(2), 2, 3, 1), std::nullopt},
  };
}

TEST(ImageFaults, MalformedFilesAreRefusedOrClippedAndGiveEverythingBack) {
  ImageGuest guest;
  for (const FaultCase& c : fault_cases()) {
    SCOPED_TRACE(c.what);
    guest.reset();
    // Measured after the reset, so memory the setup itself holds is not mistaken for a leak.
    const u32 heap = guest.heap_used();
    const u32 image = guest.load(c.file);
    if (c.loaded) {
      ASSERT_NE(image, 0u);
      EXPECT_EQ(guest.level(guest.report(image).picture, 0, 0, static_cast<u32>(c.loaded->size())), *c.loaded);
      // The wording of `what` picks the branch below, so renaming a case can change what is
      // expected of it. The TGA run is the one case to reach the last branch; the other clipped
      // ones carry their pixels.
      guest.release(image);
    } else if (std::string(c.what).find("clipped") == std::string::npos) {
      EXPECT_EQ(image, 0u);
    } else {
      ASSERT_NE(image, 0u);
      guest.release(image);
    }
    // Checked after refusals as well as releases: a load that gives up halfway must also return
    // its blocks.
    for (u32 slot = 0; slot < 3; ++slot) EXPECT_EQ(guest.slot_blocks(slot), 0) << "slot " << slot;
    EXPECT_EQ(guest.heap_used(), heap);
  }
}

}  // namespace
}  // namespace image_test
