// The widgets' drawing read back from the queue: the image-quad helper over anchor codes,
// rotation, a matrix and mirrors; the digit and ASCII cells; the empty kind codes; kind
// 112's panels and number forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "talvok_guest_addresses.h"
#include "ui2d_guest.h"
#include "ui2d_test_offsets.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kRotation = 26;
constexpr u32 kWhite = 0xFFFFFFFFu;

using Corners = std::vector<float>;  // x, y of corners 0-3

// Unmirrored corners run top left, bottom left, top right, bottom right, with y growing downwards,
// so corner 2 less corner 0 is the width.
Corners corners_of(const std::vector<u32>& c, u32 first) {
  Corners out;
  for (u32 i = 0; i < 8; ++i) out.push_back(as_float(c[first + i]));
  return out;
}

std::vector<std::vector<u32>> drawn_sprites(Ui2dGuest& g) {
  std::vector<std::vector<u32>> out;
  for (u32 i = 0;; ++i) {
    std::vector<u32> c = g.command(kFront, i, kSpriteWords);
    if (c.empty()) return out;
    out.push_back(c);
  }
}

struct QuadCase {
  std::string name;
  u32 rotation;
  bool matrix;
  u32 anchor;
  float width, height;
  Corners want;  // empty: nothing queued
};

TEST(LytDrawImageQuad, CornersFollowTheAnchorRotationMatrixAndMirrors) {
  // A centred size is halved and cut towards zero: 21 x 11 spans -10 to 10 and -5 to 5, while an
  // anchored edge keeps the whole 21. Turning by 90 degrees maps (x, y) to (-y, x), so corner 0
  // goes from (-10, -5) to (5, -10).
  const std::vector<QuadCase> cases = {
      {"centred, offsets cut to whole pixels", 0, false, 0, 21, 11, {-10, -5, -10, 5, 10, -5, 10, 5}},
      {"right edge, top edge", 0, false, 0x8 | 0x10, 21, 11, {-21, 0, -21, 11, 0, 0, 0, 11}},
      {"left edge, bottom edge", 0, false, 0x4 | 0x20, 21, 11, {0, -11, 0, 0, 21, -11, 21, 0}},
      {"mirrored left-right", 0, false, 1, 21, 11, {10, -5, 10, 5, -10, -5, -10, 5}},
      {"mirrored top-bottom", 0, false, 2, 21, 11, {-10, 5, -10, -5, 10, 5, 10, -5}},
      {"mirrored both ways", 0, false, 3, 21, 11, {10, 5, 10, -5, -10, 5, -10, -5}},
      {"turned 90 degrees", 90, false, 0, 21, 11, {5, -10, -5, -10, 5, 10, -5, 10}},
      {"through a matrix (x doubled, moved by 3, 4)", 0, true, 0, 21, 11, {-18, -1, -18, 9, 24, -1, 24, 9}},
      {"a width of 0", 0, false, 0, 0, 11, {}},
      {"a negative height without the image", 0, false, 0, 21, -4, {}},
  };
  const u32 matrix = kData, uv = kData + 0x40, args = kData + 0x80;
  for (const QuadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ui2dGuest g;
    // The move is in the last row. The cut comes after the matrix: -10.5 x 2 + 3 = -18, where
    // cutting first would give -17, and -5.5 + 4 = -1.5 becomes -1.
    g.store(matrix, {bits(2), 0, 0, 0, 0, bits(1), 0, 0, 0, 0, bits(1), 0, bits(3), bits(4), 0, bits(1)});
    g.store(uv, {bits(4), bits(8), bits(24), bits(18)});
    // The helper takes one pointer to 17 words. Words 5 to 8 are the corner colours, 9 points to
    // the UV rectangle, 10 to 15 hold size, offset and scale, and 16 the anchor code; a matrix
    // pointer of 0 means none.
    g.store(args, {c.matrix ? matrix : 0, c.rotation, 0x140000, 0x2000, 3, kWhite, kWhite, kWhite, 0xFF000000u, uv,
                   bits(c.width), bits(c.height), bits(100), bits(50), bits(1.5f), bits(2), c.anchor});
    g.call(symbols::sym_ui2d_image_quad, {args});
    const auto commands = drawn_sprites(g);
    if (c.want.empty()) {
      EXPECT_TRUE(commands.empty());
      continue;
    }
    ASSERT_EQ(commands.size(), 1u);
    const auto& q = commands[0];
    EXPECT_EQ(corners_of(q, kPositions), c.want);
    // Mirroring moves the positions alone; had the UVs been swapped too, the two flips would
    // cancel out.
    EXPECT_EQ(corners_of(q, kUvs), Corners({4, 8, 4, 18, 24, 8, 24, 18})) << "the UV corners stay";
    EXPECT_EQ(as_float(q[kOffset]), 100.0f);
    EXPECT_EQ(as_float(q[kOffset + 1]), 50.0f);
    EXPECT_EQ(as_float(q[kScale]), 1.5f);
    EXPECT_EQ(as_float(q[kScale + 1]), 2.0f);
    EXPECT_EQ(q[kColours + 3], 0xFF000000u);
    // A turn left in the command as well would be applied on top of the one already in the
    // corners.
    EXPECT_EQ(q[kRotation] & 0xFFFF, 0u) << "the turn is in the corners";
    EXPECT_EQ(q[kMode], 0x2000u);
    EXPECT_EQ(q[kImage], 0x140000u);
  }
}

TEST(LytDrawImageQuad, BlackCornersQueueNothingAndNoRectangleGivesTheUnitSquare) {
  Ui2dGuest g;
  const u32 args = kData;
  g.store(args, {0, 0, 5, 0, 0, 0, 0, 0, 0, 0, bits(8), bits(8), bits(1), bits(1), bits(1), bits(1), 0});
  g.call(symbols::sym_ui2d_image_quad, {args});
  EXPECT_TRUE(drawn_sprites(g).empty());
  // Word 5 is the first corner's colour. The value 1 has an alpha byte of 0 and still queues the
  // quad, so what counts is a colour word other than 0, not visibility.
  g.store(args + 20, {1});
  g.call(symbols::sym_ui2d_image_quad, {args});
  const auto commands = drawn_sprites(g);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(corners_of(commands[0], kUvs), Corners({0, 0, 0, 1, 1, 0, 1, 1}));
}

struct CellCase {
  int32_t value, style;
  std::vector<float> want;  // u0, v0, u1, v1, width, height
};

std::vector<float> cell(Ui2dGuest& g, u32 function, std::initializer_list<u32> args) {
  // The output is filled with a marker first, so a float the function leaves unwritten cannot pass
  // for a result.
  g.store(kData, {0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE});
  std::vector<u32> a(args);
  a.push_back(kData);
  // The output address was appended last, so args must hold one or two values; a third would land
  // in the two-argument call and lose the address.
  if (a.size() == 3) {
    g.call(function, {a[0], a[1], a[2]});
  } else {
    g.call(function, {a[0], a[1]});
  }
  std::vector<float> out;
  for (u32 i = 0; i < 6; ++i) out.push_back(as_float(g.load(kData + 4 * i)));
  return out;
}

TEST(WgtCells, DigitCellsByStyle) {
  // Style 0 starts at u 202 with 22 a digit: 7 gives 202 + 154 = 356. Values outside 0 to 9 fall
  // back to digit 0. Style 1 has further cells of their own widths for 10 to 13, and 14 falls
  // back. The style 2 cells fit columns of three: 5 is column 1, row 2, so (450 + 12, 66 + 32),
  // and 9 sits one row below that in column 2.
  const std::vector<CellCase> cases = {
      {7, 0, {356, 130, 378, 156, 22, 26}},  {0, 0, {202, 130, 224, 156, 22, 26}},
      {10, 0, {202, 130, 224, 156, 22, 26}}, {-1, 0, {202, 130, 224, 156, 22, 26}},
      {3, 1, {268, 156, 290, 182, 22, 26}},  {10, 1, {451, 156, 463, 182, 12, 26}},
      {11, 1, {471, 156, 485, 182, 14, 26}}, {12, 1, {441, 156, 448, 182, 7, 26}},
      {13, 1, {423, 156, 441, 182, 18, 26}}, {14, 1, {202, 156, 224, 182, 22, 26}},
      {0, 2, {450, 66, 462, 82, 12, 16}},    {1, 2, {450, 82, 462, 98, 12, 16}},
      {5, 2, {462, 98, 474, 114, 12, 16}},   {9, 2, {474, 114, 486, 130, 12, 16}},
      {-3, 2, {450, 66, 462, 82, 12, 16}},
  };
  Ui2dGuest g;
  for (const CellCase& c : cases) {
    EXPECT_EQ(cell(g, symbols::sym_ui2d_digit_cell, {static_cast<u32>(c.value), static_cast<u32>(c.style)}), c.want)
        << "value " << c.value << " style " << c.style;
  }
}

TEST(WgtCells, AsciiCellsAndCharactersWithout) {
  struct Case {
    char c;
    std::vector<float> want;
  };
  // Cells are 12 x 12, 21 to a row. A is cell 48 (row 2, column 6), Z is 48 + 25 = 73, row 3,
  // column 10, so (120, 36), and the small a follows directly as cell 74. The underscore shares
  // the hyphen's cell.
  const std::vector<Case> cases = {
      {'0', {72, 12, 84, 24, 12, 12}},  {'9', {180, 12, 192, 24, 12, 12}}, {'A', {72, 24, 84, 36, 12, 12}},
      {'Z', {120, 36, 132, 48, 12, 12}}, {'a', {132, 36, 144, 48, 12, 12}}, {'z', {180, 48, 192, 60, 12, 12}},
      {'-', {228, 0, 240, 12, 12, 12}},  {'_', {228, 0, 240, 12, 12, 12}},
  };
  Ui2dGuest g;
  for (const Case& c : cases) {
    EXPECT_EQ(cell(g, symbols::sym_ui2d_ascii_cell, {static_cast<u32>(c.c)}), c.want) << c.c;
  }
  // In ASCII @ comes just before A and { just after z, so they test the ends of the ranges. A
  // result of 0 is the sole sign that there is no cell, since the output keeps what it held.
  for (const char c : {' ', '!', '{', '@'}) {
    g.store(kData, {0xEEEEEEEE});
    EXPECT_EQ(g.call(symbols::sym_ui2d_ascii_cell, {static_cast<u32>(c), kData}), 0u) << c;
    EXPECT_EQ(g.load(kData), 0xEEEEEEEEu) << "the previous cell stays for " << c;
  }
}

TEST(LytKinds, EmptyWidgetCodesAreKnownAndDrawNothing) {
  Ui2dGuest g;
  const std::vector<int32_t> empty = {103, 104, 105, 107, 109, 110, 113, 114, 116, 117, 118, 120, 125, 131, 135, 136,
                                      141, 143, 150, 154, 160, 163, 170, 178, 180, 181, 190, 195, 196, 198, 200, 205,
                                      206, 210, 212, 220, 225, 226, 230, 260, 261, 272, 274, 280, 281, 285, 290, 291};
  for (const int32_t code : empty) {
    // A known code with nothing to do still has a row, with null step and draw pointers at +8 and
    // +12; an unknown one has no row at all. The row is asserted first, as the loads below would
    // otherwise read from near address 0.
    const u32 row = g.call(symbols::sym_LytKindFind, {static_cast<u32>(code)});
    ASSERT_NE(row, 0u) << code;
    EXPECT_EQ(g.load(row + 8), 0u) << code << ": no step";
    EXPECT_EQ(g.load(row + 12), 0u) << code << ": no draw";
  }
  for (const int32_t code : {108, 115, 119, 132, 199, 292}) {
    EXPECT_EQ(g.call(symbols::sym_LytKindFind, {static_cast<u32>(code)}), 0u) << code << " is no kind";
  }
}

// x, y, u0 and draw mode of a queued quad.
struct Drawn {
  float x, y, u0;
  u32 mode;
  bool operator==(const Drawn&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Drawn;
// failures then print coordinates instead of raw bytes.
void PrintTo(const Drawn& d, std::ostream* os) { *os << "(" << d.x << ", " << d.y << ", u " << d.u0 << ", " << d.mode << ")"; }

struct PanelCase {
  std::string name;
  u32 player, small, large, character, four_players;
  std::vector<Drawn> want;
};

TEST(WgtPlayerNumbers, PanelsAndNumberForms) {
  constexpr u32 kSlots = symbols::sym_ObjectSlotTable;
  constexpr u32 kObjects = kData + 0x100, kObjectBytes = 11712, kColour0 = 576;
  const Drawn bar_l{158, 102, 0, 0x2000}, icon_l{173, 95, 140, 0}, label_l{191, 110, 0, 0};
  const Drawn bar_r{242, 102, 0, 0x2000}, icon_r{258, 95, 140, 0}, label_r{271, 110, 0, 0};
  // For the numbers, u0 tells which digit was drawn. The large number has cells 12 wide and is
  // drawn from the units leftwards: 123 gives u 36, 24, 12 at x 158, 146, 134. The small one has
  // cells 14 wide, so 7 is u 98. For character 55 the cap is 100 instead of 99, and 150 becomes
  // the digits 1, 0, 0 ending at x 233.
  const std::vector<PanelCase> cases = {
      {"left: 7 and 123", 0, 7, 123, 20, 0,
       {bar_l, icon_l, label_l, {158, 100, 36, 0}, {146, 100, 24, 0}, {134, 100, 12, 0}, {148, 90, 98, 0x2000}}},
      {"right: 150 capped at 99, 123456 shown as 99999", 1, 150, 123456, 20, 0,
       {bar_r, icon_r, label_r, {238, 100, 108, 0}, {226, 100, 108, 0}, {214, 100, 108, 0}, {202, 100, 108, 0},
        {190, 100, 108, 0}, {217, 90, 126, 0x2000}, {233, 90, 126, 0x2000}}},
      {"character 55 counts to 100", 1, 150, 5, 55, 0,
       {bar_r, icon_r, label_r, {238, 100, 60, 0}, {201, 90, 14, 0x2000}, {217, 90, 0, 0x2000}, {233, 90, 0, 0x2000}}},
      {"zeros: one digit each", 0, 0, 0, 20, 0, {bar_l, icon_l, label_l, {158, 100, 0, 0}, {148, 90, 0, 0x2000}}},
      {"a four-player battle", 0, 7, 123, 20, 1, {}},
      {"a player without a fighter", 3, 7, 123, 20, 0, {}},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ui2dGuest g;
    const u32 layout = g.create(1);
    const u32 part = g.part(layout, 0);
    g.op(part, kSetup, {static_cast<u32>(-1), 0, 4, 0});
    g.op(part, kSetPos, {0, bits(200)});
    g.op(part, kSetPos, {1, bits(100)});
    g.op(part, kSetKindData, {112, 0});
    g.op(part, kSetUserInt, {0, c.player});
    g.op(part, kSetUserInt, {1, c.small});
    g.op(part, kSetUserInt, {2, c.large});
    // Clearing all twelve slots leaves just the two fighters stored below to be found, so player 3
    // has none and draws nothing.
    for (u32 slot = 0; slot < 12; ++slot) g.store(kSlots + 8 * slot, {0, 0});
    for (u32 i = 0; i < 2; ++i) {
      const u32 object = kObjects + i * kObjectBytes;
      // The case's character goes to fighter 1; fighter 0 is 20 throughout, so a case about a
      // character must use player 1.
      g.store(object + 4, {i, 0, 0, i == 1 ? c.character : 20});
      g.store(object + 11368, {0});
      g.store(kSlots + 8 * i, {1, object});
    }
    g.store(g.call(symbols::sym_ui2d_battle, {}), {c.four_players != 0 ? 0x80000000u : 0});
    g.update(layout);
    // The quads take the part's alpha but not its colour, so the panel fades with the part and
    // stays white.
    const u32 white = (g.load(part + kColour0) & 0xFF000000u) | 0x00FFFFFFu;
    std::vector<Drawn> got;
    for (const auto& q : drawn_sprites(g)) {
      got.push_back({as_float(q[kOffset]), as_float(q[kOffset + 1]), as_float(q[kUvs]), q[kMode]});
      EXPECT_EQ(q[kColours], white);
      EXPECT_EQ(q[kImage], 0x1e0001u);
    }
    EXPECT_EQ(got, c.want);
    if (got.size() > 3) {
      const float bar_corner0 = as_float(drawn_sprites(g)[0][kPositions]);
      EXPECT_EQ(bar_corner0, c.player & 1 ? 56.0f : -56.0f) << "the right-hand bar is mirrored";
    }
  }
}

struct GoalFrame {
  u32 frame;  // updates since the count changed
  float pop_scale;
  u32 pop_alpha;
};

TEST(WgtGoalCounter, TheCountPopsOnAChangeGrowingAndFadingFrameByFrame) {
  // The pop starts at scale 1.2 and alpha 255, then gains 0.06 and loses 20 a frame: frame 12 has
  // 1.2 + 0.72 = 1.92 and 255 - 240 = 15. The scale stops at 2.0, and the alpha at 0 from frame
  // 13, where plain subtraction would give -5.
  const std::vector<GoalFrame> frames = {{0, 1.2f, 255}, {1, 1.26f, 235}, {12, 1.92f, 15},
                                         {13, 1.98f, 0},  {14, 2.0f, 0},   {30, 2.0f, 0}};
  Ui2dGuest g;
  const u32 layout = g.create(1);
  const u32 part = g.part(layout, 0);
  g.op(part, kSetup, {static_cast<u32>(-1), 0, 2, 0});
  g.op(part, kSetPos, {0, bits(200)});
  g.op(part, kSetPos, {1, bits(100)});
  g.op(part, kSetKindData, {47, 0});
  g.op(part, kSetUserInt, {0, 3});
  g.store(g.call(symbols::sym_ui2d_battle, {}), {0});
  g.call(symbols::sym_GoalSetFirstCount, {5});
  size_t next = 0;
  for (u32 frame = 0; next < frames.size(); ++frame) {
    // The queue must be emptied before each update, or the quads of earlier frames would add to
    // the four expected.
    g.call(symbols::sym_Draw2dReset, {});
    g.update(layout);
    if (frame != frames[next].frame) continue;
    SCOPED_TRACE(frame);
    const auto q = drawn_sprites(g);
    ASSERT_EQ(q.size(), 4u);
    // Digits are 16 apart from u 256: the count 5 is 256 + 80 = 336, and the 3 set as user value 0
    // is 304. The first two quads are both the count, a steady one and the growing copy on the
    // same spot.
    const std::vector<Drawn> want = {{180, 100, 336, 0x2000}, {180, 100, 336, 0x2000}, {200, 100, 432, 0x2000},
                                     {220, 100, 304, 0x2000}};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ((Drawn{as_float(q[i][kOffset]), as_float(q[i][kOffset + 1]), as_float(q[i][kUvs]), q[i][kMode]}),
                want[i]);
      EXPECT_EQ(q[i][kImage], 0x1e0001u);
    }
    EXPECT_EQ(q[0][kColours], 0xff6080ffu);
    EXPECT_EQ(as_float(q[0][kScale]), 1.2f);
    EXPECT_FLOAT_EQ(as_float(q[1][kScale]), frames[next].pop_scale);
    EXPECT_EQ(q[1][kColours], frames[next].pop_alpha << 24 | 0x6080ffu);
    ++next;
  }
  // A new count pops again; one outside 0-9 shows digit 0; four players draw 25 px lower.
  g.call(symbols::sym_GoalSetFirstCount, {12});
  g.store(g.call(symbols::sym_ui2d_battle, {}), {0x80000000u});
  g.call(symbols::sym_Draw2dReset, {});
  g.update(layout);
  const auto q = drawn_sprites(g);
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(as_float(q[0][kUvs]), 256.0f);
  EXPECT_EQ(as_float(q[0][kOffset + 1]), 125.0f);
  EXPECT_EQ(q[1][kColours], 0xff6080ffu);
  EXPECT_EQ(as_float(q[1][kScale]), 1.2f);
}

struct IndexCase {
  u32 function;
  int32_t slot, level, entrants, want;
};

TEST(WgtBracket, JoinRunAndNodeIndexesAndTheSlotsThatDoNotExist) {
  const u32 join = symbols::sym_BrkJoinIndex, run = symbols::sym_BrkSegmentIndex, node = symbols::sym_BrkNodeIndex;
  // With n entrants, level l has n >> l runs, half as many joins and three nodes to each join; one
  // level above the last join there is a single node. For 8 at level 1 that is 2 joins and nodes 0
  // to 5, so node 6 gives -1. An index is not unique across the three functions: the last join,
  // the last run and the top node of 64 share 220.
  const std::vector<IndexCase> cases = {
      {join, 0, 0, 2, 3},    {join, 1, 0, 2, -1},    {join, 3, 1, 16, 94},  {join, 0, 1, 4, 10},
      {join, 1, 1, 4, -1},   {join, 0, 5, 64, 220},  {join, 1, 5, 64, -1},  {join, 0, 6, 64, -1},
      {run, 0, 0, 2, 1},     {run, 1, 0, 2, 4},      {run, 2, 0, 2, -1},    {run, 0, 1, 2, -1},
      {run, 0, 1, 4, 4},     {run, 1, 1, 4, 11},     {run, 2, 1, 4, -1},    {run, 0, 2, 4, -1},
      {run, 5, 0, 16, 32},   {run, 3, 2, 32, 80},    {run, 0, 5, 64, 109},  {run, 1, 5, 64, 220},
      {node, 0, 0, 2, 0},    {node, 2, 0, 2, 6},     {node, 3, 0, 2, -1},   {node, 0, 1, 2, 3},
      {node, 1, 1, 2, -1},   {node, 0, 2, 2, -1},    {node, 4, 0, 8, 17},   {node, 5, 1, 8, 45},
      {node, 6, 1, 8, -1},   {node, 0, 6, 64, 220},  {node, 1, 6, 64, -1},  {node, -1, 0, 8, -1},
  };
  Ui2dGuest g;
  for (const IndexCase& c : cases) {
    EXPECT_EQ(static_cast<int32_t>(g.call(c.function, {static_cast<u32>(c.slot), static_cast<u32>(c.level),
                                                       static_cast<u32>(c.entrants)})),
              c.want)
        << (c.function == join ? "join" : c.function == run ? "run" : "node") << " slot " << c.slot << " level "
        << c.level << " of " << c.entrants;
  }
}

struct LitCase {
  std::string name;
  int32_t piece, slot, level;
  u32 want;
};

// A run at level l covers 2^l entrants and a join 2^(l + 1); a node's slot is three times its
// join's slot plus 0, 1 or 2 for left, middle and right. Entrant 5 with two wins lights pieces of
// level 1 (2 > 1) but not of level 2. The level-6 node and the top mark stay dark even with
// entrant 63's seven wins.
TEST(WgtBracket, PiecesLightWhenAnEntrantTheyCoverWonMoreRoundsThanTheirLevel) {
  constexpr int32_t kJoin = 6, kNode = 7, kTop = 8;
  // Entrant 0 won one round, entrant 5 two, entrant 63 seven.
  const std::vector<LitCase> cases = {
      {"run of entrant 5", 0, 5, 0, 1},          {"run of entrant 0", 0, 0, 0, 1},
      {"run of entrant 1", 0, 1, 0, 0},          {"level-1 run of 4-5", 1, 2, 1, 1},
      {"level-1 run of 0-1 (one win)", 1, 0, 1, 0}, {"level-2 run of 4-7", 2, 1, 2, 0},
      {"join of 4-5", kJoin, 2, 0, 1},           {"level-1 join of 4-7", kJoin, 1, 1, 1},
      {"level-2 join of 0-7", kJoin, 0, 2, 0},   {"join of 0-1", kJoin, 0, 0, 1},
      {"join of 2-3", kJoin, 1, 0, 0},           {"left node of 4", kNode, 6, 0, 0},
      {"middle node of 4-5", kNode, 7, 0, 1},    {"right node of 5", kNode, 8, 0, 1},
      {"level-1 left node of 4-5", kNode, 3, 1, 1}, {"level-1 middle node of 4-7", kNode, 4, 1, 1},
      {"level-1 right node of 6-7", kNode, 5, 1, 0}, {"level-5 join of 0-63", kJoin, 0, 5, 1},
      {"level-6 node", kNode, 0, 6, 0},          {"top mark", kTop, 0, 6, 0},
  };
  Ui2dGuest g;
  g.call(symbols::sym_ui2d_progress, {0, 1});
  g.call(symbols::sym_ui2d_progress, {5, 2});
  g.call(symbols::sym_ui2d_progress, {63, 7});
  for (const LitCase& c : cases) {
    EXPECT_EQ(g.call(symbols::sym_BrkPieceLit, {static_cast<u32>(c.piece), static_cast<u32>(c.slot),
                                                static_cast<u32>(c.level)}),
              c.want)
        << c.name;
  }
}

// A bracket part of `entrants` at (x, 200) on image 0x140000 (64 texels wide, unit 16).
struct Bracket {
  Ui2dGuest g;
  u32 layout, part;
  Bracket(int32_t entrants, float x, float scale) {
    // The page is registered first so that its slot can be found; the record the slot points to is
    // then given a size of 64 x 64.
    g.call(symbols::sym_ui2d_register, {0x14, 1});
    const u32 slot = g.call(symbols::sym_TexFindSlot, {0x14, 0});
    g.store(g.load(slot + 8) + 4, {bits(64), bits(64)});
    layout = g.create(1);
    part = g.part(layout, 0);
    g.op(part, kSetup, {0x140000, 0, 2, 0});
    g.op(part, kSetPos, {0, bits(x)});
    g.op(part, kSetPos, {1, bits(200)});
    g.op(part, kSetScale, {0, bits(scale)});
    g.op(part, kSetScale, {1, bits(scale)});
    // These are four UV corners as fractions of the texture: a width of 0.25 on 64 texels makes
    // the unit of 16 by which the pieces are spaced.
    g.store(part + 52, {0, 0, 0, bits(1), bits(0.25f), 0, bits(0.25f), bits(1)});
    g.op(part, kSetKindData, {46, 0});
    g.op(part, kSetUserInt, {0, static_cast<u32>(entrants)});
  }
  std::vector<std::vector<u32>> draw() {
    // Without the reset a second draw would return the pieces of both.
    g.call(symbols::sym_Draw2dReset, {});
    g.update(layout);
    return drawn_sprites(g);
  }
};

struct Piece {
  // A negative width means a mirrored piece, since corner 2 then lies left of corner 0.
  float x, y, u0, v0, width;  // offset, UV origin, drawn width (corner 2 less corner 0)
  u32 rotation;
  bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", uv " << p.u0 << " " << p.v0 << ", w " << p.width << ", r " << p.rotation << ")";
}

TEST(WgtBracket, TwoEntrantsDrawTheirRunsNodesJoinAndTopMarkLitByProgress) {
  Bracket b(2, 100, 100);
  b.g.call(symbols::sym_ui2d_progress, {1, 1});
  std::vector<Piece> got;
  for (const auto& q : b.draw()) {
    got.push_back({as_float(q[kOffset]), as_float(q[kOffset + 1]), as_float(q[kUvs]), as_float(q[kUvs + 1]),
                   as_float(q[kPositions + 4]) - as_float(q[kPositions]), q[kRotation] & 0xFFFF});
    EXPECT_EQ(q[kImage], 0x140000u);
  }
  // Entrant 1 has won one round, so its run, the middle and right nodes and the join are lit. A
  // lit node takes u 0 and an unlit one 16; a lit run takes v 0 instead of 16. The level-0 nodes
  // stand three units apart: 100, 148, 196.
  const std::vector<Piece> want = {
      {100, 200, 16, 32, 16, 0},  {148, 200, 0, 32, 16, 0},  {196, 200, 0, 32, 16, 0},  // level-0 nodes
      {148, 120, 16, 32, 16, 0},                                                      // the level-1 node
      {116, 200, 0, 16, 16, 0},   {164, 200, 0, 0, -16, 0},  // runs, the odd one lit and mirrored
      {148, 184, 0, 0, -32, 16384},                          // the join: lit, mirrored, a quarter turn
      {64, 200, 40, 40, 88, 0},                              // the top mark
  };
  EXPECT_EQ(got, want);
}

struct CountCase {
  int32_t entrants;
  int32_t rule_entrants;  // the current rule's participant count (its slots leave out pieces of 53)
  size_t want;
};

// A full bracket of n has 3(n - 1) + 1 nodes, 2(n - 1) runs, n - 1 joins and the top mark, 6n - 4
// pieces in all: 44 for 8. The counts 6 and 12 use the grids of 8 and 16 and lose four pieces per
// absent entrant: 92 - 16 = 76. For 53 the 32 odd slots are left out, 380 - 128 = 252, and each
// one the rule uses adds four back: 252 + 21 x 4 = 336.
TEST(WgtBracket, PiecesDrawnForEveryEntrantCount) {
  // 53 entrants on the grid of 64: a level-0 node every third slot, and the nodes and runs of
  // the odd slots the rule uses (21 of 32 for 53 participants, 16 for 32, none for a count
  // without a bracket).
  const std::vector<CountCase> cases = {
      {2, 0, 8},     {4, 0, 20},    {6, 0, 36},    {8, 0, 44},    {12, 0, 76}, {16, 0, 92},
      {32, 0, 188},  {64, 0, 380},  {53, 0, 252},  {53, 53, 336}, {53, 32, 316}, {53, 64, 252},
      {5, 0, 0},     {0, 0, 0},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entrants << " drawn, the rule's " << c.rule_entrants);
    // The small scale keeps even 64 entrants on the screen; pieces beyond its edge are not drawn
    // and would spoil the count.
    Bracket b(c.entrants, 20, 4);
    b.g.call(symbols::sym_ui2d_rule_entrants, {static_cast<u32>(c.rule_entrants)});
    EXPECT_EQ(b.draw().size(), c.want);
  }
}

TEST(WgtBracket, PiecesOffScreenAndAMissingImageDrawNothing) {
  Bracket right(2, 400, 100);
  // The level-0 nodes stand at x 400, 448 and 496, and the PSP screen is 480 wide, so one of the
  // eight pieces goes.
  EXPECT_EQ(right.draw().size(), 7u) << "the node at x 496 is cut";
  Bracket missing(2, 100, 100);
  // The constructor registered a page for 0x14 alone, so this image has none to draw from.
  missing.g.op(missing.part, kSetup, {0x150000, 0, 2, 0});
  EXPECT_TRUE(missing.draw().empty());
}

struct IconCase {
  u32 icon, type;
  u32 image;
  float x, y, u0, v0, u1, v1;  // x, y: the offset; empty when nothing is drawn
};

TEST(WgtDrawIcon, TypesChooseTheAtlasAndThePlaceBesideThePart) {
  // Icons lie ten to a row in cells 50 wide, 26 high for types 0 and 1 and 50 high for 2 and 3:
  // icon 23 is column 3, row 2, so (150, 52) or (150, 100).
  const std::vector<IconCase> cases = {
      {23, 0, 0x140005, 245, 92, 150, 52, 200, 78},  {7, 1, 0x140005, 245, 109, 350, 0, 400, 26},
      {23, 2, 0x140004, 245, 100, 150, 100, 200, 150}, {91, 3, 0x140004, 88, 99, 50, 450, 100, 500},
  };
  for (const IconCase& c : cases) {
    SCOPED_TRACE(c.type);
    Ui2dGuest g;
    const u32 layout = g.create(1);
    const u32 part = g.part(layout, 0);
    g.op(part, kSetup, {static_cast<u32>(-1), 0, 3, 0});
    // The icon is drawn by a direct call with no layout update before it, so the position is
    // written in place: words 12 and 13 of the block at 704, where the image-quad test's matrix
    // also holds its move.
    g.store(part + 704 + 48, {bits(200), bits(100)});
    g.call(symbols::sym_WgtDrawIcon, {part, c.icon, c.type});
    const auto q = drawn_sprites(g);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0][kImage], c.image);
    EXPECT_EQ(as_float(q[0][kOffset]), c.x);
    EXPECT_EQ(as_float(q[0][kOffset + 1]), c.y);
    EXPECT_EQ(corners_of(q[0], kUvs), Corners({c.u0, c.v0, c.u0, c.v1, c.u1, c.v0, c.u1, c.v1}));
    EXPECT_EQ(as_float(q[0][kScale]), 0.72f);
    EXPECT_EQ(q[0][kMode], 0x2000u);
    EXPECT_EQ(q[0][kColours], kWhite);
  }
  Ui2dGuest g;
  const u32 part = g.part(g.create(1), 0);
  g.call(symbols::sym_WgtDrawIcon, {part, 1, 4});
  EXPECT_TRUE(drawn_sprites(g).empty()) << "type 4 is no icon";
}

}  // namespace
}  // namespace ui2d_test
