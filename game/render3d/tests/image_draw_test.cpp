// Each format bound with ImgBindTexture and drawn 1:1 on the booted kernel with the texture
// replacing the colour: the GE's texture registers and colour table as the bind's list left
// them, and the frame buffer (5551) holding the source picture reduced to 5551, also
// non-power-of-two, swizzled and prepared ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "game_image_draw_program_program.h"
#include "image_cases.h"
#include "kelprun/runtime.h"
#include "support/booted_drawing.h"
#include "support/booted_run.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/ge_state.h"
#include "talvok/gpu/gpu_state.h"

namespace image_test {
namespace {

namespace symbols = recompiled_game_image_draw_program::symbols;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrameBuffer = 0x04000000;
constexpr u32 kStride = 512;

struct DrawRun {
  std::vector<u32> words;
  std::vector<u16> frame;  // the picture's rectangle, row by row
  std::array<u32, 256> registers{};  // the GE's registers after the list ran
  std::array<u8, 1024> clut{};
  std::vector<u8> texels;  // level 0's bytes where the bound texture address points
};

u32 register_argument(const DrawRun& run, u32 command) { return run.registers[command] & 0xFFFFFF; }

// The address a level's TBP and TBW registers give.
u32 texture_address(const DrawRun& run, u32 level) {
  return register_argument(run, 0xA0 + level) | (register_argument(run, 0xA8 + level) >> 16 & 0xF) << 24;
}

DrawRun draw(const ImageCase& c, bool prepare) {
  DrawRun out;
  const auto install = [&](kelprun::Runtime& runtime) {
    runtime.memory.copy_in(symbols::sym_draw_file, c.file);
    runtime.memory.store32(symbols::sym_draw_file_size, static_cast<u32>(c.file.size()));
    runtime.memory.store32(symbols::sym_draw_prepare, prepare ? 1 : 0);
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    const talvok::GpuState& g = talvok::gpu_state();
    out.registers = g.registers.ge_registers;
    out.clut = g.addresses.clut;
    out.texels.resize(c.picture.pixels[0].size());
    runtime.memory.copy_out(texture_address(out, 0), out.texels);
    const talvok::FramePicture picture = talvok::read_framebuffer(runtime, kFrameBuffer, kStride, 1);
    if (picture.pixels == nullptr) return;
    for (u32 y = 0; y < c.picture.height; ++y) {
      for (u32 x = 0; x < c.picture.width; ++x) {
        u16 pixel;
        std::memcpy(&pixel, picture.pixels + (y * picture.stride + x) * 2, 2);
        out.frame.push_back(pixel);
      }
    }
  };
  const test_support::RecompiledRun run =
      test_support::run_booted_drawing(game_image_draw_program_program(), install, 20000000, inspect);
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  out.words = test_support::result_words(run.result);
  return out;
}

// Byte offset of (x, y) in a stored level, swizzled as 16-byte by 8-row blocks when asked.
std::size_t offset_of(const StoredPlane& p, u32 bits, u32 x, u32 y) {
  const std::size_t row = stored_level_bytes(p.width, 1, bits);
  const std::size_t bx = x * bits / 8;
  if (p.order == 0) return y * row + bx;
  const std::size_t columns = row / 16;
  return ((y / 8 * columns + bx / 16) * 8 + y % 8) * 16 + bx % 16;
}

// The colour (red in the low byte) of stored value `value` in `format`.
u32 colour_of(u32 format, u32 value) { return format == 3 ? value : talvok::expand_color16(static_cast<int>(format), value); }

u32 read_value(const std::vector<u8>& bytes, std::size_t at, u32 count) {
  u32 value = 0;
  for (u32 i = 0; i < count; ++i) value |= u32{bytes[at + i]} << (8 * i);
  return value;
}

// The source picture's pixel (x, y), through the palette for indexed formats.
u32 source_colour(const ImageCase& c, u32 x, u32 y) {
  const StoredPlane& p = c.picture;
  const u32 bits = p.format == 3 ? 32 : p.format == 4 ? 4 : p.format == 5 ? 8 : 16;
  const std::vector<u8>& level = p.pixels[0];
  const std::size_t at = offset_of(p, bits, x, y);
  if (bits == 4 || bits == 8) {
    const u32 index = bits == 8 ? level[at] : (level[at] >> (4 * (x & 1))) & 0xF;
    const StoredPlane& palette = *c.palette;
    const u32 bytes = palette.format == 3 ? 4 : 2;
    return colour_of(palette.format, read_value(palette.pixels[0], index * bytes, bytes));
  }
  return colour_of(p.format, read_value(level, at, bits / 8));
}

u16 to_5551_rgb(u32 c) {
  return static_cast<u16>((c & 0xFF) >> 3 | ((c >> 8) & 0xFF) >> 3 << 5 | ((c >> 16) & 0xFF) >> 3 << 10);
}

u32 log2_up(u32 v) {
  u32 log = 0;
  while ((1u << log) < v) ++log;
  return log;
}

// The registers the bind's list left in the GE, and what they point at: level 0 holds the
// stored picture, the colour table the stored palette's first loaded blocks.
void expect_bound(const ImageCase& c, const DrawRun& run) {
  const StoredPlane& p = c.picture;
  EXPECT_EQ(register_argument(run, 0xC2), p.order) << "TMODE";
  EXPECT_EQ(register_argument(run, 0xC3), p.format) << "TPF";
  EXPECT_EQ(register_argument(run, 0xA8) & 0xFFFF, c.buffer_width) << "TBW0";
  EXPECT_EQ(register_argument(run, 0xB8), log2_up(p.height) << 8 | log2_up(p.width)) << "TSIZE0";
  EXPECT_TRUE(run.texels == p.pixels[0]) << "the bound address holds the picture";
  if (!c.palette) return;
  EXPECT_EQ(register_argument(run, 0xC5) & 3, c.palette->format) << "CMODE";
  EXPECT_EQ(register_argument(run, 0xC4), c.load_count) << "CLOAD";
  const std::vector<u8>& colours = c.palette->pixels[0];
  const std::size_t loaded = std::min<std::size_t>(colours.size(), c.load_count * 32);
  EXPECT_TRUE(std::equal(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(loaded), run.clut.begin()))
      << "the colour table holds the palette";
}

TEST(ImageDraw, EachFormatDrawsItsPictureOneToOne) {
  for (const ImageCase& c : image_cases()) {
    if (c.picture.levels > 1 || c.picture.frames > 1 || c.picture.plane_mask != 0) continue;
    for (const bool prepare : {false, true}) {
      SCOPED_TRACE(c.name + (prepare ? " prepared" : ""));
      const DrawRun run = draw(c, prepare);
      const std::vector<u32> words = prepare ? std::vector<u32>{1, 1, 1} : std::vector<u32>{1, 1};
      ASSERT_GE(run.words.size(), words.size());
      EXPECT_EQ(std::vector<u32>(run.words.begin(), run.words.begin() + static_cast<std::ptrdiff_t>(words.size())), words)
          << "loaded, prepared, bound";
      expect_bound(c, run);
      ASSERT_EQ(run.frame.size(), u32{c.picture.width} * c.picture.height);
      u32 wrong = 0;
      for (u32 y = 0; y < c.picture.height; ++y) {
        for (u32 x = 0; x < c.picture.width; ++x) {
          const u16 want = to_5551_rgb(source_colour(c, x, y));
          const u16 got = run.frame[y * c.picture.width + x] & 0x7FFF;
          if (got != want && wrong++ < 4) ADD_FAILURE() << "pixel " << x << ", " << y << ": " << got << " != " << want;
        }
      }
      EXPECT_EQ(wrong, 0u);
    }
  }
}

}  // namespace
}  // namespace image_test
