// The platform glue's frame on the booted kernel: vertical-blank pacing by a table of
// frames, the console drawn only in states 0 and 4 (its list against the list builder's),
// and the clock changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "game_frame_program_program.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "support/booted_run.h"
#include "support/ge_list_builder.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/ge_state.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/settings/settings_state.h"
#include "talvok/system/system.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kEnd = 0xF00000FFu;
constexpr u32 kAddressMask = 0x0FFFFFFF;

// A list as the GE was let run it: its start and its words up to the stall.
struct ReleasedList {
  u32 start;
  std::vector<u32> words;
};

constexpr u32 kVideoMemory = 0x04000000;
constexpr u32 kStride = 512;
constexpr u32 kFrameBytes = kStride * 272 * 2;

struct FrameRun {
  std::string stop_reason;
  std::vector<u32> words;
  std::vector<ReleasedList> lists;
  std::vector<u8> video;  // the first frame buffer (5551) after the run
  u32 callback_slots = 0;  // GE callback slots still taken at the end
};

FrameRun run_case(u32 frame_case, bool refuse_clock, bool render = false) {
  FrameRun out;
  const auto install = [&](kelprun::Runtime& runtime) {
    talvok::install_system(runtime);
    talvok::install_ge(runtime);
    if (render) {
      static talvok::SettingsState settings;
      settings.reset();
      talvok::gpu_init(runtime, settings);
    }
    talvok::install_display(runtime);
    runtime.memory.store32(recompiled_game_frame_program::symbols::sym_frame_case, frame_case);
    const kelprun::HleHandler update = *runtime.hle_table.find("sceGe_user", 0xE0D68148)->handler;
    kelprun::register_hle(runtime, "sceGe_user", 0xE0D68148,
                          [&out, update](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
                            const u32 start =
                                talvok::ge_state().lists[ctx.a0() % talvok::kGeLists].start;
                            ReleasedList list{start, {}};
                            for (u32 at = start; at < (ctx.a1() & kAddressMask); at += 4) {
                              list.words.push_back(rt.memory.load32(at));
                            }
                            out.lists.push_back(list);
                            update(rt, ctx);
                          });
    // The GE refuses every list while the program's ge_refuses is set.
    const kelprun::HleHandler enqueue = *runtime.hle_table.find("sceGe_user", 0xAB49E76A)->handler;
    kelprun::register_hle(runtime, "sceGe_user", 0xAB49E76A,
                          [enqueue](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
                            const u32 flag = recompiled_game_frame_program::symbols::sym_ge_refuses;
                            if (rt.memory.load32(flag) != 0) {
                              ctx.v0() = 0x80000022u;
                              return;
                            }
                            enqueue(rt, ctx);
                          });
    if (refuse_clock) {
      kelprun::register_hle(
          runtime, "scePower", 0xEBD177D6,
          [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) { ctx.v0() = 0x80000001u; });
    }
  };
  talvok::reset_display_state();
  const auto inspect = [&](kelprun::Runtime& runtime) {
    out.video.resize(kFrameBytes);
    runtime.memory.copy_out(kVideoMemory, out.video);
    for (const talvok::GeCallbackSlot& slot : talvok::ge_state().callbacks) {
      out.callback_slots += slot.in_use;
    }
  };
  const test_support::RecompiledRun run =
      test_support::run_booted(game_frame_program_program(), install, 10000000, inspect);
  out.stop_reason = run.stop_reason;
  out.words.resize(run.result.size() / 4);
  std::memcpy(out.words.data(), run.result.data(), out.words.size() * 4);
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  talvok::reset_frame_hooks();
  return out;
}

std::vector<u32> head(const std::vector<u32>& words, std::size_t count) {
  return {words.begin(),
          words.begin() + static_cast<std::ptrdiff_t>(std::min(count, words.size()))};
}

TEST(GameFrame, PacingWaitsByModeFlagsAndTheLogicsVerticalBlanks) {
  const FrameRun run = run_case(1, false);
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  // clang-format off
  const std::vector<u32> expected = {
      1,                 // SysRenderInit's pacing mode
      1, 1, 1,           // unpaced
      2, 2,              // mode 0
      2, 1, 1,           // mode 1: logic of 0, 1 and 3 vertical blanks
      2, 1, 1,           // mode 2
      2, 1,              // wireless mode in scenes 5 and 25
      2, 2, 1,           // wireless, first wait: mode 0; mode 1 after 0 and 1
      2, 1, 2,           // mode 2: one more unless exactly two passed
      2, 1, 1,           // flag 0x8 with and without bit 31, flag 0x200
      1,                 // 0x200 in mode 2 after one: no first wait, then one
      1, 2, 0,           // scene 12 with flag 0x1 (without 0x4): no first wait
      1,                 // unpaced wireless play
      0x44000, 0,        // 27 swaps: the draw buffer moved to 0x44000 last
      0, 0, 0, 0, 0,     // the console is emptied in every state
      kEnd};
  // clang-format on
  EXPECT_EQ(head(run.words, expected.size()), expected);
}

// The console's list: the draw and depth buffers, the text state, the font texture, one
// sprite a character and the enabled states put back.
std::vector<u32> console_list(u32 start, u32 font, const std::vector<u32>& states, const char* text,
                              u32 colour) {
  kelprun::Runtime scratch(0x2000000);
  test_support::GeListBuilder b(scratch, start);
  b.command(GE_CMD_FRAMEBUFFER_FORMAT, 1);
  // The pacing table's 27 swaps left the draw buffer at 0x44000.
  b.command(GE_CMD_FRAMEBUFFER_ADDRESS, 0x44000);
  b.command(GE_CMD_FRAMEBUFFER_WIDTH, 512);
  b.command(GE_CMD_DEPTH_BUFFER_ADDRESS, 0x88000);
  b.command(GE_CMD_DEPTH_BUFFER_WIDTH, 512);
  // The enabled-state commands in state order; the scissor box stands for state 2.
  constexpr u32 kStateCommands[] = {34, 35, 0,  36, 33, 29, 32, 31, 28, 30, 23,
                                    24, 25, 26, 27, 37, 38, 39, 40, 81, 56};
  const auto put_states = [&](u32 mask) {
    for (u32 state = 0; state < 21; ++state) {
      const u32 on = (mask >> state) & 1;
      if (state == 2) {
        b.command(GE_CMD_SCISSOR_TOP_LEFT, 0);
        b.command(GE_CMD_SCISSOR_BOTTOM_RIGHT, on ? 479 | 271 << 10 : 1023 | 1023 << 10);
      } else {
        b.command(kStateCommands[state], on);
      }
    }
  };
  put_states(1u << 2 | 1u << 4 | 1u << 9);
  b.command(GE_CMD_BLEND, 2 | 3 << 4);
  b.command(GE_CMD_BLEND_FIXED_A, 0);
  b.command(GE_CMD_BLEND_FIXED_B, 0);
  b.command(GE_CMD_TEXTURE_MODE, 0);
  b.command(GE_CMD_TEXTURE_FORMAT, 2);
  b.command(GE_CMD_TEXTURE_ADDRESS0, font & 0xFFFFFF);
  b.command(GE_CMD_TEXTURE_WIDTH0, (font >> 8 & 0x0F0000) | 128);
  b.command(GE_CMD_TEXTURE_SIZE0, 6 << 8 | 7);
  b.command(GE_CMD_TEXTURE_FLUSH, 0);
  b.command(GE_CMD_TEXTURE_FUNCTION, 1 << 8);
  b.command(GE_CMD_TEXTURE_FILTER, 0);
  std::vector<u8> corners;
  const auto put16 = [&](u32 value) {
    corners.push_back(static_cast<u8>(value));
    corners.push_back(static_cast<u8>(value >> 8));
  };
  u32 x = 16;
  for (const char* c = text; *c != '\0'; ++c, x += 8) {
    const u32 glyph = static_cast<u32>(*c) - 32;
    const u32 u = glyph % 16 * 8, v = glyph / 16 * 8;
    for (u32 corner = 0; corner < 2; ++corner) {
      put16(u + 8 * corner);
      put16(v + 8 * corner);
      put16(colour & 0xFFFF);
      put16(colour >> 16);
      put16(x + 8 * corner);
      put16(8 + 8 * corner);
      put16(0);
      put16(0);
    }
  }
  const u32 data = b.data(corners);
  b.vertex_type(GE_VERTEX_TEXTURE_16 | GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_16 |
                GE_VERTEX_THROUGH);
  b.address(GE_CMD_VERTEX_ADDRESS, data);
  b.primitive(GE_PRIM_RECTANGLES, static_cast<u32>(corners.size() / 16));
  u32 mask = 0;
  for (u32 state : states) mask |= 1u << state;
  put_states(mask);
  b.finish_and_end();
  return b.words();
}

TEST(GameFrame, TheConsoleDrawsItsLinesOnlyInStates0And4) {
  const FrameRun run = run_case(1, false);
  // The start-up's list, then one list for each drawn state.
  ASSERT_EQ(run.lists.size(), 3u);
  // The start-up left the scissor test, lighting, blending, clip planes and depth test on.
  const std::vector<u32> start_states = {2, 10, 4, 8, 1};
  struct Drawn {
    const char* text;
    u32 colour;
  } drawn[] = {{"Hi", 0x8010C010u}, {"A~", 0x80C0C0C0u}};  // colour 2; 9 draws in colour 0
  for (std::size_t i = 0; i < 2; ++i) {
    const ReleasedList& list = run.lists[1 + i];
    ASSERT_GT(list.words.size(), 34u);
    // The font texture's address, as the list gives it after the buffers, the states, the
    // blend and the texture mode.
    const u32 font = (list.words[32] & 0xFFFFFF) | (list.words[33] & 0x0F0000) << 8;
    const std::vector<u32> expected =
        console_list(list.start, font, start_states, drawn[i].text, drawn[i].colour);
    EXPECT_EQ(list.words.size(), expected.size()) << drawn[i].text;
    for (std::size_t w = 0; w < std::min(expected.size(), list.words.size()); ++w) {
      EXPECT_EQ(list.words[w], expected[w]) << drawn[i].text << ": word " << w;
    }
  }
}

TEST(GameFrame, TheClockChangesEndFramesUntilTheyReadBackAndGiveUpAfter90) {
  struct Case {
    bool refuse;
    std::vector<u32> expected;  // per change: frames ended, PLL, CPU, bus
  } cases[] = {
      {false, {1, 0, 222, 222, 111, 1, 333, 333, 166, 0, 333, 333, 166, 1, 222, 222, 111, kEnd}},
      {true, {1, 0, 222, 222, 111, 90, 222, 222, 111, 90, 222, 222, 111, 0, 222, 222, 111, kEnd}},
  };
  for (const Case& c : cases) {
    const FrameRun run = run_case(2, c.refuse);
    EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
    EXPECT_EQ(head(run.words, c.expected.size()), c.expected) << "refused " << c.refuse;
  }
}

// The glyphs of the font's data file: rows of eight pixels, '#' lit.
std::vector<std::vector<std::string>> read_font() {
  std::ifstream in(TALVOK_DEBUG_FONT);
  std::vector<std::vector<std::string>> glyphs;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("0x", 0) == 0)
      glyphs.emplace_back();
    else if (line.size() == 8 && line.find_first_not_of(".#") == std::string::npos) {
      glyphs.back().push_back(line);
    }
  }
  return glyphs;
}

// The console line drawn by the rasterizer: every lit pixel of each glyph of the font file in
// colour 2 blended at half strength over the clear colour, every other pixel of the line the
// clear colour.
TEST(GameFrame, AConsoleLineIsDrawnFromTheFontAtHalfStrength) {
  setenv("TALVOK_RENDER_FRAMES", "0:1000000", 1);
  const FrameRun run = run_case(3, false, true);
  unsetenv("TALVOK_RENDER_FRAMES");
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  const std::vector<std::vector<std::string>> font = read_font();
  ASSERT_EQ(font.size(), 95u);
  const std::string text = "Hi, {Talvok}~";
  int lit = 0;
  for (std::size_t c = 0; c < text.size(); ++c) {
    const std::vector<std::string>& glyph = font[static_cast<std::size_t>(text[c] - 32)];
    ASSERT_EQ(glyph.size(), 8u);
    for (u32 row = 0; row < 8; ++row) {
      for (u32 column = 0; column < 8; ++column) {
        const u32 x = 16 + 8 * static_cast<u32>(c) + column, y = 8 + row;
        const std::size_t byte = (y * kStride + x) * 2;
        const u32 pixel = run.video[byte] | run.video[byte + 1] << 8;
        const u32 rgba = talvok::expand_color16(1, pixel);
        const int red = static_cast<int>(rgba & 0xFF), green = static_cast<int>(rgba >> 8 & 0xFF);
        const int blue = static_cast<int>(rgba >> 16 & 0xFF);
        // The clear colour (0x40, 0x20, 0x10), and colour 2 (0x10, 0xC0, 0x10) at alpha 0x80
        // over it, to the precision of five bits.
        const bool on = glyph[row][column] == '#';
        lit += on ? 1 : 0;
        const std::string at = std::string(1, text[c]) + " row " + std::to_string(row) +
                               " column " + std::to_string(column);
        EXPECT_NEAR(red, on ? 0x28 : 0x40, 8) << at;
        EXPECT_NEAR(green, on ? 0x70 : 0x20, 8) << at;
        EXPECT_NEAR(blue, 0x10, 8) << at;
      }
    }
  }
  EXPECT_GT(lit, 100);
}

// The frame's projection: the default view's frustum (near 0.35, far 3500, window
// -0.192..0.192 by -0.1088..0.1088, scale 1), in rows; the reference perspective (field of view
// 0.83776, aspect 1.77778, near 0.35, far 400); stacks 4, 4 and 8 deep.
TEST(GameFrame, TheFrameLoadsTheDefaultFrustumAndBuildsTheReferencePerspective) {
  const FrameRun run = run_case(3, false);
  ASSERT_GE(run.words.size(), 1 + 32 + 6u);
  const auto as_float = [&](std::size_t i) {
    float value;
    std::memcpy(&value, &run.words[1 + i], sizeof value);
    return static_cast<double>(value);
  };
  const double n = 0.35, f = 3500, l = -0.192, r = 0.192, b = -0.1088, t = 0.1088;
  const double frustum[16] = {2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0,
                              (r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1,
                              0, 0, -2 * f * n / (f - n), 0};
  const double cot = 1 / std::tan(0.83776 / 2), nr = 0.35, fr = 400;
  const double perspective[16] = {cot / 1.77778, 0, 0, 0, 0, cot, 0, 0,
                                  0, 0, (fr + nr) / (nr - fr), -1, 0, 0, 2 * fr * nr / (nr - fr), 0};
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_NEAR(as_float(i), frustum[i], 1e-5 * std::max(1.0, std::fabs(frustum[i]))) << i;
    EXPECT_NEAR(as_float(16 + i), perspective[i], 1e-5 * std::max(1.0, std::fabs(perspective[i])))
        << i;
  }
  const std::vector<u32> depths(run.words.begin() + 33, run.words.begin() + 39);
  EXPECT_EQ(depths, (std::vector<u32>{3, 3, 3, 3, 7, 7}));
}

// Debug text past a full batch whose flush the GE refused: the refused batch is dropped and
// the print goes on into an empty one, so the next flush draws the 88 characters left and the
// one after them.
TEST(GameFrame, ARefusedTextBatchIsDroppedAndTheTextAfterItIsDrawn) {
  const FrameRun run = run_case(4, false);
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_EQ(head(run.words, 2), (std::vector<u32>{1, kEnd}));
  // The start-up's list, then the one flush the GE took.
  ASSERT_EQ(run.lists.size(), 2u);
  const u32 sprites = GE_CMD_PRIMITIVE << 24 | GE_PRIM_RECTANGLES << 16 | 2 * 89;
  const std::vector<u32>& words = run.lists[1].words;
  EXPECT_NE(std::find(words.begin(), words.end(), sprites), words.end())
      << "the list draws no sprites of the 89 characters";
}

TEST(GameFrame, RenderStartUpGivesImagesTheMainHeapAndVideoMemory) {
  const FrameRun run = run_case(5, false);
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  // clang-format off
  const std::vector<u32> expected = {
      1,     // SysRenderInit's pacing mode
      1,     // the object: one main-heap block
      1, 2,  // loaded: the picture joins it
      1, 1,  // prepared: the copy in video memory
      0,     // released: nothing left
      kEnd};
  // clang-format on
  EXPECT_EQ(head(run.words, expected.size()), expected);
}

TEST(GameFrame, TwentyMovieHandOversGiveTheDisplayAllocatorsAndCallbackSlotBack) {
  const FrameRun run = run_case(6, false);
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  // The shown buffer, its width and format (5551), the draw buffer and the one before it.
  const std::vector<u32> after_frame = {0x44000, 512, 1, 0x44000, 0};
  std::vector<u32> expected = {1};
  expected.insert(expected.end(), after_frame.begin(), after_frame.end());
  expected.insert(expected.end(), 20, 0u);  // each movie's counters cleared
  expected.insert(expected.end(), after_frame.begin(), after_frame.end());
  expected.push_back(1);  // the image loader's aligned allocator is the game's again
  expected.push_back(1);  // the next frame counts
  // The library started again swaps as at its first frame; the draw buffer before it is the
  // one the display gave back.
  const std::vector<u32> next_frame = {0x44000, 512, 1, 0x44000, 0x44000};
  expected.insert(expected.end(), next_frame.begin(), next_frame.end());
  expected.push_back(kEnd);
  EXPECT_EQ(head(run.words, expected.size()), expected);
  EXPECT_EQ(run.callback_slots, 1u) << "each start-up after an end takes the slot given back";
}

}  // namespace
