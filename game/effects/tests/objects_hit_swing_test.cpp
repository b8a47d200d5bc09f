// The swing sheet a hit leaves, on the recompiled code: the characters' rules by motion and
// action (hidden, marked, the signal words, block B, a life of 1), its texture from the
// resource sets, and the edge points' table with its node-130 alternative.
#include <array>
#include <utility>
#include <vector>

#include "objects_fixture.h"

namespace {

using namespace effect_test;

// Each case writes a character, motion and action into guest memory through hit(), calls the guest
// routine once and reads back the sheet it returns, 0 meaning none, together with SysWork's
// message words. The constants are byte offsets into guest records, so they must follow the
// guest's layout. prepare() gives the owner the records a hit needs, and restart() resets the
// effect system before calling it, which keeps one table row from leaking into the next. Sheets
// own a circular list of edges, which edges() flattens for comparison.
constexpr u32 kCharacter = 16, kModel = 88, kPoseRecord = 92, kAction = 1512, kBattleTarget = 11372;
// SysWork's message words.
constexpr u32 kI10 = 0x198, kI11 = 0x19C, kI23 = 0x1CC, kI25 = 0x1D4, kF12 = 0x2A0, kSwingWord = 0x380,
              kHitNode = 0x384, kV7 = 0x438, kV10 = 0x468;
// EftSwing and EftSwingEdge words.
constexpr u32 kSheetLife = 60;
// A marker written before each hit: a message word that still holds it afterwards was not written
// by the call, which a plain 0 could not show because some rules store 0.
constexpr u32 kUntouched = 0x5A5A;

class HitSwingTest : public EffectObjectsTest {
 protected:
  void SetUp() override { prepare(); }
  // The system started afresh and the owner given its model, pose record and target again.
  void restart() {
    // Setup has to come first, because prepare() then takes the model and pose record again and
    // refreshes model_ and pose_. Read those members after a restart rather than keeping copies.
    call(symbols::sym_eft_objects_setup, {});
    prepare();
  }
  void prepare() {
    model_ = call(symbols::sym_eft_objects_hit_model, {});
    // Eight zero words make 32 bytes, so the motion that hit() stores at byte 28 is the last word
    // of the record.
    pose_ = block(std::vector<u32>(8, 0), 3072);
    poke(owner_ + kModel, model_);
    poke(owner_ + kPoseRecord, pose_);
    // The owner stands in as its own target; a hit with a target word of 0 makes no sheet.
    poke(owner_ + kBattleTarget, owner_);
  }
  // Only the six words listed here are reset to the marker. The signal floats at kV7, kV10 and
  // kF12 keep their values between calls.
  u32 hit(i32 character, i32 motion, i32 action = 0) {
    for (u32 w : {kI10, kI11, kI23, kI25, kSwingWord, kHitNode}) poke(sys_ + w, kUntouched);
    poke(owner_ + kCharacter, static_cast<u32>(character));
    // The motion goes through pose_ and not through the owner's pointer, so this still works when
    // a test has cleared that pointer.
    poke(pose_ + 28, static_cast<u32>(motion));
    poke(owner_ + kAction, static_cast<u32>(action));
    // 33 is the node number passed to the hit; the rows that expect 33 in I10 are checking that it
    // was stored there.
    return call(symbols::sym_EftHitSwing, {owner_, 33});
  }
  std::vector<std::array<float, 3>> edges(u32 sheet) {
    std::vector<std::array<float, 3>> out;
    // The list is circular with its head inside the sheet at +16, so reaching that address ends
    // the walk and an empty list yields no points. The sheet must not be 0.
    for (u32 e = word(sheet + kSheetFirstEdge); e != sheet + 16; e = word(e + kEdgeNext)) {
      out.push_back({real(e + kEdgeLocal), real(e + kEdgeLocal + 4), real(e + kEdgeLocal + 8)});
    }
    return out;
  }

  u32 model_ = 0, pose_ = 0;
};

TEST_F(HitSwingTest, TheCharactersRulesHideMarkOrChangeTheSheet) {
  const u32 u = kUntouched;
  struct Row {
    const char* what;
    i32 character, motion, action;
    bool sheet;
    u32 i10, i11, i23, i25;
  };
  // The last four columns are the words expected after the hit, with u for untouched. For example,
  // 4 in motion 106 makes no sheet, leaves I10 and I11 alone and sets I23 to 12 and I25 to 1.
  const Row rows[] = {
      {"an unlisted character", 2, 106, 0, true, u, u, u, u},
      {"1 in motion 106: hidden", 1, 106, 0, false, u, u, u, u},
      {"1 in another motion", 1, 105, 0, true, u, u, u, u},
      {"4 in motion 106: marked", 4, 106, 0, false, u, u, 12, 1},
      {"4 in motion 151: hidden", 4, 151, 0, false, u, u, u, u},
      {"9: hidden, the node in I10", 9, 1, 0, false, 33, u, u, u},
      {"23: I11 = 1 and its sheet", 23, 1, 0, true, u, 1, u, u},
      {"24 in motion 106: hidden only", 24, 106, 0, false, u, u, u, u},
      {"24 in another motion: hidden, I25 and I23", 24, 1, 0, false, u, u, 12, 1},
      {"31 in action 165: hidden", 31, 1, 165, false, u, u, u, u},
      {"31 in another action", 31, 1, 164, true, u, u, u, u},
      {"34 in motion 106: marked", 34, 106, 0, false, u, u, 12, 1},
      {"53: I10 and I25 only", 53, 1, 0, false, 33, u, u, 0},
      {"64 in motion 106: hidden and I25", 64, 106, 0, false, u, u, u, 1},
      {"69 in motion 99: hidden, I11 = 4, I25", 69, 99, 0, false, u, 4, u, 1},
      {"69 in another motion: I11 = 4", 69, 1, 0, true, u, 4, u, u},
      {"74 in motion 144: I25 and I10", 74, 144, 0, false, 33, u, u, 1},
      {"74 in motion 109: I25", 74, 109, 0, false, u, u, u, 1},
  };
  for (const Row& r : rows) {
    restart();
    const u32 s = hit(r.character, r.motion, r.action);
    EXPECT_EQ(s != 0, r.sheet) << r.what;
    EXPECT_EQ(word(sys_ + kI10), r.i10) << r.what;
    EXPECT_EQ(word(sys_ + kI11), r.i11) << r.what;
    EXPECT_EQ(word(sys_ + kI23), r.i23) << r.what;
    EXPECT_EQ(word(sys_ + kI25), r.i25) << r.what;
    // The call returns an address 64 bytes, one 4x4 float matrix, past the local matrix. The check
    // comes before the skip below because hidden rows must store this word too.
    EXPECT_EQ(word(sys_ + kHitNode), call(symbols::sym_MdlNodeMatrix, {model_, 150}) - 64) << r.what << ": node 150's local matrix";
    if (s == 0) continue;
    EXPECT_EQ(word(s + kSheetFlags), 0x1589u) << r.what << ": 0x80 gained, 0x40 lost";
    // The edge count is the low halfword, so the upper half is masked off.
    EXPECT_EQ(word(s + kSheetEdgeCount) & 0xFFFF, 2u) << r.what;
  }
  // Character 45 clears I11 and the swing word; 30 and 47 do nothing at all.
  restart();
  EXPECT_EQ(hit(45, 1), 0u);
  EXPECT_EQ(word(sys_ + kI11), 0u);
  EXPECT_EQ(word(sys_ + kSwingWord), 0u);
  // Even the hit-node word stays at the marker, although the hidden characters in the table still
  // get it, so these two leave before that store.
  for (i32 c : {30, 47}) {
    EXPECT_EQ(hit(c, 1), 0u) << c;
    EXPECT_EQ(word(sys_ + kHitNode), kUntouched) << c;
  }
  // 62 in motion 108: marked, and the signal's words.
  EXPECT_EQ(hit(62, 108), 0u);
  EXPECT_EQ(word(sys_ + kI25), 1u);
  EXPECT_FLOAT_EQ(real(sys_ + kV7), 0.15f);
  EXPECT_FLOAT_EQ(real(sys_ + kV7 + 4), 1.35f);
  EXPECT_FLOAT_EQ(real(sys_ + kV7 + 8), -3.3f);
  EXPECT_FLOAT_EQ(real(sys_ + kV10 + 4), 90.0f);
  EXPECT_FLOAT_EQ(real(sys_ + kF12), 0.042f);
  // 36 in motion 110: a life of 1 frame (block A's is 2).
  const u32 short_life = hit(36, 110), plain = hit(36, 1);
  ASSERT_NE(short_life, 0u);
  ASSERT_NE(plain, 0u);
  // The life in frames is the upper halfword of this word, hence the shift.
  EXPECT_EQ(word(short_life + kSheetLife) >> 16, 1u);
  EXPECT_EQ(word(plain + kSheetLife) >> 16, 2u);
}

// Each missing piece is put back before the next is taken away, so every 0 has a single cause.
TEST_F(HitSwingTest, NoSheetWithoutAPoseRecordATargetOrNode150) {
  poke(owner_ + kBattleTarget, 0);
  EXPECT_EQ(hit(2, 1), 0u);
  EXPECT_EQ(word(sys_ + kHitNode), kUntouched);
  poke(owner_ + kBattleTarget, owner_);
  poke(owner_ + kPoseRecord, 0);
  EXPECT_EQ(hit(2, 1), 0u);
  poke(owner_ + kPoseRecord, pose_);
  // This model replaces the usual one for the last check only; here the hit-node word is written
  // even though no sheet follows.
  poke(owner_ + kModel, call(symbols::sym_eft_objects_model, {8}));
  EXPECT_EQ(hit(2, 1), 0u) << "node 150 has no local matrix";
  EXPECT_EQ(word(sys_ + kHitNode), sys_) << "the hit-node word is SysWork's own unit matrix";
}

TEST_F(HitSwingTest, TheSheetsTextureIsItsReferencesEntryInTheResourceSets) {
  constexpr u32 kTexture = 44, kItem = 20;
  struct Row {
    const char* what;
    i32 character;
    std::vector<i32> sets;  // taken before the hit
    i32 entry;              // of dictionary 0; -1 none
  };
  const Row rows[] = {
      {"the default reference {0, 0, 1}", 2, {0}, 1},
      {"the default reference without set 0: none", 2, {62}, -1},
      {"62's own {62, 0, 2}", 62, {0, 62}, 2},
      {"69's own {69, 0, 0}", 69, {0, 69}, 0},
      {"73's own {73, 0, 0} without its set: none, not the default", 73, {0}, -1},
  };
  for (const Row& r : rows) {
    restart();
    u32 items = 0;
    // items keeps the address from the last set taken, so the set whose entry a row expects must
    // be last in its list. For 62 with sets 0 and 62, entry 2 lies at items + 40.
    for (i32 id : r.sets) items = call(symbols::sym_eft_objects_res_set, {static_cast<u32>(id)});
    const u32 s = hit(r.character, 1);
    ASSERT_NE(s, 0u) << r.what;
    EXPECT_EQ(word(s + kTexture), r.entry < 0 ? 0u : items + kItem * static_cast<u32>(r.entry)) << r.what;
  }
}

TEST_F(HitSwingTest, EdgesComeFromTheCharactersTable) {
  struct Row {
    const char* what;
    i32 character;
    std::array<float, 3> edge0, edge1;
  };
  const Row rows[] = {
      {"unlisted", 2, {1.0f, 0.0f, 0.02f}, {0.5f, 0.0f, 0.0f}},
      {"1 (shared with 50)", 1, {1.58f, 0.5f, 0.0f}, {0.75f, 0.1f, 0.0f}},
      {"50", 50, {1.58f, 0.5f, 0.0f}, {0.75f, 0.1f, 0.0f}},
      {"12", 12, {1.5f, 0.4f, -0.02f}, {0.75f, 0.0f, -0.02f}},
      {"38, behind", 38, {-0.35f, 0.0f, -0.01f}, {-0.15f, 0.0f, -0.01f}},
      {"15 off node 130", 15, {1.26f, 0.1f, 0.0f}, {0.7f, 0.0f, 0.0f}},
      {"60 off node 130", 60, {0.35f, 0.955f, 0.01f}, {0.22f, 0.4f, 0.01f}},
      {"69", 69, {0.0f, 1.45f, 0.0f}, {0.0f, 0.25f, 0.0f}},
  };
  for (const Row& r : rows) {
    restart();
    const u32 s = hit(r.character, 1);
    ASSERT_NE(s, 0u) << r.what;
    const auto e = edges(s);
    ASSERT_EQ(e.size(), 2u) << r.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(e[0][i], r.edge0[i]) << r.what << " " << i;
      EXPECT_FLOAT_EQ(e[1][i], r.edge1[i]) << r.what << " " << i;
    }
  }
  // On node 130's local matrix, 15 and 60 take their first pair.
  const u32 on_130 = call(symbols::sym_MdlNodeMatrix, {model_, 130}) - 64;
  for (const auto& [c, first] : {std::pair<i32, std::array<float, 3>>{15, {1.26f, 0.16f, 0.0f}}, {60, {0.92f, 0.0f, 0.33f}}}) {
    restart();
    const u32 s = hit(c, 1);
    ASSERT_NE(s, 0u);
    // Only the first edge is moved to node 130; running the table again then replaces the points
    // chosen at the hit. For 60, the first edge goes from (0.35, 0.955, 0.01) to (0.92, 0, 0.33).
    poke(word(s + kSheetFirstEdge) + kEdgeMatrix, on_130);
    call(symbols::sym_EftHitSwingEdges, {s, owner_});
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(edges(s)[0][i], first[i]) << c << " " << i;
  }
  // Character 34's block B: three edges left as the block gives them (hundredths).
  restart();
  const u32 b = hit(34, 1);
  ASSERT_NE(b, 0u);
  const auto e = edges(b);
  ASSERT_EQ(e.size(), 3u);
  const std::array<float, 3> block_b[3] = {{0.95f, -0.05f, 0.005f}, {0.75f, 0.08f, 0.005f}, {0.3f, 0.14f, 0.005f}};
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(e[k][i], block_b[k][i]) << k << " " << i;
  }
  // Only a two-edge sheet takes the table's points.
  call(symbols::sym_EftHitSwingEdges, {b, owner_});
  EXPECT_FLOAT_EQ(edges(b)[0][0], 0.95f);
}

}  // namespace
