// The bind words against the formulas of the texture commands and the state block.
#include <gtest/gtest.h>

#include <bit>

#include "image_guest.h"
#include "talvok/asset_writer/gim_writer.h"

namespace image_test {
namespace {

namespace aw = talvok::asset_writer;

// Room is counted in bytes, as the 4 * 44 of the last test shows, so this default holds 256 words,
// far above the 45 that the fullest bind here asks for.
constexpr u32 kRoom = 1024;

// The mask keeps the argument out of the command's byte: a full address can be passed, and its
// bits 24 and up are dropped here and go into a second word.
u32 cmd(u32 command, u32 argument) { return command << 24 | (argument & 0xFFFFFF); }
// A float argument is the top 24 bits of its pattern, losing the lowest eight bits of the
// mantissa: 0.75f is 0x3F400000 and goes out as 0x3F4000.
u32 float_cmd(u32 command, float value) { return cmd(command, std::bit_cast<u32>(value) >> 8); }
// The smallest power of two that is not below v: 48 gives 6 and 32 gives 5; both 0 and 1 give 0.
u32 log2_up(u32 v) {
  u32 log = 0;
  while ((1u << log) < v) ++log;
  return log;
}
// Height's exponent sits above the width's: 48 by 32 gives 0x506, a 64 by 32 texture.
u32 size_word(u32 w, u32 h) { return log2_up(h) << 8 | log2_up(w); }

// Pixels go frame by frame with the levels inside each frame, the order in which the tests index
// the table (frame * levels + level). Each level is filled with its own byte, frame 2's level 1
// with 0x21, which stays distinct while there are at most 16 levels.
aw::GimPlane plane(u16 format, u16 width, u16 height, u16 levels = 1, u16 frames = 1) {
  aw::GimPlane p{format, 0, width, height, levels, frames, 0, {}};
  for (u32 f = 0; f < frames; ++f) {
    for (u32 l = 0; l < levels; ++l) p.pixels.emplace_back(aw::gim_level_bytes(p, l), static_cast<u8>(f * 16 + l));
  }
  return p;
}

// The three words of one level.
void level_words(std::vector<u32>& out, u32 i, u32 address, u32 buffer_width, u32 size) {
  out.push_back(cmd(0xA0 + i, address));
  // Bits 24 to 27 of the address share this word with the buffer width: address 0x08801234 with
  // width 32 gives 0x801234 in the word before and 0x080020 here.
  out.push_back(cmd(0xA8 + i, (address >> 24 & 0xF) << 16 | buffer_width));
  out.push_back(cmd(0xB8 + i, size));
}

class ImageBind : public ::testing::Test {
 protected:
  u32 load(const aw::GimPicture& picture) {
    const u32 image = guest_.load(aw::write_gim({picture}));
    EXPECT_NE(image, 0u);
    return image;
  }
  // The tests pass parts 1 for the texture and palette words, 2 for the state block and 0xFFFF for
  // both.
  std::vector<u32> bind(u32 image, u32 parts, u32 room = kRoom) {
    bool written = false;
    std::vector<u32> words = guest_.bind(image, parts, room, written);
    EXPECT_TRUE(written);
    return words;
  }
  // Expected addresses are read back from the loaded image's own table, so no test depends on
  // where the guest's heap put the block.
  u32 entry(u32 image, bool palette, u32 index) {
    const ImageReport r = guest_.report(image);
    return guest_.entry(palette ? r.palette : r.picture, index);
  }
  ImageGuest guest_;
};

TEST_F(ImageBind, PlainPicturesTakeTheNextPowerOfTwoForTheirSize) {
  struct Case {
    u16 format, width, height;
    u32 buffer_width;
  };
  // The buffer width is the stored row, padded to 16 bytes, and not the power of two in the size
  // word: 40 texels of 4 bits are 20 bytes, padded to 32, hence 64 texels, while 48 texels of 16
  // bits already fill 96 bytes and stay 48.
  for (const Case c : {Case{0, 32, 16, 32}, Case{1, 48, 32, 48}, Case{3, 20, 5, 20}, Case{5, 24, 8, 32},
                       Case{4, 40, 8, 64}}) {
    SCOPED_TRACE(c.width);
    guest_.reset();
    const u32 image = load({plane(c.format, c.width, c.height), std::nullopt, {}});
    std::vector<u32> want = {cmd(0xC2, 0), cmd(0xC3, c.format)};
    level_words(want, 0, entry(image, false, 0), c.buffer_width, size_word(c.width, c.height));
    want.push_back(cmd(0xCB, 0));
    EXPECT_EQ(bind(image, 1), want);
  }
}

TEST_F(ImageBind, LevelsAndFramesWriteEachLevelOfTheCurrentFrame) {
  struct Case {
    const char* what;
    u16 width, height, levels, frames;
    int frame;
  };
  const Case cases[] = {{"three levels", 64, 32, 3, 1, 0},
                        {"second frame", 32, 32, 1, 2, 1},
                        {"negative frame", 32, 32, 1, 3, -1},
                        {"levels of the third frame", 40, 24, 2, 3, 5},
                        {"nine levels keep eight", 256, 256, 9, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guest_.reset();
    const u32 image = load({plane(1, c.width, c.height, c.levels, c.frames), std::nullopt, {}});
    guest_.set(image, kFrame, static_cast<u32>(c.frame));
    // Only the words stop at eight levels; the table still has an entry for each stored level, so
    // the index below steps by c.levels and not by kept.
    const u32 kept = std::min<u32>(c.levels, 8);
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again: -1 of 3 frames gives 2, and 5 of 3 gives 2 as well.
    const u32 frame = static_cast<u32>(((c.frame % c.frames) + c.frames) % c.frames);
    std::vector<u32> want = {cmd(0xC2, (kept - 1) << 16), cmd(0xC3, 1)};
    // Two sizes are halved side by side: the real one gives the buffer width, the padded one the
    // size word. For 40 by 24, level 1 is 20 wide with a buffer of 24, but its size word says 32
    // by 16.
    u32 w = c.width, h = c.height, pw = std::bit_ceil(u32{c.width}), ph = std::bit_ceil(u32{c.height});
    for (u32 i = 0; i < kept; ++i) {
      level_words(want, i, entry(image, false, frame * c.levels + i), (w + 7) / 8 * 8, size_word(pw, ph));
      w = (w + 1) / 2, h = (h + 1) / 2, pw = (pw + 1) / 2, ph = (ph + 1) / 2;
    }
    want.push_back(cmd(0xCB, 0));
    EXPECT_EQ(bind(image, 1), want);
  }
}

TEST_F(ImageBind, PalettesLoadTheCurrentFrameWithThePlane) {
  struct Case {
    const char* what;
    u16 palette_format, colours, palette_frames;
    u32 plane_mask;
    int plane, palette_frame;
    u32 shift, mask;
  };
  // Each run of set bits in the plane mask is a group, counted from the lowest: 0x0F0300 has bits
  // 8 to 9 as group 0 and bits 16 to 19 as group 1, so plane 1 shifts by 16 and masks with 0xF. A
  // plane beyond the last group falls back to the whole index, shift 0 and mask 0xFF.
  const Case cases[] = {{"16 colours 5551", 1, 16, 1, 0, 0, 0, 0, 0xFF},
                        {"256 colours 8888", 3, 256, 1, 0, 0, 0, 0, 0xFF},
                        {"second palette frame", 1, 16, 2, 0, 0, 1, 0, 0xFF},
                        {"plane 0 of 0xF0", 3, 16, 1, 0xF0, 0, 0, 4, 0xF},
                        {"plane 1 of 0x0F0300", 3, 16, 1, 0x0F0300, 1, 0, 16, 0xF},
                        {"a plane past the groups", 3, 16, 1, 0x0F, 3, 0, 0, 0xFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guest_.reset();
    aw::GimPicture picture{plane(5, 16, 8), plane(c.palette_format, c.colours, 1, 1, c.palette_frames), {}};
    picture.image.plane_mask = c.plane_mask;
    const u32 image = load(picture);
    guest_.set(image, kPlane, static_cast<u32>(c.plane));
    guest_.set(image, kPaletteFrame, static_cast<u32>(c.palette_frame));
    const std::vector<u32> words = bind(image, 1);
    // Six texture words (two for mode and format, three for the level, the closing 0xCB) come
    // before the four palette words; the assertion also keeps the begin() + 6 below within the
    // vector.
    ASSERT_EQ(words.size(), 10u);
    // Palettes load in blocks of 32 bytes: 16 colours of 16 bits are one block, 16 of 32 bits are
    // two, and 256 of 32 bits reach the limit of 32.
    const u32 blocks = std::min(32u, (c.colours / 16u) * (c.palette_format == 3 ? 2 : 1));
    const u32 colours = entry(image, true, static_cast<u32>(c.palette_frame));
    const std::vector<u32> want = {cmd(0xC5, c.mask << 8 | c.shift << 2 | c.palette_format),
                                   cmd(0xB0, colours), cmd(0xB1, (colours >> 24 & 0xF) << 16), cmd(0xC4, blocks)};
    EXPECT_EQ(std::vector<u32>(words.begin() + 6, words.end()), want);
  }
}

TEST_F(ImageBind, FrameBlendingBindsBothFramesAndBothPalettes) {
  const u32 image = load({plane(4, 32, 16, 1, 2), plane(1, 16, 1, 1, 2), {}});
  guest_.set(image, kStateFlags, 1);
  guest_.set(image, kNextFrame, 1);
  guest_.set(image, kNextPaletteFrame, 1);
  const u32 size = size_word(32, 16);
  // The two frames are bound as levels 0 and 1, so the level count less one is 1, yet both keep
  // the full size, unlike real mip levels.
  std::vector<u32> want = {cmd(0xC2, 1 << 16 | 1 << 8), cmd(0xC3, 4)};
  level_words(want, 0, entry(image, false, 0), 32, size);
  level_words(want, 1, entry(image, false, 1), 32, size);
  want.push_back(cmd(0xCB, 0));
  want.push_back(cmd(0xC5, 0xFF << 8 | 1));
  const u32 first = entry(image, true, 0);
  const u32 second = entry(image, true, 1);
  // One palette is 16 colours of two bytes. As the frames touch, a single load of two blocks from
  // the first brings in both, which the words below rely on.
  ASSERT_EQ(second, first + 32) << "the writer lays the palette frames one after the other";
  std::vector<u32> one_load = want;
  for (const u32 w : {cmd(0xB0, first), cmd(0xB1, (first >> 24 & 0xF) << 16), cmd(0xC4, 2)}) one_load.push_back(w);
  EXPECT_EQ(bind(image, 1), one_load);
  // The frames the other way round: the second palette comes first in memory.
  guest_.set(image, kPaletteFrame, 1);
  guest_.set(image, kNextPaletteFrame, 0);
  std::vector<u32> two_loads = want;
  // The current palette must land in block 0 and the next one in block 1. Loading two blocks from
  // 32 bytes before the first palette puts that palette in block 1 and unwanted bytes in block 0;
  // the second load then overwrites block 0. Swapping the loads would leave the wrong colours
  // there.
  for (const u32 w : {cmd(0xB0, first - 32), cmd(0xB1, (first >> 24 & 0xF) << 16), cmd(0xC4, 2),
                      cmd(0xB0, second), cmd(0xB1, (second >> 24 & 0xF) << 16), cmd(0xC4, 1)}) {
    two_loads.push_back(w);
  }
  EXPECT_EQ(bind(image, 1), two_loads);
}

TEST_F(ImageBind, EachStateBlockBitWritesItsCommands) {
  const u32 image = load({plane(0, 48, 32), std::nullopt, {}});
  struct Case {
    const char* what;
    u32 flags;
    std::vector<std::pair<Field, u32>> fields;
    std::vector<u32> want;
  };
  // The bias is in sixteenths in a signed byte: 1.5 gives 24, and -9 would give -144, so it stops
  // at -128, or 0x80. The transform's scale is the picture over its padded size, 48 / 64 = 0.75
  // and 32 / 32 = 1.
  const Case cases[] = {
      {"level off", 0x2, {}, {cmd(0xC8, 0)}},
      {"level with blending and bias 1.5", 0x3, {{kMipBias, std::bit_cast<u32>(1.5f)}}, {cmd(0xC8, 1 | 24 << 16)}},
      {"bias clamped", 0x3, {{kMipBias, std::bit_cast<u32>(-9.0f)}}, {cmd(0xC8, 1 | 0x80 << 16)}},
      {"transform", 0x4, {},
       {float_cmd(0x4A, 0.0f), float_cmd(0x4B, 0.0f), float_cmd(0x48, 0.75f), float_cmd(0x49, 1.0f)}},
      {"opaque", 0x100, {{kBlend, 0}}, {cmd(0xDF, 10 << 4 | 10), cmd(0xE0, 0xFFFFFF), cmd(0xE1, 0)}},
      {"alpha", 0x100, {{kBlend, 1}}, {cmd(0xDF, 3 << 4 | 2), cmd(0xE0, 0xFFFFFF), cmd(0xE1, 0)}},
      {"additive", 0x100, {{kBlend, 2}}, {cmd(0xDF, 10 << 4 | 2), cmd(0xE0, 0xFFFFFF), cmd(0xE1, 0xFFFFFF)}},
      {"subtractive", 0x100, {{kBlend, 3}},
       {cmd(0xDF, 2 << 8 | 10 << 4 | 2), cmd(0xE0, 0xFFFFFF), cmd(0xE1, 0xFFFFFF)}},
      {"function", 0x200, {{kFunction, 3}, {kComponent, 1}}, {cmd(0xC9, 1 << 8 | 3)}},
      {"filter defaults", 0x400, {}, {cmd(0xC6, 1 << 8 | 7)}},
      {"wrap", 0x800, {{kWrapU, 1}, {kWrapV, 0}}, {cmd(0xC7, 1)}},
  };
  // One image serves all the cases, so fields set by one stay set for the next; the flags choose
  // which of them are written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guest_.set(image, kStateFlags, c.flags);
    for (const auto& [field, value] : c.fields) guest_.set(image, field, value);
    EXPECT_EQ(bind(image, 2), c.want);
  }
}

TEST_F(ImageBind, ANullImageBindsOneWhitePixel) {
  const std::vector<u32> words = bind(0, 0xFFFF);
  ASSERT_EQ(words.size(), 6u);
  EXPECT_EQ(words[0], cmd(0xC2, 0));
  EXPECT_EQ(words[1], cmd(0xC3, 0));
  // Joins the address again from its two words, the reverse of level_words.
  const u32 address = (words[3] & 0xF0000) << 8 | (words[2] & 0xFFFFFF);
  EXPECT_EQ(words[3] & 0xFFFF, 8u);
  EXPECT_EQ(words[4], cmd(0xB8, 0));
  EXPECT_EQ(words[5], cmd(0xCB, 0));
  EXPECT_EQ(guest_.read(address, 2), (std::vector<u8>{0xFF, 0xFF}));
}

TEST_F(ImageBind, WordsThatDoNotFitAreRefusedWholly) {
  // Nine levels and a palette give the longest texture part: 2 + 8 * 3 + 1 = 27 words, and 4 for
  // the palette.
  const u32 image = load({plane(1, 32, 32, 9, 1), plane(3, 256, 1), {}});
  guest_.set(image, kStateFlags, 0xF06);
  bool written = true;
  guest_.bind(image, 0xFFFF, 4 * 44, written);
  EXPECT_FALSE(written) << "34 texture and 11 state words need 45";
  // The room asked for is the worst case, not what is written: the palette counts as 7 words, as
  // with two loads, though one load takes 4. So 45 words must be free for the 42 that come out,
  // and below 34 for 31.
  EXPECT_EQ(bind(image, 0xFFFF, 4 * 45).size(), 27u + 4u + 11u);
  guest_.bind(image, 1, 4 * 33, written);
  EXPECT_FALSE(written);
  EXPECT_EQ(bind(image, 1, 4 * 34).size(), 31u);
}

}  // namespace
}  // namespace image_test
