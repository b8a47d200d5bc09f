// Code text read back from the draw queue: the kerning step, lines drawn by the code-text
// helper, and kind 45's choice of player and its line (fonts, steps, right alignment).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "talvok_guest_addresses.h"
#include "ui2d_guest.h"
#include "ui2d_test_offsets.h"
#include "ui2d_sprites.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

// Both lie in the scratch block at kData: a list of twelve 16-bit codes takes 24 bytes, another
// test keeps a word at kData + 0x80, and the fighter objects start at 0x100, so the three do not
// overlap.
constexpr u32 kCodeList = kData, kCodeObjects = kData + 0x100;
constexpr u32 kSlotName = 16;
constexpr u32 kSceneWord = 20;
// kEnd closes a list before its twelfth code. kSpace draws no sprite but moves the pen: half a
// cell in the small-font lines, a whole step in the fixed-step names.
constexpr u32 kEnd = 0xFFFE, kSpace = 0xFF20;
constexpr u32 kSlideHolds = 40;  // the HUD state's side lock words

// Twelve codes, the rest of the list ended.
void store_list(Ui2dGuest& g, u32 address, std::vector<u32> codes) {
  // Shorter lists are padded with kEnd, so a rewrite leaves no code of the previous list behind. A
  // list of twelve codes is stored without an end mark, and anything past the twelfth is cut off.
  codes.resize(12, kEnd);
  // Two codes share a guest word, the earlier one in the low half: codes 2 and 3 go to address +
  // 4.
  for (u32 i = 0; i < 12; i += 2) g.store(address + 2 * i, {codes[i] | codes[i + 1] << 16});
}

// The kerning metrics of a code: left bearing, right extent, flags.
void kern(Ui2dGuest& g, u32 code, u32 left, u32 right, u32 flags) {
  // The guest gives the table's address. Entries are 4 bytes each and start at code 0x105, so
  // 0x324 is entry 543. The left bearing sits in bits 0-7, the right extent in bits 8-15 and the
  // flags above them; flag 4 opens to the right, flag 2 to the left.
  const u32 table = g.call(symbols::sym_ui2d_kern_table, {});
  g.store(table + 4 * (code - 0x105), {left | right << 8 | flags << 16});
}

// The overlap is the current left bearing + 7 - the previous right extent, in texels of a 12-texel
// cell. Bearing 2 after extent 5 gives 4, so the pen goes from 100 to 100 + 12 - 4 = 108.
struct KernCase {
  std::string name;
  u32 previous, current;
  float cell, scale;
  float want;  // the pen after the step from 100
};

// An overlap below zero does not widen the step: 0 + 7 - 9 is -2 and the pen still lands on 112.
// With a cell of 24 at scale 0.5 the step is 12 and the overlap of 4 doubles, then halves, which
// again gives 108.
TEST(TextKernAdvance, StepsShortenOnlyWhereBothGlyphsHaveMetricsAndOneOpens) {
  // 0x105: right extent 5, opens right; 0x106: left bearing 2; 0x107: left 2, opens left;
  // 0x108: right 5, opens left only; 0x109: left 0; 0x10A: right 9, opens right.
  const std::vector<KernCase> cases = {
      {"previous opens right: overlap 2 + 7 - 5", 0x105, 0x106, 12, 1, 108},
      {"current opens left", 0x108, 0x107, 12, 1, 108},
      {"neither opens towards the other", 0x108, 0x106, 12, 1, 112},
      {"no overlap", 0x10A, 0x109, 12, 1, 112},
      {"overlap scaled to the cell and the scale", 0x105, 0x106, 24, 0.5f, 108},
      {"previous below the metrics", 0x104, 0x107, 12, 1, 112},
      {"current past them", 0x105, 0x325, 12, 1, 112},
      {"the last code with metrics", 0x105, 0x324, 12, 1, 106},
  };
  // One guest serves all the cases: the metrics are written once and stay, while the two-code list
  // is rewritten for each case.
  Ui2dGuest g;
  kern(g, 0x105, 0, 5, 4);
  kern(g, 0x106, 2, 0, 0);
  kern(g, 0x107, 2, 0, 2);
  kern(g, 0x108, 0, 5, 2);
  kern(g, 0x109, 0, 0, 0);
  kern(g, 0x10A, 0, 9, 4);
  kern(g, 0x324, 4, 0, 0);
  for (const KernCase& c : cases) {
    store_list(g, kCodeList, {c.previous, c.current});
    // Floats cross the guest call as bit patterns, both ways. The last argument is the index of
    // the current code, so 1 makes the step look back at code 0.
    EXPECT_FLOAT_EQ(as_float(g.call(symbols::sym_ui2d_kern, {bits(100), bits(c.cell), bits(c.scale), kCodeList, 1})),
                    c.want)
        << c.name;
  }
  // The list still holds the last case's pair, which does overlap, so the full step of 12 comes
  // from index 0 alone.
  EXPECT_EQ(as_float(g.call(symbols::sym_ui2d_kern, {bits(100), bits(12), bits(1), kCodeList, 0})), 112.0f)
      << "the first glyph has no glyph before it";
}

// Player p's set-up name (list kind 3) holds `codes`.
void slot_name(Ui2dGuest& g, u32 player, const std::vector<u32>& codes) {
  // The name lies inside the player's set-up record in the battle state, whose address the guest
  // gives. The records follow one another at kSlotBytes.
  const u32 battle = g.call(symbols::sym_ui2d_battle, {});
  store_list(g, battle + kSlotRecords + kSlotBytes * player + kSlotName, codes);
}

// A part at (200, 100) on layer 3 over image 0x140000 (64 x 64) with a cell of `cell` texels.
struct LabelPart {
  // Each LabelPart owns a whole guest, so kerning, names, battle words and HUD holds written by
  // one case cannot reach the next.
  Ui2dGuest g;
  u32 layout, part, battle;
  explicit LabelPart(u32 kind, float cell = 12, u32 flags = 0) {
    // The image group has to be registered before its slot is looked up, because the next line
    // follows the pointer at slot + 8 to write the first image's width and height as floats.
    g.call(symbols::sym_ui2d_register, {0x14, 1});
    g.store(g.load(g.call(symbols::sym_TexFindSlot, {0x14, 0}) + 8) + 4, {bits(64), bits(64)});
    layout = g.create(1);
    part = g.part(layout, 0);
    g.op(part, kSetup, {0x140000, 0x10, 3, flags});
    // UVs are fractions of the 64-texel image: a 12-texel cell is 12 / 64 = 0.1875. The eight
    // words are the corners (0, 0), (0, f), (f, 0) and (f, f), from which the label takes its cell
    // size.
    const float f = cell / 64;
    g.store(part + 52, {0, 0, 0, bits(f), bits(f), 0, bits(f), bits(f)});
    g.op(part, kSetPos, {0, bits(200)});
    g.op(part, kSetPos, {1, bits(100)});
    g.op(part, kSetKindData, {kind, 0});
    battle = g.call(symbols::sym_ui2d_battle, {});
  }
  // The queue is emptied before the update, so the sprites returned are those of this one pass.
  std::vector<Sprite> draw() {
    g.call(symbols::sym_Draw2dReset, {});
    g.update(layout);
    return front_sprites(g);
  }
};

// The small font's cell of a code: (u0, v0) and its page's image.
Placed small_cell(u32 code, float x, float y) {
  // A page holds 21 x 21 = 441 cells of 12 texels. Code 500 is cell 59 of the second page, column
  // 17 and row 2, so its UV is (204, 24).
  const u32 n = code % 441;
  return {x, y, 12.0f * static_cast<float>(n % 21), 12.0f * static_cast<float>(n / 21)};
}

// The part stands at (200, 100). The mode sets the line's height: 8 px above, 8 px below or level
// with it. The tag number sets the side: tag 0 puts the line at x 275, tags 8 and 9 at x 130.
struct CodeTextCase {
  std::string name;
  u32 mode, beside_tag;
  float scale;
  bool kerned;
  std::vector<Placed> want;
};

// Without kerning the pen goes 275, 287, 299, then 6 px for the space to 305, then 317. At half
// scale each step is 6: 130 + 6 - 2 = 134, then 140, 143 after the space, and 149.
TEST(WgtDrawCodeText, LinesBesideThePartInSmallWhiteCodeTextOneLayerUp) {
  // 0x105, 0x106, a half-cell space, 0x107 and code 500 (on the second page).
  const std::vector<CodeTextCase> cases = {
      {"mode 0: above, right of the part", 0, 0, 100, false,
       {small_cell(0x105, 275, 92), small_cell(0x106, 287, 92), small_cell(0x107, 305, 92), small_cell(500, 317, 92)}},
      {"mode 1: below", 1, 0, 100, false,
       {small_cell(0x105, 275, 108), small_cell(0x106, 287, 108), small_cell(0x107, 305, 108),
        small_cell(500, 317, 108)}},
      {"mode 2 beside a board tag", 2, 8, 100, false,
       {small_cell(0x105, 130, 100), small_cell(0x106, 142, 100), small_cell(0x107, 160, 100),
        small_cell(500, 172, 100)}},
      {"kerned, at half scale", 0, 9, 50, true,
       {small_cell(0x105, 130, 92), small_cell(0x106, 134, 92), small_cell(0x107, 143, 92), small_cell(500, 149, 92)}},
  };
  for (const CodeTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    LabelPart p(0);
    // The part's user int 1 carries the tag number here; in the label tests below the same word
    // holds the player.
    p.g.op(p.part, kSetUserInt, {1, c.beside_tag});
    p.g.op(p.part, kSetScale, {0, bits(c.scale)});
    p.g.op(p.part, kSetScale, {1, bits(c.scale)});
    if (c.kerned) kern(p.g, 0x105, 0, 3, 4), kern(p.g, 0x106, 0, 0, 0);  // overlap 4: 2 px at half scale
    // The name is stored for player 0 in modes 0 and 2 and for player 1 in mode 1, the player
    // whose name the helper is expected to draw.
    slot_name(p.g, c.mode % 2, {0x105, 0x106, kSpace, 0x107, 500});
    // The update lets the part take its position and scale. The reset after it drops whatever that
    // pass queued, so the queue then holds the helper's line and nothing else.
    p.g.update(p.layout);
    p.g.call(symbols::sym_Draw2dReset, {});
    p.g.call(symbols::sym_WgtDrawCodeText, {p.part, 3, c.mode});
    const std::vector<Sprite> sprites = front_sprites(p.g);
    EXPECT_EQ(placed(sprites, [](const Sprite&) { return true; }), c.want);
    for (size_t i = 0; i < sprites.size(); ++i) {
      // Sprite 3 is code 500, since the space queues no sprite; it is past the first 441 codes and
      // so comes from the second page's image.
      EXPECT_EQ(sprites[i].image, i == 3 ? 0x10001u : 0x10000u);
      EXPECT_EQ(sprites[i].layer, 4u);
      EXPECT_EQ(sprites[i].mode, 0x2010u);
      EXPECT_EQ(sprites[i].colour, 0xFFFFFFFFu);
      // Scaling leaves the quad's width at 12 and travels in the scale field: 50 percent is queued
      // as 0.5.
      EXPECT_EQ(sprites[i].width, 12.0f);
      EXPECT_EQ(sprites[i].scale_x, c.scale / 100);
    }
  }
}

// Fighters for players 0-3 as asked, each with its status words.
struct Fighters {
  bool present[4]{};
  u32 out_of_round[4]{};  // status word 528 bit 0x80000
  u32 switching[4]{};     // status word 564 bit 0x100
  u32 hidden[4]{};        // timed state 0x80000000 in entry 2
};

// All twelve object slots are cleared first, so no other object is found. Present fighters then
// fill the slots from 0 without gaps, which means that a slot's index need not be its player; the
// number at object + 4 tells who it is.
void place(Ui2dGuest& g, const Fighters& f) {
  constexpr u32 kSlots = symbols::sym_ObjectSlotTable;
  for (u32 slot = 0; slot < 12; ++slot) g.store(kSlots + 8 * slot, {0, 0});
  u32 slot = 0;
  for (u32 p = 0; p < 4; ++p) {
    if (!f.present[p]) continue;
    const u32 object = kCodeObjects + p * kObjectBytes;
    g.store(object + 4, {p});
    g.store(object + 528, {f.out_of_round[p] ? 0x80000u : 0});
    g.store(object + 564, {f.switching[p] ? 0x100u : 0});
    // Timed states are 8-byte entries from 11644 on with their flags in the second word, so entry
    // 2 has its flags at 11664.
    g.store(object + 11644 + 8 * 2 + 4, {f.hidden[p] ? 0x80000000u : 0});
    g.store(kSlots + 8 * slot++, {1, object});
  }
}

// The expected player is what the part's user int 1 holds after one update. The words from scene
// to lock are the conditions under which the label may pick a new player.
struct PickCase {
  std::string name;
  u32 slot;
  Fighters fighters;
  u32 scene, round_flags, four_players, game_mode, own_index, lock;
  int32_t want;  // -7: the choice left as it was
};

// No player has this number, so a pick, even of player 0, can be told from a word left alone.
constexpr int32_t kUnchanged = -7;
constexpr Fighters kPair = {{true, true, true, true}, {}, {}, {}};

// With two sides, slot 0 chooses between players 0 and 2 and slot 1 between 1 and 3; the partner
// is taken only when it is present and the first is out of the round. In game mode 7 with four
// players the own player comes first and the rest follow in rising order: own index 2 gives 2, 0,
// 1, 3, so slot 1 shows player 0.
TEST(WgtCodeLabelPick, ThePlayerShownForEachScreenSlot) {
  const std::vector<PickCase> cases = {
      {"slot 0: the first of players 0 and 2", 0, kPair, 0, 0, 0, 0, 0, 0, 0},
      {"slot 1: the first of 1 and 3", 1, kPair, 0, 0, 0, 0, 0, 0, 1},
      {"the first out of the round: the partner", 0, {{true, true, true, true}, {1, 0, 0, 0}}, 0, 0, 0, 0, 0, 0, 2},
      {"both out of the round: unchanged", 1, {{true, true, true, true}, {0, 1, 0, 1}}, 0, 0, 0, 0, 0, 0, kUnchanged},
      {"a partner missing: the first", 1, {{true, true, true, false}, {0, 1}}, 0, 0, 0, 0, 0, 0, 1},
      {"a tag switch: unchanged", 0, {{true, true, true, true}, {}, {0, 0, 1, 0}}, 0, 0, 0, 0, 0, 0, kUnchanged},
      {"the side's slide hold: unchanged", 0, kPair, 0, 0, 0, 0, 0, 3, kUnchanged},
      {"scene word 5: unchanged", 0, kPair, 5, 0, 0, 0, 0, 0, kUnchanged},
      {"rule flags 0x4000000: unchanged", 0, kPair, 0, 0x4000000, 0, 0, 0, 0, kUnchanged},
      {"slot 2 outside four players: unchanged", 2, kPair, 0, 0, 0, 0, 0, 0, kUnchanged},
      {"four players, own index 2, slot 0", 0, kPair, 0, 0, 1, 7, 2, 0, 2},
      {"four players, own index 2, slot 1", 1, kPair, 0, 0, 1, 7, 2, 0, 0},
      {"four players, own index 2, slot 3", 3, kPair, 0, 0, 1, 7, 2, 0, 3},
      {"four players, own index 3, slot 1", 1, kPair, 0, 0, 1, 7, 3, 0, 0},
      {"four players, own index 1, slot 2", 2, kPair, 0, 0, 1, 7, 1, 0, 2},
      {"four players, own index 0, slot 2", 2, kPair, 0, 0, 1, 7, 0, 0, 2},
      {"four players outside game mode 7: unchanged", 0, kPair, 0, 0, 1, 4, 2, 0, kUnchanged},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    LabelPart p(45);
    p.g.op(p.part, kSetUserInt, {0, 6});  // item names: any player number reads a list
    p.g.op(p.part, kSetUserInt, {10, c.slot});
    p.g.op(p.part, kSetUserInt, {1, static_cast<u32>(kUnchanged)});
    place(p.g, c.fighters);
    // The top bit of the battle state's first word marks a four-player battle.
    p.g.store(p.battle, {c.four_players != 0 ? 0x80000000u : 0});
    p.g.store(p.battle + kGameMode, {c.game_mode});
    p.g.store(p.battle + kSceneWord, {c.scene});
    p.g.store(p.battle + kRoundFlags, {c.round_flags});
    p.g.call(symbols::sym_AdhocSetSessionForm, {4, c.own_index});
    const u32 hold = p.g.call(symbols::sym_ui2d_hud_state, {}) + kSlideHolds;
    // There is one hold word per side, chosen by the low bit of the slot, so slots 0 and 2 share
    // one.
    p.g.store(hold + 4 * (c.slot & 1), {c.lock});
    p.g.update(p.layout);
    EXPECT_EQ(p.g.op(p.part, kGetUserInt, {1}), c.want);
  }
}

// The cell size picks the font: a cell of 12 draws from the small font with kerning, one of 22
// from the large font in whole steps.
struct LabelCase {
  std::string name;
  u32 list_kind, player;
  float cell;
  u32 screen_slot, flags, four_players;
  std::vector<u32> codes;  // of player `player`'s set-up name (list kinds 1 and 3)
  std::vector<Placed> want;
  u32 first_image;
};

// The large font's cell of a code.
Placed large_cell(u32 code, float x, float y) {
  // A page holds 23 x 11 = 253 cells of 22 texels. Code 300 is cell 47 of the second page, column
  // 1 and row 2, so its UV is (22, 44). 0x105 is 261 and lies on the second page too, hence the
  // image 0x10001.
  const u32 n = code % 253;
  return {x, y, 22.0f * static_cast<float>(n % 23), 22.0f * static_cast<float>(n / 23)};
}

// Right alignment fits the kerned width to the line's end. Eleven cells of 12 from x 200 end at
// 332; three glyphs with an overlap of 2 take 34, so the line starts at 298. With seven cells the
// end is 284, and two glyphs start at 260.
TEST(WgtCodeLabel, FontsStepsAndRightAlignment) {
  const std::vector<LabelCase> cases = {
      {"list 1: small font, kerned", 1, 0, 12, 0, 0, 0, {0x105, 0x106, 0x107},
       {small_cell(0x105, 200, 100), small_cell(0x106, 210, 100), small_cell(0x107, 222, 100)}, 0x10000},
      {"list 3: the large font, whole cells without kerning", 3, 1, 22, 0, 0, 0, {0x105, 0x106, 300},
       {large_cell(0x105, 200, 100), large_cell(0x106, 222, 100), large_cell(300, 244, 100)}, 0x10001},
      {"right-aligned in an 11-cell line", 1, 1, 12, 1, 0x100000, 0, {0x105, 0x107, 0x108},
       {small_cell(0x105, 298, 100), small_cell(0x107, 308, 100), small_cell(0x108, 320, 100)}, 0x10000},
      {"right-aligned in a 7-cell line of a four-player battle", 1, 1, 12, 1, 0x100000, 1, {0x107, 0x108},
       {small_cell(0x107, 260, 100), small_cell(0x108, 272, 100)}, 0x10000},
      {"no right alignment without the part flag", 1, 1, 12, 1, 0, 0, {0x107, 0x108},
       {small_cell(0x107, 200, 100), small_cell(0x108, 212, 100)}, 0x10000},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    LabelPart p(45, c.cell, c.flags);
    kern(p.g, 0x105, 0, 5, 4);  // 0x105 then 0x106: overlap 2
    kern(p.g, 0x106, 0, 0, 0);
    place(p.g, {{true, true, true, true}});
    p.g.store(p.battle, {c.four_players != 0 ? 0x80000000u : 0});
    p.g.store(p.battle + kSceneWord, {5});  // no pick: the player stays
    p.g.op(p.part, kSetUserInt, {0, c.list_kind});
    p.g.op(p.part, kSetUserInt, {1, c.player});
    p.g.op(p.part, kSetUserInt, {10, c.screen_slot});
    slot_name(p.g, c.player, c.codes);
    const std::vector<Sprite> sprites = p.draw();
    EXPECT_EQ(placed(sprites, [](const Sprite&) { return true; }), c.want);
    // Stops the test before sprites[0] is read from an empty list.
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites[0].image, c.first_image);
    EXPECT_EQ(sprites[0].layer, 3u);
    EXPECT_EQ(sprites[0].mode, 0x2010u);
    EXPECT_EQ(sprites[0].width, c.cell);
  }
}

TEST(WgtCodeLabel, TheFixedStepOfMaterialAndFixedNames) {
  LabelPart p(45, 22);
  p.g.op(p.part, kSetUserInt, {0, 22});
  p.g.op(p.part, kSetUserInt, {1, 9});
  p.g.store(p.battle + kSceneWord, {5});  // no pick: the fixed name stays
  const u32 flag = kData + 0x80;
  // The expected line is built from the guest's own list, so the test does not depend on the text
  // of the name. An answer of 0 means that there is no such list.
  const u32 list = p.g.call(symbols::sym_ui2d_id_list, {9, 22, flag});
  ASSERT_NE(list, 0u);
  std::vector<Placed> want;
  for (u32 i = 0; i < 12; ++i) {
    // Undoes the packing of two codes to a word: code 5 is the high half of the word at list + 8.
    const u32 code = p.g.load(list + 2 * (i & ~1u)) >> (16 * (i & 1)) & 0xFFFF;
    if (code == kEnd) break;
    // The index counts spaces as well, so a space moves the next glyph by a whole step of 17.
    if (code != kSpace) want.push_back(large_cell(code, 200 + 17.0f * static_cast<float>(i), 100));
  }
  // Two empty lists would compare equal; this makes sure that there is a glyph to compare.
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(placed(p.draw(), [](const Sprite&) { return true; }), want) << "steps of 22 - 5";
}

TEST(WgtCodeLabel, HiddenFightersAndMissingOnesInABattleShowNothing) {
  struct Case {
    std::string name;
    Fighters fighters;
    u32 scene;
    size_t want;
  };
  // Two sprites are the two codes of the name. A missing fighter hides the label in scene 12 but
  // not in scene 0, where the set-up name is shown without one.
  const std::vector<Case> cases = {
      {"shown", {{true, true}}, 0, 2},
      {"hidden from the HUD", {{true, true}, {}, {}, {0, 1}}, 0, 0},
      {"no fighter in a battle", {{true, false}}, 12, 0},
      {"no fighter on a menu", {{true, false}}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelPart p(45);
    place(p.g, c.fighters);
    p.g.op(p.part, kSetUserInt, {0, 3});
    p.g.op(p.part, kSetUserInt, {1, 1});
    p.g.op(p.part, kSetUserInt, {10, 7});  // no slot to pick for
    p.g.store(p.battle + kSceneWord, {c.scene});
    slot_name(p.g, 1, {0x105, 0x106});
    EXPECT_EQ(p.draw().size(), c.want);
  }
}

// Script words may name a player the id lists do not have: such a label draws nothing and the
// program goes on; its neighbours inside the lists still draw.
TEST(WgtCodeLabel, PlayersTheListsRefuseDrawNothing) {
  // No fighter is placed in these cases. The first case still draws, so an empty result comes from
  // the refused number and not from the missing fighter.
  struct Case {
    std::string name;
    u32 list_kind, player;
    bool drawn;
  };
  // For set-up names 3 is the last player accepted. -1 is passed as 0xFFFFFFFF, so the check has
  // to hold for a number that is negative when signed and huge when unsigned.
  const std::vector<Case> cases = {
      {"set-up name of player 3", 3, 3, true},
      {"set-up name of player 4", 3, 4, false},
      {"set-up name of player -1", 3, 0xFFFFFFFFu, false},
      {"pair name of side 2", 0, 2, false},
      {"fixed name 9", 22, 9, true},
      {"fixed name 3", 22, 3, false},
      {"item name of player 5", 5, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelPart p(45);
    p.g.op(p.part, kSetUserInt, {0, c.list_kind});
    p.g.op(p.part, kSetUserInt, {1, c.player});
    p.g.store(p.battle + kSceneWord, {5});  // no pick: the player stays
    // Player 3's record is filled in every case, so a list read for player 4 by mistake would have
    // real text just before it.
    slot_name(p.g, 3, {0x105, 0x106});
    std::vector<Sprite> sprites;
    // The draw has to return as well as draw nothing: an exception out of the guest call fails the
    // case here.
    ASSERT_NO_THROW(sprites = p.draw());
    EXPECT_EQ(!sprites.empty(), c.drawn);
  }
}

}  // namespace
}  // namespace ui2d_test
