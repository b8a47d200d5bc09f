/*
 * Drives decode_texture by writing texture registers directly and looking at the entry it binds,
 * the cache's counters and the files it dumps. Entries are found by their content and CLUT, not by
 * address, and much here rests on that: equal bytes must share an entry, while a test that wants a
 * second decode has to change the bytes. Two tests fill the cache by hand to reach its limit,
 * where pending draws must be drawn before entries go. The plain tests at the end check the atlas
 * exchange and the dump's helpers alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "raster_fixture.h"
#include "shared/ge_commands.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/texture_decode.h"
#include "texture/texture_dump.h"

namespace talvok::test {
namespace {

constexpr u32 kTextureA = 0x08200000;
constexpr u32 kTextureB = 0x08300000;
constexpr u32 kVideoEnd = 0x04200000;

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_gpu_state(); }
  void TearDown() override { reset_gpu_state(); }

  // Texture registers of a level-0 texture; log2 sizes.
  void set_texture(u32 address, int format, u32 log2_width, u32 log2_height, u32 buffer_width, bool swizzled = false) {
    auto& r = gpu_state().registers.ge_registers;
    // The address is split over two registers: bits 4 to 23 go here and bits 24 to 27 into bits 16
    // to 19 of the width register. 0x08200000 gives 0x200000 and 0x080000. The low four bits are
    // lost, so addresses must be multiples of 16.
    r[GE_CMD_TEXTURE_ADDRESS0] = address & 0xFFFFF0;
    r[GE_CMD_TEXTURE_WIDTH0] = (address >> 8 & 0x0F0000) | buffer_width;
    // Sizes are powers of two: 4 and 3 stand for 16 x 8.
    r[GE_CMD_TEXTURE_SIZE0] = log2_width | log2_height << 8;
    r[GE_CMD_TEXTURE_FORMAT] = static_cast<u32>(format);
    r[GE_CMD_TEXTURE_MODE] = swizzled ? 1 : 0;
    r[GE_CMD_CLUT_FORMAT] = 1 | 0xFF << 8;
    gpu_state().texture.texture_dirty = true;
  }

  void fill(u32 address, u32 bytes, u32 seed) {
    // The seed shifts the whole pattern, so equal seeds give equal bytes at different addresses
    // and other seeds give a different texture.
    for (u32 i = 0; i < bytes; ++i) rt.memory.store8(address + i, (i * 7 + seed) & 0xFF);
  }

  // Returns what decode_texture left bound, which is null for a texture it cannot use.
  const TextureCacheEntry* decode() {
    decode_texture(rt);
    return gpu_state().texture.bound_texture;
  }

  u64 count_of(const char* message) {
    const auto& counts = gpu_state().statistics.not_drawn;
    const auto it = counts.find(message);
    // A message that was never counted has no entry in the map and reads as 0.
    return it == counts.end() ? 0 : it->second;
  }

  kelprun::Runtime rt{0x2000000};
};

TEST_F(TextureCacheTest, EqualBytesShareAnEntryAndAnotherClutDoesNot) {
  fill(kTextureA, 16 * 16, 1);
  fill(kTextureB, 16 * 16, 1);
  set_texture(kTextureA, 5, 4, 4, 16);
  const TextureCacheEntry* a = decode();
  set_texture(kTextureB, 5, 4, 4, 16);
  const TextureCacheEntry* b = decode();
  ASSERT_NE(a, nullptr);
  // Comparing pointers shows that the second address reused the first entry instead of filling one
  // of its own.
  EXPECT_EQ(a, b);
  EXPECT_EQ(gpu_state().textures.decodes, 1u);
  EXPECT_EQ(gpu_state().textures.cache_hits, 1u);
  // The texture's bytes stay as they were; one changed CLUT value is enough for a new entry.
  gpu_state().addresses.clut[7] = 0x55;
  const TextureCacheEntry* other_clut = decode();
  EXPECT_NE(other_clut, a);
  EXPECT_EQ(gpu_state().textures.entries.size(), 2u);
}

TEST_F(TextureCacheTest, TexturesThatCannotBeUsedGetNoBindingAndAreCounted) {
  struct Case {
    const char* message;
    u32 address;
    int format;
    u32 log2_width, buffer_width;
  };
  // The sizes fail by a width of 2 to the 10th, 1024, and by a buffer width of 0. The last texture
  // needs 16 x 16 x 4 = 1024 bytes but starts 256 before the end of guest memory.
  for (const Case& c : {Case{"compressed (DXT) texture", kTextureA, 8, 4, 16},
                        Case{"texture with a bad size", kTextureA, 1, 10, 1024},
                        Case{"texture with a bad size", kTextureA, 1, 4, 0},
                        Case{"texture outside guest memory", 0x0A000000 - 0x100, 3, 4, 16}}) {
    SCOPED_TRACE(c.message);
    // Counts are compared as a difference because two cases share one message and the state is not
    // reset between them.
    const u64 before = count_of(c.message);
    set_texture(c.address, c.format, c.log2_width, 4, c.buffer_width);
    EXPECT_EQ(decode(), nullptr);
    EXPECT_EQ(count_of(c.message), before + 1);
    // A refused texture clears the flag as well.
    EXPECT_FALSE(gpu_state().texture.texture_dirty);
  }
}

TEST_F(TextureCacheTest, AVideoRangeThroughTheEndOfVideoMemoryWraps) {
  // 8 rows of 64 bytes at 256 bytes before the end: rows 4 to 7 come from video memory's start.
  const u32 address = kVideoEnd - 256;
  // Different seeds keep the two ranges apart, so rows read from the wrong one would show.
  fill(address, 256, 3);
  fill(0x04000000, 256, 9);
  set_texture(address, 3, 4, 3, 16);
  const TextureCacheEntry* entry = decode();
  ASSERT_NE(entry, nullptr);
  for (u32 y = 0; y < 8; ++y) {
    // Row 4 would start at address + 256, exactly the end of video memory, and so comes from
    // 0x04000000.
    const u32 row = y < 4 ? address + y * 64 : 0x04000000 + (y - 4) * 64;
    // Texel 5 of a row with four bytes per texel lies 20 bytes in.
    EXPECT_EQ(entry->texels[y * 16 + 5], rt.memory.load32(row + 20)) << "row " << y;
  }
}

TEST_F(TextureCacheTest, The1025thTextureDrawsThePendingDrawsThenStartsTheCacheAgain) {
  // A pending clear of a host target: the cache clear must draw it before dropping entries.
  raster_test::Target target(1, 16, 16);
  target.state.flags.clear = 1;
  FrameDrawLists& lists = gpu_state().draw.lists;
  lists.states.push_back(target.state);
  // Fills the cache up to its limit without decoding anything, so the one real decode below is
  // what overflows it.
  for (u32 i = 0; i < kTextureCacheLimit; ++i) {
    gpu_state().textures.entries[i].valid = true;
  }
  lists.draws.append(raster_test::rectangle(raster_test::vertex(0, 0, 0, 255, 0, 0), raster_test::vertex(16, 16, 0, 255, 0, 0)));
  fill(kTextureA, 64, 5);
  set_texture(kTextureA, 1, 2, 2, 4);
  const TextureCacheEntry* entry = decode();
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(lists.draws.empty());
  EXPECT_NE(target.pixel16(3, 3), 0u) << "the pending draw reached the picture";
  // Just the new texture is left; the placeholders are gone.
  EXPECT_EQ(gpu_state().textures.entries.size(), 1u);
}

// The profile of decode_texture: its phases, the lookups and the hashed bytes, each growing by
// what a miss and a hit do.
TEST_F(TextureCacheTest, TheTextureProfileGrowsWithLookupsHashingAndDecoding) {
  const GpuState& g = gpu_state();
  // A reference to the live counters, which is why the lambda below copies them into a Before.
  const auto& phases = g.times.texture_phases;
  fill(kTextureA, 32 * 32, 2);
  set_texture(kTextureA, 5, 5, 5, 32);
  struct Before {
    std::array<u64, kTexturePhaseCount> phases;
    u64 calls, hashed;
  };
  const auto before = [&] { return Before{phases, g.textures.calls, g.textures.hashed_bytes}; };

  const Before miss = before();
  ASSERT_NE(decode(), nullptr);
  EXPECT_EQ(g.textures.calls, miss.calls + 1);
  // 32 x 32 texels of one byte each.
  EXPECT_EQ(g.textures.hashed_bytes, miss.hashed + 32 * 32);
  EXPECT_GT(phases[kPhaseHash], miss.phases[kPhaseHash]);
  EXPECT_GT(phases[kPhaseDecode], miss.phases[kPhaseDecode]);
  EXPECT_EQ(phases[kPhaseReskin], 0u) << "no reskins in this build";

  const Before hit = before();
  gpu_state().texture.texture_dirty = true;
  ASSERT_NE(decode(), nullptr);
  EXPECT_EQ(g.textures.cache_hits, 1u);
  EXPECT_EQ(g.textures.calls, hit.calls + 1);
  // A hit costs the same hashing as a miss, because the key has to be worked out from the bytes
  // before it can be looked up.
  EXPECT_EQ(g.textures.hashed_bytes, hit.hashed + 32 * 32);
  EXPECT_GT(phases[kPhaseHash], hit.phases[kPhaseHash]);
  EXPECT_EQ(phases[kPhaseDecode], hit.phases[kPhaseDecode]) << "a hit decodes nothing";
}

// The rasterizing inside a decode (here the full cache's flush) is the rasterizer's time, not
// the texture's: the phases grow by at most the call's wall time less it.
TEST_F(TextureCacheTest, TheTextureProfileLeavesOutTheDrawingDoneInside) {
  raster_test::Target target(1, 64, 64);
  FrameDrawLists& lists = gpu_state().draw.lists;
  lists.states.push_back(target.state);
  lists.draws.append(raster_test::rectangle(raster_test::vertex(0, 0, 0, 255, 0, 0), raster_test::vertex(64, 64, 0, 255, 0, 0)));
  // A full cache makes the decode below flush the pending rectangle, which puts rasterizing time
  // inside the call.
  for (u32 i = 0; i < kTextureCacheLimit; ++i) gpu_state().textures.entries[i].valid = true;
  fill(kTextureA, 64, 5);
  set_texture(kTextureA, 1, 2, 2, 4);
  const GpuState& g = gpu_state();
  const auto phase_sum = [&] {
    u64 sum = 0;
    for (u64 t : g.times.texture_phases) sum += t;
    return sum;
  };
  // Both clocks keep running totals, so they are read before the call and subtracted afterwards.
  const u64 raster_before = g.raster.statistics.raster_nanoseconds;
  const u64 phases_before = phase_sum();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_NE(decode(), nullptr);
  const u64 wall = static_cast<u64>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
  const u64 drawing = g.raster.statistics.raster_nanoseconds - raster_before;
  // Without any drawing the comparison below would hold even if the time were not taken out.
  ASSERT_GT(drawing, 0u) << "the flush drew";
  // If the call took 100 and the drawing 60, the phases may have grown by 40 at most.
  EXPECT_LE(phase_sum() - phases_before, wall - drawing);
}

TEST_F(TextureCacheTest, KeysOfFixedTexturesNameTheirDumpFiles) {
  // Keys name dump files across runs: they must not change.
  struct Case {
    int format;
    u32 log2;
    u64 key;
  };
  // 16384 bytes, more than the largest layout below, which is 32 x 32 x 4 = 4096.
  fill(kTextureA, 64 * 64 * 4, 11);
  // The CLUT is not an argument of texture_cache_key, so its register is given a fixed value
  // before the keys are compared.
  gpu_state().registers.ge_registers[GE_CMD_CLUT_FORMAT] = 1 | 0xFF << 8;
  for (const Case& c : {Case{1, 4, 0x8D3AFF875533DA8Eull}, Case{3, 5, 0xD375593B9C86D501ull},
                        Case{4, 6, 0xAF91C0240446EBEFull}, Case{5, 3, 0xCA0576CE9AD7E1E1ull}}) {
    const TextureLayout layout{c.format, 1 << c.log2, 1 << c.log2, 1u << c.log2, false};
    // The address is left out of the key; the bytes, format, sizes and swizzling go in.
    const u64 key = texture_cache_key(layout.size(), c.format, layout.width, layout.height, layout.buffer_width, false,
                                      rt.memory.host_pointer(kTextureA, layout.size()));
    EXPECT_EQ(key, c.key) << "format " << c.format;
  }
}

TEST_F(TextureCacheTest, TheDumpWritesDecodedTexturesOfItsFrames) {
  test_support::TempDir folder;
  // First frame, last frame and folder: the range 0 to 0 covers just the frame the test starts in.
  setenv("TALVOK_TEXTURE_DUMP", ("0:0:" + folder.path().string()).c_str(), 1);
  start_texture_dump();
  unsetenv("TALVOK_TEXTURE_DUMP");  // read once at the start: the decodes never look again
  fill(kTextureA, 4 * 4 * 4, 2);
  set_texture(kTextureA, 3, 2, 2, 4);
  ASSERT_NE(decode(), nullptr);
  gpu_state().frame_number = 1;  // past the range: nothing more is written
  // Another seed makes this a miss with a real decode. Equal bytes would hit the cache, and the
  // missing file would then say nothing about the frame range.
  fill(kTextureB, 4 * 4 * 4, 3);
  set_texture(kTextureB, 3, 2, 2, 4);
  ASSERT_NE(decode(), nullptr);
  start_texture_dump();
  std::vector<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(folder.path())) names.push_back(file.path().filename());
  ASSERT_EQ(names.size(), 1u);
  // Address, size, format and CLUT address. The key that follows is not compared here.
  EXPECT_TRUE(names[0].starts_with("tex_08200000_4x4_f3_c00000000_")) << names[0];
  const auto picture = test_support::read_png_rgba(folder.path() / names[0]);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 4);
}

TEST_F(TextureCacheTest, TheFrameTextureListKeepsSmallClut4TexturesUpTo4096) {
  fill(kTextureA, 64, 1);
  set_texture(kTextureA, 4, 3, 3, 8);
  // The same texture is listed again on each call, so 4100 calls run past the limit of 4096.
  for (int i = 0; i < 4100; ++i) decode_texture(rt);
  set_texture(kTextureA, 4, 8, 3, 256);  // wider than 128: not listed
  decode_texture(rt);
  std::vector<FrameTexture> list = take_frame_texture_list();
  EXPECT_EQ(list.size(), kFrameTextureListLimit);
  EXPECT_EQ(list[0], (FrameTexture{kTextureA, 8, 8, 0}));
  // Taking the list also empties it.
  EXPECT_TRUE(take_frame_texture_list().empty());
}

TEST(PromptAtlas, TheCrossAndCircleGlyphsAreExchangedOnlyInTheirLayout) {
  std::vector<u32> atlas(128 * 512, 0);
  // Paints a 16 x 16 glyph from the given row in columns 1 to 16, leaving column 0 blank.
  const auto paint = [&](int row, u32 colour) {
    for (int r = 0; r < 16; ++r) {
      for (int c = 1; c <= 16; ++c) atlas[static_cast<std::size_t>((row + r) * 128 + c)] = colour;
    }
  };
  const u32 cross = 0xFF0000FF, circle = 0xFF00FF00;
  for (int row : {37, 145, 199, 451}) paint(row, cross);
  for (int row : {55, 469}) paint(row, circle);
  std::vector<u32> other = atlas;
  // Row 470, column 3 lies inside the block of rows 469 to 484. One wrong texel there has to stop
  // the whole exchange, including the blocks that do match.
  other[static_cast<std::size_t>(470 * 128 + 3)] = 1;  // block 469 no longer the circle
  EXPECT_FALSE(prompt_atlas_check(other, 128, 512));
  EXPECT_EQ(other[static_cast<std::size_t>(37 * 128 + 1)], cross) << "left unchanged";
  // The same texels with another height are refused as well. The successful call comes last
  // because it changes the atlas in place.
  EXPECT_FALSE(prompt_atlas_check(atlas, 128, 256));
  ASSERT_TRUE(prompt_atlas_check(atlas, 128, 512));
  EXPECT_EQ(atlas[static_cast<std::size_t>(37 * 128 + 5)], circle);
  EXPECT_EQ(atlas[static_cast<std::size_t>(451 * 128 + 16)], circle);
  EXPECT_EQ(atlas[static_cast<std::size_t>(469 * 128 + 1)], cross);
  EXPECT_EQ(atlas[static_cast<std::size_t>(37 * 128 + 17)], 0u) << "column 17 is outside the glyph";
}

TEST(TextureDump, TexelsAreCompositedOverMagenta) {
  // Red is the low byte of a texel. Alpha 0 shows pure magenta and alpha 255 the texel itself. At
  // alpha 128, white over magenta's zero green gives 255 x 128 / 255 = 128, and black over its red
  // leaves 255 x 127 / 255 = 127.
  const std::vector<u8> rgb = texels_over_magenta({0x00123456, 0xFF123456, 0x80FFFFFF, 0x80000000});
  EXPECT_EQ(rgb, (std::vector<u8>{255, 0, 255, 0x56, 0x34, 0x12, 255, 128, 255, 127, 0, 127}));
}

TEST(TextureDump, TheValueNamesFramesAndAFolderWithColons) {
  // Only the first two colons separate fields; the rest belongs to the folder.
  const auto settings = parse_texture_dump("10:20:/tmp/a:b");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->frames.first, 10u);
  EXPECT_EQ(settings->frames.last, 20u);
  EXPECT_EQ(settings->folder, "/tmp/a:b");
  // A missing last frame and an empty folder are both refused.
  EXPECT_FALSE(parse_texture_dump("10:/tmp"));
  EXPECT_FALSE(parse_texture_dump("10:20:"));
  // The key is padded to 16 hexadecimal digits, so names have the same length whatever its value.
  EXPECT_EQ(texture_dump_name(0x08800000, 64, 32, 4, 0x08900000, 0xABCDEFull),
            "tex_08800000_64x32_f4_c08900000_0000000000ABCDEF.png");
}

}  // namespace
}  // namespace talvok::test
