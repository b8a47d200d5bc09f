// The text manager: decoding (entries, operand limits, colours), the layout (wraps at the
// limit, line limits, leading breaks, results), the reveal clock and its speed code, the
// marquee, insertions that nest into themselves, the box operations and the box command.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kelprun/hle.h"
#include "ui2d_guest.h"
#include "ui2d_test_offsets.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kMessage = GuestCall::kInput + 0x30000;
constexpr u32 kInserted = GuestCall::kInput + 0x38000;
constexpr u32 kDefaultFlags = 0x118;
// TxtBox and TxtChar fields by offset.
constexpr u32 kBoxSettings = 12, kBoxChars = 664, kBoxCount = 668;
// The kSet offsets count from the settings block, which starts 12 bytes into the box, while the
// kBox ones count from the box itself: kSetTotal is byte 656 of the box.
constexpr u32 kSetColour = 16, kSetTotal = 644, kSetCurrent = 648, kSetScrollX = 36;
// An entry takes 112 bytes. Eight operand words fill bytes 76 to 107, right up to the operand
// count at 108, so a ninth operand has no place.
constexpr u32 kCharBytes = 112, kCharFlags = 4, kCharKind = 8, kCharCode = 12, kCharColour = 24, kCharX = 28,
              kCharY = 32, kCharTime = 72, kCharOperands = 76, kCharOperandCount = 108;
constexpr u32 kHidden = 0x2;
constexpr u32 kIoOpen = 0x109F50BC;

// The low byte holds the operand count: ctl(7, 1) is 0x4701. A code above 63 would spill into the
// bits at and above 0x4000.
u32 ctl(u32 code, u32 operands) { return 0x4000 | code << 8 | operands; }

// Each Txt starts its own guest, so its box is number 0; several tests pass a literal 0 for the
// box and depend on that.
struct Txt {
  Ui2dGuest g;
  int32_t box = -1;
  explicit Txt(u32 capacity = 256, u32 flags = kDefaultFlags) {
    // The font's pages are not on this disc: every file is missing.
    kelprun::register_hle(g.guest().runtime(), "IoFileMgrForUser", kIoOpen,
                          [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                            ctx.gpr(kelprun::AllegrexContext::kV0) = 0x80010002;
                          });
    box = static_cast<int32_t>(g.call(symbols::sym_ui2d_txt_box, {capacity, flags}));
  }
  // A message of 16-bit units at `at`.
  void message(u32 at, const std::vector<u32>& units) {
    // The length at +40 is in bytes, so four units store 8, and the offset at +44 must agree with
    // the +48 where the units are written.
    g.guest().runtime().memory.store16(at + 40, static_cast<uint16_t>(2 * units.size()));
    g.store(at + 44, {48});
    for (u32 i = 0; i < units.size(); ++i) g.guest().runtime().memory.store16(at + 48 + 2 * i, static_cast<uint16_t>(units[i]));
  }
  u32 set(const std::vector<u32>& units) {
    message(kMessage, units);
    return g.call(symbols::sym_TxtSetText, {static_cast<u32>(box), kMessage});
  }
  u32 addr() { return g.call(symbols::sym_TxtGetBox, {static_cast<u32>(box)}); }
  u32 setting(u32 offset) { return g.load(addr() + kBoxSettings + offset); }
  u32 ch(u32 entry, u32 offset) { return g.load(g.load(addr() + kBoxChars) + kCharBytes * entry + offset); }
  // Guest words are little-endian: the aligned word is loaded and shifted down, so offset 10 would
  // read the word at 8 and shift it by 16 bits.
  u32 byte(u32 entry, u32 offset) { return ch(entry, offset & ~3u) >> 8 * (offset & 3) & 0xFF; }
  void frame() { g.call(symbols::sym_TxtFrame, {}); }
  void reveal_all() { g.call(symbols::sym_TxtRevealAll, {static_cast<u32>(box)}); }
  int32_t param(u32 value, u32 selector, u32 limits) {
    return static_cast<int32_t>(g.call(symbols::sym_TxtBoxParam, {static_cast<u32>(box), value, selector, limits}));
  }
};

std::vector<u32> letters(u32 n) { return std::vector<u32>(n, 40); }

TEST(TxtDecode, ATextIsFramedByItsStartAndEndEntries) {
  Txt t;
  ASSERT_EQ(t.box, 0);
  ASSERT_EQ(t.set({40, 41, ctl(1, 0), 42}), 1u);
  // Four units make six entries: start 0, letters 1 and 2, the break 3, letter 4 and end 5.
  EXPECT_EQ(t.g.load(t.addr() + kBoxCount), 3u) << "a break is no character";
  EXPECT_EQ((std::vector<u32>{t.byte(0, kCharKind), t.ch(0, kCharCode), t.ch(0, kCharOperands)}),
            (std::vector<u32>{2, 3, 5}));
  EXPECT_EQ((std::vector<u32>{t.byte(5, kCharKind), t.ch(5, kCharCode), t.ch(5, kCharOperands),
                              t.ch(5, kCharOperands + 4)}),
            (std::vector<u32>{2, 4, 0, 6}));
  EXPECT_EQ(t.ch(3, kCharCode), 1u);
  EXPECT_EQ(t.byte(6, kCharKind), 0u);
}

TEST(TxtDecode, OperandCountsKeepEightAndNeverReadPastTheText) {
  struct Case {
    std::string name;
    std::vector<u32> units;
    u32 entry, kept, next_kind;
  };
  // The count kept is capped at eight and by the units that remain: 255 claimed operands with one
  // unit left keep 1, and the next entry is the end (kind 2). In the other two cases the next
  // entry is the letter 40 (kind 1).
  const std::vector<Case> cases = {
      {"255 operands, one left", {ctl(7, 255), 2}, 1, 1, 2},
      {"ten operands", {ctl(14, 10), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 40}, 1, 8, 1},
      {"a wide extended code", {0x8000 | 3, 1, 2, 3, 40}, 1, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Txt t;
    ASSERT_EQ(t.set(c.units), 1u);
    EXPECT_EQ(t.ch(c.entry, kCharOperandCount), c.kept);
    EXPECT_EQ(t.byte(c.entry + 1, kCharKind), c.next_kind) << "the unit after the operands";
  }
}

TEST(TxtDecode, ColourCodesPickFromTheTableAndFifteenLeavesTheColour) {
  Txt t;
  ASSERT_EQ(t.set({ctl(7, 1), 2, 40, ctl(7, 1), 15, 41}), 1u);
  EXPECT_EQ(t.ch(2, kCharColour), 0xFF0000FFu);
  EXPECT_EQ(t.ch(4, kCharColour), 0xFF0000FFu);
}

TEST(TxtDecode, ATextPastTheCapacityFails) {
  // Three letters need five entries with the start and end marks, one more than the capacity of 4.
  Txt t(4);
  EXPECT_EQ(t.set(letters(3)), 0u);
  Txt none(0);
  EXPECT_EQ(none.set(letters(1)), 0u) << "a box without characters takes no text";
}

TEST(TxtLayout, TwentyOneCharactersWrapAfterTheTwentieth) {
  Txt t;
  t.set(letters(21));
  t.reveal_all();
  t.frame();
  // Characters are 15 wide and overlap by 2, a step of 13. Twenty-one of them would span 275, well
  // inside the width of 450, so it is the limit of 20 characters that wraps here. The full line
  // measures 20 x 15 - 19 x 2 = 262.
  EXPECT_EQ(as_float(t.ch(20, kCharX)), 19 * 13.0f);
  EXPECT_EQ(as_float(t.ch(20, kCharY)), 0.0f);
  EXPECT_EQ(as_float(t.ch(21, kCharX)), 0.0f);
  EXPECT_EQ(as_float(t.ch(21, kCharY)), 16.0f) << "a line of 15 and the gap of 1";
  EXPECT_EQ(t.param(0, 4, 0), 262) << "the widest line";
  EXPECT_EQ(t.param(0, 5, 0), 30);
  EXPECT_EQ(t.param(0, 4, 1), 20);
  EXPECT_EQ(t.param(0, 5, 1), 1);
}

TEST(TxtLayout, ALeadingBreakStartsTheTextOnePixelLower) {
  Txt t;
  t.set({ctl(1, 0), 40});
  t.reveal_all();
  t.frame();
  // An ordinary second line would start at 16; the empty first line adds the gap of 1 and no
  // height.
  EXPECT_EQ(as_float(t.ch(2, kCharY)), 1.0f);
}

TEST(TxtLayout, ALimitOfTwoLinesShowsThreeLines) {
  Txt t;
  t.param(2, 3, 1);
  t.set({40, ctl(1, 0), 40, ctl(1, 0), 40, ctl(1, 0), 40, 40});
  // The clock also keeps kHidden set on characters it has not reached, so the reveal must be
  // complete before the flag can tell which lines the limit hides.
  t.reveal_all();
  t.frame();
  for (const u32 entry : {1u, 3u, 5u}) EXPECT_EQ(t.ch(entry, kCharFlags) & kHidden, 0u) << entry;
  for (const u32 entry : {7u, 8u}) EXPECT_EQ(t.ch(entry, kCharFlags) & kHidden, kHidden) << entry;
}

TEST(TxtReveal, TheSpeedCodeDividesTheTimesAndZeroShowsAtOnce) {
  struct Case {
    u32 percent;
    std::vector<u32> times;  // of entries 2, 3, 4
    u32 total;
  };
  // At 100 percent a character lasts 0x200, so three take 0x600; 200 percent halves that to 0x100
  // each. Percent 0 cannot serve as a divisor and gives times of 0.
  for (const Case& c : {Case{100, {0, 0x200, 0x400}, 0x600}, Case{200, {0, 0x100, 0x200}, 0x300},
                        Case{0, {0, 0, 0}, 0}}) {
    SCOPED_TRACE(c.percent);
    Txt t;
    t.set({ctl(13, 1), c.percent, 40, 41, 42});
    EXPECT_EQ((std::vector<u32>{t.ch(2, kCharTime), t.ch(3, kCharTime), t.ch(4, kCharTime)}), c.times);
    EXPECT_EQ(t.setting(kSetTotal), c.total);
  }
}

TEST(TxtReveal, CharactersAppearFrameByFrameAndAHeldRevealStays) {
  Txt t;
  t.set(letters(3));
  const auto shown = [&] {
    u32 n = 0;
    for (u32 e = 1; e <= 3; ++e) n += (t.ch(e, kCharFlags) & kHidden) == 0;
    return n;
  };
  t.frame();
  EXPECT_EQ(shown(), 1u) << "time 256 shows the first character (time 0)";
  // The clock gains 0x100 a frame: after three frames it stands at 0x300, past the second
  // character's 0x200 and short of the third's 0x400.
  t.frame();
  t.frame();
  EXPECT_EQ(shown(), 2u);
  EXPECT_EQ(t.g.call(symbols::sym_TxtIsRevealed, {0}), 0u);
  t.g.call(symbols::sym_TxtPause, {0});
  t.frame();
  EXPECT_EQ(t.setting(kSetCurrent), 0x300u);
  t.reveal_all();
  t.frame();
  EXPECT_EQ(shown(), 3u);
  EXPECT_EQ(t.g.call(symbols::sym_TxtIsRevealed, {0}), 1u);
}

TEST(TxtInsert, ATextInsertedIntoItsOwnSlotEndsWithinEightLevels) {
  Txt t;
  t.set({40, ctl(8, 1), 1, 41});
  // The inserted text asks for slot 1 again, the slot it is put into, so following it without a
  // depth limit would never end.
  t.message(kInserted, {42, ctl(8, 1), 1, 43});
  EXPECT_EQ(t.g.call(symbols::sym_TxtInsertText, {0, 1, kInserted}), 1u);
  EXPECT_GT(t.setting(kSetTotal), 0u);
  t.reveal_all();
  t.frame();
  EXPECT_EQ(t.ch(1, kCharFlags) & kHidden, 0u);
  // The inserted block sits at the top of the array.
  EXPECT_EQ(t.byte(255, kCharKind), 2u);
  EXPECT_EQ(t.ch(255, kCharCode), 4u);
}

TEST(TxtInsert, AJumpPastItsTableAndAMissingSlotChangeNothing) {
  Txt t;
  // Index 200 lies beyond the jump table and nothing was inserted in slot 7. The letters are
  // entries 1 and 4, and the two codes between them take no width.
  ASSERT_EQ(t.set({40, ctl(9, 1), 200, ctl(8, 1), 7, 41}), 1u);
  t.reveal_all();
  t.frame();
  EXPECT_EQ(as_float(t.ch(4, kCharX)), 13.0f) << "the second character follows the first";
}

TEST(TxtMarquee, ACentredTextRunsBetweenItsLimits) {
  Txt t;
  t.g.call(symbols::sym_TxtSetAlign, {0, 1});
  t.set(letters(10));
  t.reveal_all();
  t.frame();  // the extent: 10 x 15 - 9 x 2 = 132; the limit (132 + 450) / 2 = 291
  t.g.call(symbols::sym_TxtSetScroll, {0, 60, 0});
  float lowest = 0, highest = 0;
  // A pass from one limit to the other is 582 wide at 15 a frame, 38.8 frames, so 40 frames take
  // in both ends.
  for (int i = 0; i < 40; ++i) {
    t.frame();
    const float x = as_float(t.setting(kSetScrollX));
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
  }
  EXPECT_GE(lowest, -291.0f);
  EXPECT_LT(lowest, -291.0f + 15.0f) << "one step of 450 / 30 short of the limit at most";
  EXPECT_EQ(highest, 291.0f);
}

TEST(TxtMarquee, AOneFrameScrollStillHasAPeriod) {
  Txt t;
  // In the marquee test a value of 60 moves the text 450 / 30 a frame, half the value being the
  // divisor. Half of 1 in whole numbers is 0, and dividing by that would not give a finite
  // position.
  t.g.call(symbols::sym_TxtSetScroll, {0, 1, 0});
  EXPECT_EQ(t.g.call(symbols::sym_ui2d_txt_scroll_period, {0}), 1u);
  t.frame();
  EXPECT_TRUE(std::isfinite(as_float(t.setting(kSetScrollX))));
}

TEST(TxtBoxes, ParametersReadAndWriteBySelector) {
  Txt t;
  struct Case {
    u32 value, selector, limits;
    int32_t result;
  };
  // The cases share one box and must keep their order: selector 9 reads back the 300 that selector
  // 1 has just written. The last case shows that -1 can also be an ordinary answer.
  for (const Case c : {Case{0, 0, 0, 450}, Case{300, 1, 0, 300}, Case{0, 9, 0, 300}, Case{0, 2, 0, 0},
                       Case{0, 0, 1, 20}, Case{5, 1, 1, 5}, Case{0, 2, 1, -1}}) {
    EXPECT_EQ(t.param(c.value, c.selector, c.limits), c.result) << c.selector << " " << c.limits;
  }
  EXPECT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_TxtBoxParam, {40, 0, 0, 0})), -1) << "no such box";
}

TEST(TxtBoxes, SixtyFourBoxesFillTheSlotsAndAFontlessBoxIsRefused) {
  Txt t(4);
  for (int32_t i = 1; i < 64; ++i) EXPECT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_TxtCreateBox, {4, 0, 0})), i);
  EXPECT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_TxtCreateBox, {4, 0, 0})), -1);
  // A free slot is needed here; with the table full, the refusal of font 3 could not be told from
  // the lack of a slot.
  t.g.call(symbols::sym_TxtDeleteBox, {9});
  const u32 before = t.g.call(symbols::sym_ui2d_heap_used, {});
  EXPECT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_TxtCreateBox, {4, 3, 0})), -1) << "font 3 is empty";
  EXPECT_EQ(t.g.call(symbols::sym_ui2d_heap_used, {}), before) << "the half-made box is freed";
}

TEST(TxtBoxes, TheBoxCommandDrawsEachShownCharacterAndTheTermFreesTheManager) {
  Txt t;
  // Taken with the box and font already made, so after the term the heap must fall below this
  // mark, not just return to it.
  const u32 empty_heap = t.g.call(symbols::sym_ui2d_heap_used, {});
  t.g.call(symbols::sym_ui2d_register, {0xFF, 1});  // the font's page 0, without pixels
  t.set({40, 41, 42, 0});  // glyph 0 is the space: it is laid out and drawn too
  t.reveal_all();
  t.frame();
  const std::vector<Queued> q = t.g.queued(kFront);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ((std::vector<u32>{q[0].list, q[0].kind, q[0].first}), (std::vector<u32>{6, 12, 0}));
  ASSERT_EQ(t.g.call(symbols::sym_ui2d_flush_front, {}), 1u);
  constexpr u32 kWords = GuestCall::kInput + 0x40000;
  const u32 n = t.g.call(symbols::sym_ui2d_list_words, {kWords, 0x4000});
  u32 strips = 0;
  // The word is the graphics engine's primitive command (4 in the top byte) for a triangle strip
  // of 4 vertices, one strip per character. The queue held a single command for the whole box; the
  // flush expands it.
  for (u32 i = 0; i < n; ++i) strips += t.g.load(kWords + 4 * i) == (4u << 24 | 0x40004);
  EXPECT_EQ(strips, 4u);
  t.g.call(symbols::sym_ui2d_term, {});
  EXPECT_LT(t.g.call(symbols::sym_ui2d_heap_used, {}), empty_heap) << "boxes, font and queue are given back";
}

}  // namespace
}  // namespace ui2d_test
