// The GU library's texture-level, colour-table and draw-array calls: the list they write run
// by the GE on the booted kernel, judged by the texture registers, the colour table's bytes,
// the vertex and index addresses and the pixels drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gu_texture_calls.h"
#include "gu_texture_calls_program.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "talvok/display/display.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/ge_state.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/settings/settings_state.h"

namespace {

using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

// Offset 0 of video memory with 512 pixels a row, as the guest program passes to gu_draw_buffer.
// Both must follow that call, or the picture is read from the wrong place.
constexpr u32 kFrameBuffer = 0x04000000;
constexpr u32 kStride = 512;

// What one run leaves behind, copied out as values because draw() resets the GE and GPU state
// before it returns.
struct Drawn {
  std::string stop_reason;
  std::vector<u32> report;
  talvok::GeState ge;
  // Indexed by command number; each entry still carries that number in its top byte, which is why
  // the tests compare against word().
  std::array<u32, 256> registers{};
  std::array<u8, 1024> clut{};
  u32 vertex_address = 0, index_address = 0;
  std::vector<u16> frame;  // the top 8 rows, 64 pixels each
};

Drawn draw() {
  Drawn out;
  const auto install = [](kelprun::Runtime& runtime) {
    talvok::install_ge(runtime);
    // Static, so the settings outlive this lambda after gpu_init has been given them; reset()
    // undoes what an earlier run in the process left.
    static talvok::SettingsState settings;
    settings.reset();
    talvok::gpu_init(runtime, settings);
    talvok::install_display(runtime);
  };
  const auto inspect = [&out](kelprun::Runtime& runtime) {
    const talvok::GpuState& g = talvok::gpu_state();
    out.ge = talvok::ge_state();
    out.registers = g.registers.ge_registers;
    out.clut = g.addresses.clut;
    out.vertex_address = g.addresses.vertex_address;
    out.index_address = g.addresses.index_address;
    // Pending draws have to be flushed before the read, or the picture could miss the two
    // rectangles.
    talvok::flush_draws(runtime);
    const talvok::FramePicture picture = talvok::read_framebuffer(runtime, kFrameBuffer, kStride, 1);
    // Leaves the frame empty, which the pixel test reports through its size check.
    if (picture.pixels == nullptr) return;
    for (u32 y = 0; y < GU_TEXTURE_HEIGHT; ++y) {
      for (u32 x = 0; x < 64; ++x) {
        u16 pixel;
        // The picture's stride counts pixels and each takes two bytes: with a stride of 512, pixel
        // (3, 1) is at byte (512 + 3) * 2 = 1030.
        std::memcpy(&pixel, picture.pixels + (y * picture.stride + x) * 2, 2);
        out.frame.push_back(pixel);
      }
    }
  };
  setenv("TALVOK_RENDER_FRAMES", "0:1000000", 1);  // the rasterizer draws every frame
  const test_support::RecompiledRun run =
      test_support::run_booted(gu_texture_calls_program(), install, 20000000, inspect);
  // The variable belongs to the whole process, so later tests would inherit it.
  unsetenv("TALVOK_RENDER_FRAMES");
  out.stop_reason = run.stop_reason;
  // The result area's first words are the report.
  if (run.result.size() >= kGuReportWords * 4) {
    // A shorter result leaves the report empty, and SetUp() then fails on its size.
    out.report.resize(kGuReportWords);
    std::memcpy(out.report.data(), run.result.data(), kGuReportWords * 4);
  }
  // The threads stop before the state is reset, so no render thread runs across the reset.
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  return out;
}

// A list word: command in the top byte, 24 bits of argument. An address loses its top byte here:
// 0xA0 with 0x08801230 gives 0xA0801230.
u32 word(u32 command, u32 argument) { return command << 24 | (argument & 0xFFFFFF); }

class GuTextureCalls : public ::testing::Test {
 protected:
  // One booted run serves the whole suite; the tests only read from it.
  static void SetUpTestSuite() { drawn_ = new Drawn(draw()); }
  static void TearDownTestSuite() { delete drawn_; }
  static const Drawn& drawn() { return *drawn_; }
  static u32 reported(GuTextureReport what) { return drawn_->report.at(what); }
  // A fatal failure here keeps the test body from running, so reported() isn't called on an empty
  // report.
  void SetUp() override {
    ASSERT_EQ(drawn().stop_reason, test_support::kAllThreadsEnded);
    ASSERT_EQ(drawn().report.size(), std::size_t{kGuReportWords});
  }
  static Drawn* drawn_;
};
Drawn* GuTextureCalls::drawn_ = nullptr;

TEST_F(GuTextureCalls, TheListRunsToItsEnd) {
  EXPECT_EQ(drawn().ge.lists_enqueued, 1u);
  EXPECT_EQ(drawn().ge.lists_completed, 1u);
  EXPECT_GT(reported(kGuReportListBytes), 0u);
}

TEST_F(GuTextureCalls, EachLevelSetsItsOwnAddressWidthAndSize) {
  struct Level {
    u32 index, address, buffer_width, size;
  };
  const u32 texels = reported(kGuReportTexels), small = reported(kGuReportSmallTexels);
  // 16 x 8 is 2^4 x 2^3; 8 x 4 is 2^3 x 2^2. Levels 8 and -1 wrote nothing over level 0.
  for (const Level l : {Level{0, texels, GU_TEXTURE_BUFFER_WIDTH, 3u << 8 | 4u},
                        Level{1, small, GU_TEXTURE_BUFFER_WIDTH, 2u << 8 | 3u}}) {
    SCOPED_TRACE(l.index);
    EXPECT_EQ(drawn().registers[0xA0 + l.index], word(0xA0 + l.index, l.address));
    // Address bits 24 to 27 share the width's word, at bits 16 to 19: 0x08812340 with width 32
    // gives the argument 0x080020.
    EXPECT_EQ(drawn().registers[0xA8 + l.index], word(0xA8 + l.index, (l.address >> 24 & 0xF) << 16 | l.buffer_width));
    EXPECT_EQ(drawn().registers[0xB8 + l.index], word(0xB8 + l.index, l.size));
  }
  EXPECT_EQ(drawn().registers[0xC2], word(0xC2, 1u << 16)) << "two levels, not swizzled";
  EXPECT_EQ(drawn().registers[0xC3], word(0xC3, 4)) << "4-bit indices";
}

TEST_F(GuTextureCalls, TheColourTableHoldsEachLoadedBlock) {
  EXPECT_EQ(drawn().registers[0xC5], word(0xC5, 0x0F << 8 | 1)) << "5551, mask 15, shift 0, start 0";
  const u32 table = reported(kGuReportTable);
  EXPECT_EQ(drawn().registers[0xB0], word(0xB0, table));
  EXPECT_EQ(drawn().registers[0xB1], word(0xB1, (table >> 24 & 0xF) << 16));
  EXPECT_EQ(drawn().registers[0xC4], word(0xC4, 1));
  // Block 0 from the 5551 table; blocks 1 to 3 still from the 8888 one loaded first.
  for (u32 i = 0; i < 128; ++i) {
    // Entries are stored low byte first: entry 0 is 0x83E0, so bytes 0 and 1 are 0xE0 and 0x83. A
    // block is 32 bytes, so byte 32 is the first from the wide table, 32 * 5 + 1 = 161.
    const u8 want = i < 32 ? static_cast<u8>(gu_texture_colour(i / 2) >> (8 * (i % 2))) : gu_texture_wide_byte(i);
    ASSERT_EQ(drawn().clut[i], want) << "byte " << i;
  }
  EXPECT_EQ(drawn().clut[128], 0u) << "four blocks, no more";
}

TEST_F(GuTextureCalls, DrawArraysReadTheirVerticesStraightOrThroughIndices) {
  // Five 16-bit fields in Corner. The GE's address ends up past the vertices it read, and the
  // straight draw came last.
  constexpr u32 kCornerBytes = 10;
  EXPECT_EQ(drawn().vertex_address, reported(kGuReportVertices) + 2 * kCornerBytes);
  // The straight draw passes no indices and must leave this address where the indexed draw put it.
  EXPECT_EQ(drawn().index_address, reported(kGuReportIndices) + 2 * 2) << "the indexed draw's two indices";
  ASSERT_EQ(drawn().frame.size(), 64u * GU_TEXTURE_HEIGHT);
  u32 wrong = 0;
  for (u32 y = 0; y < GU_TEXTURE_HEIGHT; ++y) {
    for (u32 x = 0; x < 64; ++x) {
      const bool indexed = x < GU_TEXTURE_WIDTH;
      const bool straight = x >= GU_TEXTURE_SECOND_X && x < GU_TEXTURE_SECOND_X + GU_TEXTURE_WIDTH;
      const u32 u = straight ? x - GU_TEXTURE_SECOND_X : x;
      // Columns 16 to 31 and 48 to 63 must keep the clear colour, 0.
      const u16 want = indexed || straight ? gu_texture_colour(gu_texture_index(u, y)) : 0;
      const u16 got = drawn().frame[y * 64 + x];
      // Every wrong pixel is counted, but only the first four are printed.
      if (got != want && wrong++ < 4) ADD_FAILURE() << "pixel " << x << ", " << y << ": " << got << " != " << want;
    }
  }
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
