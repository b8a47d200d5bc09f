// The ranking widgets read back from the draw queue: the response's entries, kind 48's rank,
// score, time, date, names, icons and player name, kind 49's summary; texts from the network
// read within their fields, numbers saturating.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui2d_guest.h"
#include "ui2d_test_offsets.h"
#include "ui2d_sprites.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

// Writes a made-up ranking response into guest memory, draws one layout part of kind 48 or 49 from
// it and compares the sprites with expected places and UV origins. respond fills the response
// through put_entry and put_text, RankPart builds the part, and its draw returns the sprites, from
// which placed picks the ones a predicate accepts. The response, item names and flags have to be
// written before draw. Offsets count from the response's start: 12 bytes of header, then the own
// entry of 76, so the page starts at 88.
constexpr u32 kEntryBytes = 76, kOwn = 12, kEntries = 88;
constexpr float kX = 300, kY = 150;
constexpr u32 kAtlas = 0x140000, kLayer = 3;

// One entry as the guest stores it, in field order: 4 bytes of rank, 20 of name, 8 of score and
// board id, 16 of character ids, 16 of item ids and 12 of date make kEntryBytes, 76. Character and
// item ids travel as decimal text.
struct Entry {
  int32_t rank = 1;
  std::string name = "AB";  // up to 20 bytes, no end needed
  int32_t score = 0;
  int32_t board_id = 0;
  std::string characters[2] = {"5", "0"};
  std::string items[2] = {"0", "0"};
  std::string date = "20081231";
};

// A text in a field of `bytes`: its bytes, then zeros.
void put_text(Ui2dGuest& g, u32 address, const std::string& text, u32 bytes) {
  // Packs four characters to a word, the first in the lowest byte: "AB" gives 0x4241 and then zero
  // words. A text as long as the field leaves no zero at its end, and a longer one is cut. The
  // field size must be a multiple of 4, or the last word would run into the next field.
  for (u32 w = 0; w < bytes; w += 4) {
    u32 word = 0;
    for (u32 b = 0; b < 4; ++b) {
      // The step through uint8_t keeps a character above 0x7F from being sign-extended over the
      // other bytes of the word.
      if (w + b < text.size()) word |= static_cast<u32>(static_cast<uint8_t>(text[w + b])) << (8 * b);
    }
    g.store(address + w, {word});
  }
}

// The fields lie without gaps, so the bytes right after a full text field are those of the next
// field. The tests of names and dates use this to show that reading stops at the field's end.
void put_entry(Ui2dGuest& g, u32 address, const Entry& e) {
  g.store(address, {static_cast<u32>(e.rank)});
  put_text(g, address + 4, e.name, 20);
  g.store(address + 24, {static_cast<u32>(e.score), static_cast<u32>(e.board_id)});
  for (u32 k = 0; k < 2; ++k) {
    put_text(g, address + 32 + 8 * k, e.characters[k], 8);
    put_text(g, address + 48 + 8 * k, e.items[k], 8);
  }
  put_text(g, address + 64, e.date, 12);
}

// The response: `count` copies of the entry on the page, and the own entry with its status.
void respond(Ui2dGuest& g, const Entry& e, u32 count, u32 own_status = 1, u32 received = 1) {
  const u32 r = g.call(symbols::sym_ui2d_rank, {});
  g.store(r, {received, count, own_status});
  put_entry(g, r + kOwn, e);
  // All ten places on the page are filled whatever the count says, so an entry past the count
  // holds good data and can be refused by the count alone.
  for (u32 n = 0; n < 10; ++n) put_entry(g, r + kEntries + kEntryBytes * n, e);
}

TEST(RankResponse, EntriesOnThePageAndTheOwnEntry) {
  struct Case {
    std::string name;
    u32 received, count, own_status;
    int32_t n;  // -10000: the own entry
    int32_t want;  // the entry's index on the page, -1 the own entry, -2 none
  };
  // With a count of 50 the number 10 is below the count but past the ten places of the page, so it
  // must still give none. The own entry depends on its status and on a response having come, not
  // on the count, which is 0 in its good case.
  const std::vector<Case> cases = {
      {"an entry on the page", 1, 3, 1, 2, 2},         {"past the count", 1, 3, 1, 3, -2},
      {"a negative number", 1, 3, 1, -1, -2},          {"a count past the page's room", 1, 50, 1, 10, -2},
      {"no response", 0, 3, 1, 0, -2},                 {"the own entry", 1, 0, 1, -10000, -1},
      {"the own entry with status 2", 1, 3, 2, -10000, -2}, {"the own entry without a response", 0, 3, 1, -10000, -2},
  };
  for (const Case& c : cases) {
    Ui2dGuest g;
    respond(g, Entry{}, c.count, c.own_status, c.received);
    const u32 r = g.call(symbols::sym_ui2d_rank, {});
    const u32 got = c.n == -10000 ? g.call(symbols::sym_RankGetResponse, {})
                                  : g.call(symbols::sym_RankGetEntry, {static_cast<u32>(c.n)});
    // Entry 2 is expected at r + 88 + 76 * 2 = r + 240; a refused entry is a null address.
    const u32 want = c.want == -2 ? 0 : c.want == -1 ? r + kOwn : r + kEntries + kEntryBytes * static_cast<u32>(c.want);
    EXPECT_EQ(got, want) << c.name;
  }
}

// A ranking part of `kind` at (300, 150) on layer 3 with user ints 0-3.
struct RankPart {
  Ui2dGuest g;
  u32 layout, part, battle;
  // The list sets user ints from 0 upward. The tests use int 0 for the entry number, with -10000
  // for the own entry, int 1 for the board, int 2 to ask for the date strip and int 3 to show item
  // names in place of character names.
  RankPart(u32 kind, std::initializer_list<u32> user) {
    layout = g.create(1);
    part = g.part(layout, 0);
    g.op(part, kSetup, {static_cast<u32>(-1), 0, kLayer, 0});
    g.op(part, kSetPos, {0, bits(kX)});
    g.op(part, kSetPos, {1, bits(kY)});
    g.op(part, kSetKindData, {kind, 0});
    u32 i = 0;
    for (u32 u : user) g.op(part, kSetUserInt, {i++, u});
    battle = g.call(symbols::sym_ui2d_battle, {});
  }
  // The reset comes first so that the list read afterwards holds this update's sprites and none
  // from an earlier one.
  std::vector<Sprite> draw() {
    g.call(symbols::sym_Draw2dReset, {});
    g.update(layout);
    return front_sprites(g);
  }
  // The character is the high half of the record's first word, read as signed 16 bits, while the
  // item below is the unsigned low half of the word at offset 40.
  int32_t slot_character(u32 p) {
    return static_cast<int16_t>(g.load(battle + kSlotRecords + kSlotBytes * p) >> 16);
  }
  u32 slot_item(u32 p) { return g.load(battle + kSlotRecords + kSlotBytes * p + 40) & 0xFFFF; }
};

// Large digits stand 22 apart in the atlas: 7 is at u 356. The same widths serve the rank row at v
// 130 and the score row at v 156.
float large_u(u32 d) { return 202.0f + 22.0f * static_cast<float>(d); }

bool atlas_row(const Sprite& s, float v0) { return s.image == kAtlas && s.v0 == v0; }

struct RankCase {
  int32_t rank;
  std::vector<Placed> want;  // at shift 0
  u32 mode;
  float scale;
};

TEST(WgtRankColumn, RanksRightAlignedInBothRankingWidgets) {
  // Up to three digits stand 18 apart, evenly about x 116: 116, then 107 and 125, then 98, 116 and
  // 134. Four digits close up to 14 apart at scale 0.8 with mode 0x2000. From five digits on a
  // single sprite at u 422 takes their place, and a negative rank shows as 0.
  const std::vector<RankCase> cases = {
      {7, {{116, kY, large_u(7), 130}}, 0, 1},
      {42, {{107, kY, large_u(4), 130}, {125, kY, large_u(2), 130}}, 0, 1},
      {123, {{98, kY, large_u(1), 130}, {116, kY, large_u(2), 130}, {134, kY, large_u(3), 130}}, 0, 1},
      {1234,
       {{95, kY, large_u(1), 130}, {109, kY, large_u(2), 130}, {123, kY, large_u(3), 130}, {137, kY, large_u(4), 130}},
       0x2000, 0.8f},
      {12345, {{116, kY, 422, 130}}, 0, 1},
      {0x7FFFFFFF, {{116, kY, 422, 130}}, 0, 1},
      {-3, {{116, kY, large_u(0), 130}}, 0, 1},
  };
  for (const u32 kind : {48u, 49u}) {
    // Kind 49 draws the same column 22 further right, so one table serves both kinds.
    const float shift = kind == 49 ? 22.0f : 0.0f;
    for (const RankCase& c : cases) {
      SCOPED_TRACE(std::to_string(kind) + ": rank " + std::to_string(c.rank));
      RankPart p(kind, {0, kind == 48 ? 0u : 8u});
      Entry e;
      e.rank = c.rank;
      respond(p.g, e, 1);
      const auto sprites = p.draw();
      std::vector<Placed> want = c.want;
      for (Placed& w : want) w.x += shift;
      EXPECT_EQ(placed(sprites, [](const Sprite& s) { return atlas_row(s, 130) && s.y == kY; }), want);
      for (const Sprite& s : sprites) {
        // The sprite that stands for a rank too long to show is left out here; its place is
        // compared above, its mode and scale are not.
        if (!atlas_row(s, 130) || s.u0 == 422) continue;
        EXPECT_EQ(s.mode, c.mode);
        EXPECT_EQ(s.scale_x, c.scale);
      }
    }
  }
}

struct ScoreCase {
  std::string name;
  u32 board;
  int32_t score;
  std::vector<Placed> want;  // style-1 cells
};

TEST(WgtRankRow, ScoresAndTimesByBoard) {
  const float y = kY + 8, sep = kY + 20;
  // Boards 0 and 3 show four digits of points, boards 1 and 2 a time at 30 units a second. 3 *
  // 1800 + 25 * 30 + 15 is 6165: 3 minutes, 25 seconds and 15 of 30 units, shown as 50 hundredths.
  // The two separators sit 12 lower than the digits.
  const std::vector<ScoreCase> cases = {
      {"points, leading zeros kept", 0, 123,
       {{271, y, large_u(0), 156}, {287, y, large_u(1), 156}, {303, y, large_u(2), 156}, {319, y, large_u(3), 156}}},
      {"points saturate at 9999", 3, 123456,
       {{271, y, large_u(9), 156}, {287, y, large_u(9), 156}, {303, y, large_u(9), 156}, {319, y, large_u(9), 156}}},
      {"negative points show 0000", 0, -5,
       {{271, y, large_u(0), 156}, {287, y, large_u(0), 156}, {303, y, large_u(0), 156}, {319, y, large_u(0), 156}}},
      {"a time: 03:25.50", 1, 3 * 1800 + 25 * 30 + 15,
       {{232, y, large_u(0), 156}, {245, y, large_u(3), 156}, {258, sep, 451, 156}, {266, y, large_u(2), 156},
        {279, y, large_u(5), 156}, {292, sep, 471, 156}, {302, y, large_u(5), 156}, {315, y, large_u(0), 156}}},
      {"a time past the clock: 99:59.99", 2, 0x7FFFFFFF,
       {{232, y, large_u(9), 156}, {245, y, large_u(9), 156}, {258, sep, 451, 156}, {266, y, large_u(5), 156},
        {279, y, large_u(9), 156}, {292, sep, 471, 156}, {302, y, large_u(9), 156}, {315, y, large_u(9), 156}}},
      {"another board: no score", 5, 123, {}},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    RankPart p(48, {0, c.board});
    Entry e;
    e.score = c.score;
    respond(p.g, e, 1);
    // The separators share the row at v 156 with the digits, so the comparison covers the whole
    // text and fails on an extra glyph as well as on a missing one.
    EXPECT_EQ(placed(p.draw(), [](const Sprite& s) { return atlas_row(s, 156); }), c.want);
  }
}

// A style-2 digit's UV origin.
Placed small_digit(u32 d, float x) {
  // Zero has a cell of its own above the others; 1 to 9 follow three to a row in cells of 12 by
  // 16. Digit 8 is column 1, row 2: (462, 114).
  if (d == 0) return {x, kY - 25, 450, 66};
  return {x, kY - 25, 450.0f + 12.0f * static_cast<float>((d - 1) % 3), 82.0f + 16.0f * static_cast<float>((d - 1) / 3)};
}

struct DateCase {
  std::string name;
  std::string date, second_character;
  std::vector<u32> digits;  // year, month, day
  float strip_u;
};

TEST(WgtRankRow, TheDateStripReadsTheDateDigitByDigit) {
  // The last four characters give month and day, and what precedes them the year. "20a8" is read
  // up to the letter and shows as 0020, while "00002009" shows as 2009. The strip's picture starts
  // at u 194 when there is a second character, and at 0 without one.
  const std::vector<DateCase> cases = {
      {"2008-12-31", "20081231", "0", {2, 0, 0, 8, 1, 2, 3, 1}, 0},
      {"a year with a letter reads up to it, with a partner", "20a80704", "3", {0, 0, 2, 0, 0, 7, 0, 4}, 194},
      {"a date text filling its field", "000020090102", "0", {2, 0, 0, 9, 0, 1, 0, 2}, 0},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.name);
    RankPart p(48, {static_cast<u32>(-10000), 0, 1});
    Entry e;
    // The own entry ends with its date at offset 88, where the page's first entry begins with its
    // rank. Reading beyond the 12 bytes of the date would therefore take in these characters and
    // change the digits shown.
    e.rank = 0x30303030;  // "0000": the bytes after the own entry's date are hexadecimal digits
    e.date = c.date;
    e.characters[1] = c.second_character;
    respond(p.g, e, 1);
    const auto sprites = p.draw();
    std::vector<Placed> want = {{kX + 122, kY - 26, c.strip_u, 40}};
    const float xs[8] = {400, 409, 418, 427, 451, 460, 480, 489};
    for (u32 i = 0; i < 8; ++i) want.push_back(small_digit(c.digits[i], xs[i]));
    // The strip and its digits are the atlas sprites higher than kY - 20, so the height alone
    // separates them from the rest of the row.
    EXPECT_EQ(placed(sprites, [](const Sprite& s) { return s.image == kAtlas && s.y < kY - 20; }), want);
  }
  RankPart p(48, {0, 0, 0});
  respond(p.g, Entry{}, 1);
  EXPECT_TRUE(placed(p.draw(), [](const Sprite& s) { return s.y < kY - 20; }).empty()) << "no date strip unasked";
}

// With item_names set, the scratch values are compared with the slots' items, otherwise with their
// characters. The icons follow the characters in both cases.
struct NameCase {
  std::string name;
  std::string characters[2], items[2];
  u32 item_names;
  std::vector<float> line_ys;     // the code-text lines drawn
  std::vector<Placed> icons;      // (x, y, u0, v0) of the icons
  int32_t scratch[2];             // the list's source words for players 0 and 1
};

// Item names: item 21 two glyphs, items 40-42 one.
void item_names(Ui2dGuest& g) {
  constexpr u32 kTable = GuestCall::kInput + 0x24000, kItemBytes = 168;
  // Glyph codes are 16 bits with the low half first, and 0xFFFF ends a name. Item 21 is thus
  // 0x105, 0x106 and the end, and items 40 to 42 are 0x107 and the end.
  g.store(kTable + 21 * kItemBytes, {0x106u << 16 | 0x105u, 0xFFFF});
  for (u32 item = 40; item <= 42; ++item) g.store(kTable + item * kItemBytes, {0xFFFFu << 16 | 0x107u});
  g.call(symbols::sym_ui2d_item_names, {kTable, 43 * kItemBytes});
}

TEST(WgtRankRow, NamesAndIconsOfOneOrTwoCharacters) {
  // Icons lie ten to a row, 50 wide, in rows 50 high for a single character and 26 high for a
  // pair. Character 12 of a pair is column 2, row 1: (100, 26). The id that saturates at 32767 is
  // column 7, row 3276, which gives (350, 163800).
  const std::vector<NameCase> cases = {
      {"one character", {"5", "0"}, {"0", "0"}, 0, {kY}, {{345, kY, 250, 0}}, {5, 0}},
      {"two characters", {"12", "7"}, {"0", "0"}, 0, {kY - 8, kY + 8}, {{345, kY - 8, 100, 26}, {345, kY + 9, 350, 0}},
       {12, 7}},
      {"items named, icons of the characters", {"3", "4"}, {"21", "40"}, 1, {kY - 8, kY + 8},
       {{345, kY - 8, 150, 0}, {345, kY + 9, 200, 0}}, {21, 40}},
      {"an id text without an end saturates (no such character: no name)", {"99999999", "0"}, {"0", "0"}, 0, {},
       {{345, kY, 350, 163800}}, {0x7FFF, 0}},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    RankPart p(48, {0, 0, 0, c.item_names});
    item_names(p.g);
    Entry e;
    for (int k = 0; k < 2; ++k) e.characters[k] = c.characters[k], e.items[k] = c.items[k];
    respond(p.g, e, 1);
    const auto sprites = p.draw();
    std::vector<float> ys;
    for (const Sprite& s : sprites) {
      // Glyphs of one line share their y, so a run of equal values is noted once and ys ends up
      // with one value per line, in drawing order.
      if (s.layer == kLayer + 1 && (ys.empty() || ys.back() != s.y)) ys.push_back(s.y);
    }
    EXPECT_EQ(ys, c.line_ys);
    EXPECT_EQ(placed(sprites, [](const Sprite& s) { return s.image == 0x140004 || s.image == 0x140005; }), c.icons);
    for (u32 k = 0; k < 2; ++k) {
      EXPECT_EQ(c.item_names ? static_cast<int32_t>(p.slot_item(k)) : p.slot_character(k), c.scratch[k]) << k;
    }
  }
}

Placed ascii(char c, u32 i) {
  // The font's cells are 12 by 12, 21 to a row, and the three offsets put digits at 27, capitals
  // at 48 and small letters at 74. 'A' is column 6, row 2: (72, 24). The low line is handled
  // apart, and other characters have no cell, so they must not be passed in.
  const int n = c >= '0' && c <= '9' ? c - 21 : c >= 'A' && c <= 'Z' ? c - 17 : c - 23;
  const float x = kX - 145 + 11.0f * static_cast<float>(i);
  if (c == '_') return {x, kY - 7, 228, 0};
  return {x, kY - 10, 12.0f * static_cast<float>(n % 21), 12.0f * static_cast<float>(n / 21)};
}

TEST(WgtRankRow, ThePlayerNameInAsciiCellsWithinItsField) {
  struct Case {
    std::string name, text;
    std::vector<Placed> want;
  };
  // Just the UV origin of this value is used, so the position 4 has no effect on the test. The
  // repeated cell keeps its own x.
  Placed repeat = ascii('c', 4);  // a character without a cell repeats the one before
  const std::vector<Case> cases = {
      {"letters, digits and a low line", "Ab_c", {ascii('A', 0), ascii('b', 1), ascii('_', 2), ascii('c', 3)}},
      {"a space repeats the cell before it", "c d", {ascii('c', 0), {ascii('c', 1).x, kY - 10, repeat.u0, repeat.v0},
                                                    ascii('d', 2)}},
      {"twenty bytes without an end", "ABCDEFGHIJKLMNOPQRST", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RankPart p(48, {0, 0});
    Entry e;
    e.name = c.text;
    // The score follows the name directly, so reading past the 20 bytes would add four more
    // letters and the count of 20 below would fail.
    e.score = 0x41414141;  // "AAAA" after the name's field
    e.characters[0] = "9999";  // characters without a name
    respond(p.g, e, 1);
    const auto got = placed(p.draw(), [](const Sprite& s) { return s.image == 0x10000 && s.layer == kLayer; });
    if (c.want.empty()) {
      ASSERT_EQ(got.size(), 20u) << "the name stops at its field's end";
      EXPECT_EQ(got.back(), ascii('T', 19));
    } else {
      EXPECT_EQ(got, c.want);
    }
  }
}

TEST(WgtRankRow, PanelAndTagAndNothingWithoutTheEntry) {
  struct Case {
    std::string name;
    int32_t entry;
    u32 count, own_status, board;
    std::vector<Placed> want;  // panel and tag
  };
  const std::vector<Case> cases = {
      {"board 0", 0, 1, 1, 0, {{kX, kY, 0, 0}, {198, kY + 8, 394, 236}}},
      {"board 2", 0, 1, 1, 2, {{kX, kY, 0, 0}, {198, kY + 8, 394, 254}}},
      {"the own entry", -10000, 0, 1, 3, {{kX, kY, 0, 0}, {198, kY + 8, 394, 236}}},
      {"an entry past the page", 1, 1, 1, 0, {}},
      {"the own entry without status 1", -10000, 1, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RankPart p(48, {static_cast<u32>(c.entry), c.board});
    respond(p.g, Entry{}, c.count, c.own_status);
    const auto sprites = p.draw();
    EXPECT_EQ(placed(sprites, [](const Sprite& s) { return s.image == kAtlas && (s.v0 == 0 || s.u0 == 394); }), c.want);
    // A refused entry must leave the list wholly empty, not merely without the panel and the tag
    // that the predicate looks for.
    if (c.want.empty()) {
      EXPECT_TRUE(sprites.empty());
    }
  }
}

struct SummaryCase {
  std::string name;
  int32_t score;
  std::vector<Placed> want;
};

TEST(WgtRankEntry, TheScoreWithTwoDecimals) {
  // Places are 16 apart, and from the point in place 3 onward everything moves 5 to the left:
  // place 4 is at 300 + 88 + 64 - 5 = 447. The values 12 and 13 pick the point and the closing
  // sign, which lie outside the even digit spacing.
  auto cell = [](u32 j, u32 value) {
    const float x = kX + 88 + 16.0f * static_cast<float>(j) - (j >= 3 ? 5.0f : 0.0f);
    const float u = value == 12 ? 441 : value == 13 ? 423 : large_u(value);
    return Placed{x, kY, u, 156};
  };
  // The score counts hundredths, and the digits keep fixed places: 1045 leaves place 0 empty, and
  // 5 still shows a zero before the point. Anything above 99999 is shown as 999.99.
  const std::vector<SummaryCase> cases = {
      {"123.45", 12345, {cell(0, 1), cell(1, 2), cell(2, 3), cell(3, 12), cell(4, 4), cell(5, 5), cell(6, 13)}},
      {"10.45", 1045, {cell(1, 1), cell(2, 0), cell(3, 12), cell(4, 4), cell(5, 5), cell(6, 13)}},
      {"0.05", 5, {cell(2, 0), cell(3, 12), cell(4, 0), cell(5, 5), cell(6, 13)}},
      {"saturated: 999.99", 123456789,
       {cell(0, 9), cell(1, 9), cell(2, 9), cell(3, 12), cell(4, 9), cell(5, 9), cell(6, 13)}},
  };
  for (const SummaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    RankPart p(49, {0, 7});
    Entry e;
    e.score = c.score;
    respond(p.g, e, 1);
    EXPECT_EQ(placed(p.draw(), [](const Sprite& s) { return atlas_row(s, 156); }), c.want);
  }
}

struct BoardCase {
  std::string name;
  u32 board;
  int32_t id;
  u32 loadout_flags;
  std::vector<Placed> want;  // panel, tag, icon
  bool line;
};

TEST(WgtRankEntry, BoardsOfCharactersAndItems) {
  const Placed panel{kX, kY, 0, 256};
  // Character boards take the icon from the entry's id, 33 being column 3, row 3: (150, 150). Item
  // boards take it from the item's flags instead: icon 94 is (200, 450) and icon 91 is (50, 450),
  // the latter also for flags that match nothing special.
  const std::vector<BoardCase> cases = {
      {"character board", 8, 33, 0, {panel, {253, kY - 11, 394, 200}, {188, kY - 1, 150, 150}}, true},
      {"item board, flags 34820: icon 94", 9, 40, 34820, {panel, {253, kY - 11, 394, 218}, {188, kY - 1, 200, 450}}, true},
      {"item board, flags 33064: icon 91", 9, 41, 33064, {panel, {253, kY - 11, 394, 218}, {188, kY - 1, 50, 450}}, true},
      {"item board, other flags: icon 91", 9, 42, 7, {panel, {253, kY - 11, 394, 218}, {188, kY - 1, 50, 450}}, true},
      {"another board: panel only", 3, 33, 0, {panel}, false},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    RankPart p(49, {0, c.board});
    item_names(p.g);
    // The flags are stored under the same id as the entry's board_id, and before draw, since the
    // item board's icon depends on them.
    p.g.call(symbols::sym_ui2d_loadout_flags, {static_cast<u32>(c.id), c.loadout_flags});
    Entry e;
    e.board_id = c.id;
    respond(p.g, e, 1);
    const auto sprites = p.draw();
    EXPECT_EQ(placed(sprites, [](const Sprite& s) {
                return (s.image == kAtlas && (s.v0 == 256 || s.u0 == 394)) || s.image == 0x140004;
              }),
              c.want);
    bool line = false;
    // The name is looked for by its first glyph's place on the layer above the panel, so the check
    // does not depend on which glyphs the name holds.
    for (const Sprite& s : sprites) line = line || (s.layer == kLayer + 1 && s.x == kX - 70 && s.y == kY + 8);
    EXPECT_EQ(line, c.line) << "the name line beside the tag, below";
    // The widget leaves the id in slot 1, as a character or as an item according to the board, so
    // each board's check reads its own field.
    if (c.board == 8) {
      EXPECT_EQ(p.slot_character(1), c.id);
    }
    if (c.board == 9) {
      EXPECT_EQ(static_cast<int32_t>(p.slot_item(1)), c.id);
    }
  }
  // respond has filled entry 4 as well, so the count of 2 is the one thing that keeps it from
  // being drawn.
  RankPart none(49, {4, 8});
  respond(none.g, Entry{}, 2);
  EXPECT_TRUE(none.draw().empty()) << "entry 4 of 2";
}

}  // namespace
}  // namespace ui2d_test
