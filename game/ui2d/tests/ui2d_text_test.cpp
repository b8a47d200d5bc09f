// The line and scaled text renderers over a glyph cache set by hand: pens, line breaks, the
// characters skipped or ending the text, quads and modes, and the conversion's bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui2d_text_guest.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

TEST(TextRender, ALineAdvancesByEachCachedGlyphAndSkipsTheRest) {
  TextGuest g;
  // The \xB1 escape ends before the i because i is not a hex digit. The pen goes 100, 106, 111 by
  // the widths 6 and 5, and the two uncached characters leave it where it is. The i has a top of
  // 6, so it starts at 50 + 17 - 6 = 61.
  g.call(symbols::sym_TextDrawLine, {g.put("AxB\xB1i"), 100, 50, kColour, 3});
  // Glyph tops at y + 17 - top; x and the half-width kana are not cached.
  EXPECT_EQ(g.quads(), (std::vector<Quad>{{3, 100, 60, 106, 68, 0, 0, 0},
                                          {3, 106, 60, 111, 68, 8, 0, 0},
                                          {3, 111, 61, 113, 67, 13, 0, 0}}));
}

TEST(TextRender, ALineDrawsAtMost512Characters) {
  TextGuest g;
  // With i being 2 wide, the 512th quad starts at 511 * 2 = 1022, which shows that the first 512
  // characters were drawn and not some later ones.
  g.call(symbols::sym_TextDrawLine, {g.put(std::string(600, 'i')), 0, 0, kColour, 0});
  const std::vector<Quad> quads = g.quads();
  ASSERT_EQ(quads.size(), 512u);
  EXPECT_EQ(quads.back().left, 511.0f * 2);
}

// Half the byte count is read: ABAB gives A and B, and A|Bxyz gives A, the break and B, so its
// missing x is not reached. AxAAAA gives A, x and A, which brings the x inside the half and ends
// the text there.
TEST(TextRender, ScaledTextReadsHalfItsBytesBreaksLinesAndStopsAtAMissingCharacter) {
  struct Case {
    std::string name, text;
    std::vector<Quad> quads;
    // Defaults to false, so only the case that meets a missing character sets it and expects the
    // printed line.
    bool stopped = false;
  };
  // Size 200: lines 36 apart, A advances 13, B 11; quads and tops twice as large.
  const std::vector<Case> cases = {
      {"half of four bytes", "ABAB", {{2, 10, 30, 22, 46, 0, 0, 0x2000}, {2, 23, 30, 33, 46, 8, 0, 0x2000}}},
      {"a line break", "A|Bxyz", {{2, 10, 30, 22, 46, 0, 0, 0x2000}, {2, 10, 66, 20, 82, 8, 0, 0x2000}}},
      {"a missing character ends it", "AxAAAA", {{2, 10, 30, 22, 46, 0, 0, 0x2000}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextGuest g;
    // At size 200 the A's top is 10 + 2 * (17 - 7) = 30 and its advance 2 * 6 + 1 = 13, so B
    // starts at 23. The break returns the pen to x = 10 and adds 36, giving 66.
    g.call(symbols::sym_TextDrawScaled, {g.put(c.text), 10, 10, kColour, 2, 200});
    EXPECT_EQ(g.quads(), c.quads);
    EXPECT_EQ(g.printed(), c.stopped ? std::vector<std::string>{"[game] ----max----\n"} : std::vector<std::string>{});
  }
}

TEST(TextRender, ScaledTextConvertsAtMost512Characters) {
  TextGuest g;
  // The length has to exceed 1024 bytes for the bound to show, since only half of it is read; 600
  // bytes as in the line test would give 300 characters.
  g.call(symbols::sym_TextDrawScaled, {g.put(std::string(3000, 'i')), 0, 0, kColour, 0, 100});
  EXPECT_EQ(g.quads().size(), 512u) << "1500 characters read, 512 converted";
}

TEST(TextCommands, QueuedTextsDrawTheirGlyphsOnTheirLayerInThePassThatRunsThem) {
  TextGuest g;
  // Positions travel as float bits. The second argument picks the kind of text and the third its
  // layer.
  g.call(symbols::sym_ui2d_text, {g.put("AB"), 0, 2, 0, bits(100.7f), bits(50.2f)});
  // The second and third texts get addresses of their own, because put would overwrite a text that
  // is still queued.
  const u32 laid_out = GuestCall::kInput + 0x20100;
  // Six bytes are the five characters and the terminating zero. The i lands at 10 + 17 - 6 = 21, a
  // line lower by 10, which is also the height the cache holds for CR.
  g.guest().runtime().memory.copy_in(laid_out, {reinterpret_cast<const kelprun::u8*>("AB\r\ni"), 6});
  g.call(symbols::sym_ui2d_text, {laid_out, 1, 3, 0, bits(0), bits(0)});
  const u32 scaled = GuestCall::kInput + 0x20200;
  g.guest().runtime().memory.copy_in(scaled, {reinterpret_cast<const kelprun::u8*>("ABAB"), 5});
  g.call(symbols::sym_ui2d_text, {scaled, 2, 4, 200, bits(10), bits(10)});
  constexpr u32 kPassFront = 2;
  const std::vector<Queued> queued = g.queued(kPassFront);
  ASSERT_EQ(queued.size(), 3u);
  // The line and the laid-out text share kind 7; the scaled text is queued as kind 8.
  EXPECT_EQ((std::vector<u32>{queued[0].list, queued[0].kind, queued[1].list, queued[1].kind, queued[2].list,
                              queued[2].kind}),
            (std::vector<u32>{2, 7, 3, 7, 4, 8}));
  EXPECT_TRUE(g.quads().empty()) << "nothing drawn before the pass";
  // Drawing happens here, so the quads can be read only after this call.
  ASSERT_EQ(g.call(symbols::sym_ui2d_flush_front, {}), 1u);
  // The line at the truncated (100, 50), the laid-out lines at (0, 0), the scaled text at 200.
  EXPECT_EQ(g.quads(), (std::vector<Quad>{{2, 100, 60, 106, 68, 0, 0, 0},
                                          {2, 106, 60, 111, 68, 8, 0, 0},
                                          {3, 0, 10, 6, 18, 0, 0, 0},
                                          {3, 6, 10, 11, 18, 8, 0, 0},
                                          {3, 0, 21, 2, 27, 13, 0, 0},
                                          {4, 10, 30, 22, 46, 0, 0, 0x2000},
                                          {4, 23, 30, 33, 46, 8, 0, 0x2000}}));
}

}  // namespace
}  // namespace ui2d_test
