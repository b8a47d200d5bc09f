// The line and scaled text renderers over a glyph cache set by hand: pens, line breaks, the
// characters skipped or ending the text, quads and modes, and the conversion's bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui2d_guest.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kColour = 0xFF00FFFF;

struct Glyph {
  u32 code;
  int32_t x, y, width, height, left, top;
};

struct Quad {
  u32 layer;
  float left, top, right, bottom, u, v;
  u32 mode;
  bool operator==(const Quad&) const = default;
};

// Entry 1 is the line break of the scaled text.
const std::vector<Glyph> kGlyphs = {
    {'A', 0, 0, 6, 8, 0, 7}, {'|', 6, 0, 2, 9, 0, 8}, {'B', 8, 0, 5, 8, 0, 7}, {'i', 13, 0, 2, 6, 0, 6},
};

class TextGuest : public Ui2dGuest {
 public:
  TextGuest() {
    u32 at = kArgs;
    for (const Glyph& g : kGlyphs) {
      for (const u32 w : {g.code, static_cast<u32>(g.x), static_cast<u32>(g.y), static_cast<u32>(g.width),
                          static_cast<u32>(g.height), static_cast<u32>(g.left), static_cast<u32>(g.top)}) {
        guest().runtime().memory.store32(at, w), at += 4;
      }
    }
    call(symbols::sym_ui2d_glyphs, {kArgs, static_cast<u32>(kGlyphs.size())});
  }

  u32 put(const std::string& text) {
    guest().runtime().memory.copy_in(kText, {reinterpret_cast<const kelprun::u8*>(text.c_str()), text.size() + 1});
    return kText;
  }

  std::vector<Quad> quads() {
    const u32 n = call(symbols::sym_ui2d_text_quads, {kOut});
    std::vector<Quad> out;
    for (u32 i = 0; i < n; ++i) {
      const u32 at = kOut + 32 * i;
      out.push_back({load(at), as_float(load(at + 4)), as_float(load(at + 8)), as_float(load(at + 12)),
                     as_float(load(at + 16)), as_float(load(at + 20)), as_float(load(at + 24)), load(at + 28)});
    }
    return out;
  }

 private:
  static constexpr u32 kText = GuestCall::kInput + 0x20000;
};

TEST(TextRender, ALineAdvancesByEachCachedGlyphAndSkipsTheRest) {
  TextGuest g;
  g.call(symbols::sym_TextDrawLine, {g.put("AxB\xB1i"), 100, 50, kColour, 3});
  // Glyph tops at y + 17 - top; x, B and the half-width kana are not cached.
  EXPECT_EQ(g.quads(), (std::vector<Quad>{{3, 100, 60, 106, 68, 0, 0, 0},
                                          {3, 106, 60, 111, 68, 8, 0, 0},
                                          {3, 111, 61, 113, 67, 13, 0, 0}}));
}

TEST(TextRender, ALineDrawsAtMost512Characters) {
  TextGuest g;
  g.call(symbols::sym_TextDrawLine, {g.put(std::string(600, 'i')), 0, 0, kColour, 0});
  const std::vector<Quad> quads = g.quads();
  ASSERT_EQ(quads.size(), 512u);
  EXPECT_EQ(quads.back().left, 511.0f * 2);
}

TEST(TextRender, ScaledTextReadsHalfItsBytesBreaksLinesAndStopsAtAMissingCharacter) {
  struct Case {
    std::string name, text;
    std::vector<Quad> quads;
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
    g.call(symbols::sym_TextDrawScaled, {g.put(c.text), 10, 10, kColour, 2, 200});
    EXPECT_EQ(g.quads(), c.quads);
    EXPECT_EQ(g.printed(), c.stopped ? std::vector<std::string>{"[game] ----max----\n"} : std::vector<std::string>{});
  }
}

TEST(TextRender, ScaledTextConvertsAtMost512Characters) {
  TextGuest g;
  g.call(symbols::sym_TextDrawScaled, {g.put(std::string(3000, 'i')), 0, 0, kColour, 0, 100});
  EXPECT_EQ(g.quads().size(), 512u) << "1500 characters read, 512 converted";
}

}  // namespace
}  // namespace ui2d_test
