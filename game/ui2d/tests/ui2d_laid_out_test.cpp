// The laid-out text renderer over a glyph cache set by hand: line breaks, wrapping, culling,
// clip cuts, the limit and its ellipsis, the measured size, the marquee's cycle and a long
// text without its buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui2d_text_guest.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kOptions = GuestCall::kInput + 0x30000;
constexpr u32 kMarquee = 0x1, kLong = 0x2, kCull = 0x4, kWrap = 0x8, kClip = 0x10, kMeasure = 0x10000;
constexpr u32 kNoLimit = 0;

// The options block: word 0 the bits, words 2-6 the parameters.
void set_options(TextGuest& g, u32 bits, std::vector<int32_t> params) {
  for (u32 i = 0; i < 12; ++i) g.guest().runtime().memory.store32(kOptions + 4 * i, 0);
  g.guest().runtime().memory.store32(kOptions, bits);
  for (u32 i = 0; i < params.size(); ++i) g.guest().runtime().memory.store32(kOptions + 8 + 4 * i, static_cast<u32>(params[i]));
}

void draw(TextGuest& g, const std::string& text, u32 limit, int32_t x, int32_t y, bool with_options = true) {
  g.call(symbols::sym_TextDrawLaidOut, {g.put(text), limit, static_cast<u32>(x), static_cast<u32>(y), kColour, 1,
                                        with_options ? kOptions : 0});
}

TEST(TextLaidOut, PensAndQuadsPerOption) {
  struct Case {
    std::string name, text;
    u32 limit, bits;
    std::vector<int32_t> params;
    int32_t x, y;
    std::vector<Quad> quads;
  };
  // Quads: (layer, left, top, right, bottom, u, v, mode); tops at y + 17 - the glyph's top.
  const std::vector<Case> cases = {
      {"CR LF after a cached CR: the line is as high as CR", "AB\r\ni", kNoLimit, 0, {}, 100, 50,
       {{1, 100, 60, 106, 68, 0, 0, 0}, {1, 106, 60, 111, 68, 8, 0, 0}, {1, 100, 71, 102, 77, 13, 0, 0}}},
      {"an LF not cached does nothing", "AB\ni", kNoLimit, 0, {}, 100, 50,
       {{1, 100, 60, 106, 68, 0, 0, 0}, {1, 106, 60, 111, 68, 8, 0, 0}, {1, 111, 61, 113, 67, 13, 0, 0}}},
      {"wrap at the clip's right edge", "AAAA", kNoLimit, kWrap | kClip, {0, 0, 20, 100}, 0, 0,
       {{1, 0, 10, 6, 18, 0, 0, 0}, {1, 6, 10, 12, 18, 0, 0, 0}, {1, 12, 10, 18, 18, 0, 0, 0},
        {1, 0, 18, 6, 26, 0, 0, 0}}},
      {"cut at the clip's left, right and top", "AB", kNoLimit, kClip, {3, 12, 6, 100}, 0, 0,
       {{1, 3, 12, 6, 18, 3, 2, 0}, {1, 6, 12, 9, 18, 8, 2, 0}}},
      {"culled wholly off the screen", "AiA", kNoLimit, kCull, {}, -7, 0,
       {{1, -1, 11, 1, 17, 13, 0, 0}, {1, 1, 10, 7, 18, 0, 0, 0}}},
      {"limit 5 of 6: four and the ellipsis", "ABABAB", 5, 0, {}, 0, 0,
       {{1, 0, 10, 6, 18, 0, 0, 0}, {1, 6, 10, 11, 18, 8, 0, 0}, {1, 11, 10, 17, 18, 0, 0, 0},
        {1, 17, 10, 22, 18, 8, 0, 0}, {1, 22, 15, 28, 17, 20, 0, 0}}},
      {"limit 2 draws everything", "AB", 2, 0, {}, 0, 0, {{1, 0, 10, 6, 18, 0, 0, 0}, {1, 6, 10, 11, 18, 8, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextGuest g;
    set_options(g, c.bits, c.params);
    draw(g, c.text, c.limit, c.x, c.y);
    EXPECT_EQ(g.quads(), c.quads);
  }
}

TEST(TextLaidOut, TheMeasuredSizeIsTheWidestLineAndTheLinesHeight) {
  TextGuest g;
  set_options(g, kMeasure, {});
  draw(g, "AB\r\ni", kNoLimit, 100, 50);
  EXPECT_EQ(g.load(kOptions + 40), 11u);
  EXPECT_EQ(g.load(kOptions + 44), 20u) << "two lines of CR's height";
  TextGuest none;
  draw(none, "", kNoLimit, 0, 0, false);
  draw(none, "A", kNoLimit, 0, 0, false);
  EXPECT_EQ(none.quads().size(), 1u) << "an empty text draws nothing, no block is needed";
}

TEST(TextLaidOut, AMarqueeWaitsScrollsRepeatsAfterAGapAndWraps) {
  struct Frame {
    u32 calls;
    int32_t position, pause;
    size_t quads;  // on the last call
  };
  // "ABABAB" is 33 wide in a window of 20 from x: a cycle of 63 at 4 a frame. A call draws at
  // the position it was given; from call 60 only the repeat shows.
  const Frame frames[] = {{1, 0, 1, 4}, {45, 0, 45, 4}, {46, 4, 45, 4}, {60, 60, 45, 3}, {61, 1, 0, 3}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.calls);
    TextGuest g;
    set_options(g, kMarquee, {20, 0, 4, 0, 0});
    for (u32 i = 0; i < f.calls; ++i) {
      g.call(symbols::sym_Draw2dReset, {});
      draw(g, "ABABAB", kNoLimit, 100, 0);
    }
    EXPECT_EQ(static_cast<int32_t>(g.load(kOptions + 20)), f.position);
    EXPECT_EQ(static_cast<int32_t>(g.load(kOptions + 24)), f.pause);
    EXPECT_EQ(g.quads().size(), f.quads);
  }
  TextGuest narrow;
  set_options(narrow, kMarquee, {20, 0, 4, 0, 0});
  for (int i = 0; i < 100; ++i) draw(narrow, "AB", kNoLimit, 100, 0);
  EXPECT_EQ(narrow.load(kOptions + 20), 0u) << "a text narrower than its window never scrolls";
}

TEST(TextLaidOut, ALongTextWithoutItsBufferDrawsNothing) {
  TextGuest g;
  ASSERT_NE(g.create(4100), 0u) << "the heap all but full (the 2D script pool holds some of it)";
  set_options(g, kLong, {});
  draw(g, "AB", kNoLimit, 0, 0);
  EXPECT_TRUE(g.quads().empty());
  set_options(g, 0, {});
  draw(g, "AB", kNoLimit, 0, 0);
  EXPECT_EQ(g.quads().size(), 2u);
}

}  // namespace
}  // namespace ui2d_test
