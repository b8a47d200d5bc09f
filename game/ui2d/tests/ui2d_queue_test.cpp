// The 2D queue: the three layer ranges in their drawing order, the buffer's limit and reset,
// the polygon range check, the draw mode's GE words against the last applied mode, the
// texture slots and pictures by name, and the triangle batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui2d_guest.h"

namespace ui2d_test {
namespace {

// Calls the guest's 2D routines through a Ui2dGuest and checks what they leave behind: return
// values, words in guest memory and the commands queued for a pass. Queue tests add sprites or
// polygons and read one pass back with queued; the mode test cuts the GE words into one list per
// mode with segments and searches them with has. The slot and batch tests work on raw addresses,
// so their offsets must follow the guest's own records. Cases that could disturb one another each
// build a new guest.
constexpr u32 kPassBack = 0, kPassScene = 1, kPassFront = 2;
constexpr u32 kSpriteBytes = 128;  // 116 rounded up to 16

// A sprite's second argument returns as float bits in the queued entry, which tells two sprites of
// one layer apart. The front list is sorted by layer and keeps call order among equals: layers 3,
// 1, 1, 20 tagged 1, 2, 3, 7 come back as tags 2, 3, 1, 7. Negative layers go to the back list by
// their size, and 0x105 to the scene list as 5.
TEST(Draw2dQueue, LayersGoToTheirListsInDrawingOrderAndOthersAreDropped) {
  Ui2dGuest g;
  ASSERT_EQ(g.init_result(), 1);
  g.sprite(3, 1);
  g.sprite(1, 2);
  g.sprite(1, 3);
  g.sprite(-2, 4);
  g.sprite(-1, 5);
  g.sprite(0x105, 6);
  g.sprite(20, 7);
  const u32 before = g.used();
  // 21 and 0x115 are each one past an accepted end, since 20 is kept above and 0x115 is 0x100 +
  // 21.
  for (const int32_t bad : {21, -22, 0x115, 0x200}) g.sprite(bad, 8);
  EXPECT_EQ(g.used(), before) << "a layer outside the ranges takes no bytes";
  const auto tag = [](u32 t) { return bits(static_cast<float>(t)); };
  EXPECT_EQ(g.queued(kPassFront),
            (std::vector<Queued>{{1, 1, tag(2)}, {1, 1, tag(3)}, {3, 1, tag(1)}, {20, 1, tag(7)}}));
  EXPECT_EQ(g.queued(kPassBack), (std::vector<Queued>{{1, 1, tag(5)}, {2, 1, tag(4)}}));
  EXPECT_EQ(g.queued(kPassScene), (std::vector<Queued>{{5, 1, tag(6)}}));
}

TEST(Draw2dQueue, AFullBufferDropsCommandsUntilTheReset) {
  // 272 bytes hold two sprites of 128 and leave 16. The third sprite is dropped whole, so the
  // 16-byte request below still succeeds and uses up the buffer, after which even 1 byte gets 0.
  Ui2dGuest g(2 * kSpriteBytes + 16);
  g.sprite(0, 1);
  g.sprite(0, 2);
  g.sprite(0, 3);
  EXPECT_EQ(g.queued(kPassFront).size(), 2u);
  EXPECT_NE(g.call(recompiled_game_ui2d_calls::symbols::sym_ui2d_alloc, {16}), 0u) << "a smaller block still fits";
  EXPECT_EQ(g.call(recompiled_game_ui2d_calls::symbols::sym_ui2d_alloc, {1}), 0u);
  g.call(recompiled_game_ui2d_calls::symbols::sym_Draw2dReset, {});
  EXPECT_EQ(g.used(), 0u);
  EXPECT_TRUE(g.queued(kPassFront).empty());
  g.sprite(0, 4);
  EXPECT_EQ(g.queued(kPassFront).size(), 1u);
}

TEST(Draw2dQueue, SetUpFailuresLeaveNoCapacity) {
  struct Case {
    u32 buffer, mode;
    int32_t result;
  };
  // The second case returns 1 from init and yet queues nothing, so the init result alone does not
  // tell whether commands can be stored.
  for (const Case c : {Case{0x7FFFFFF0, 1, 0}, Case{0x1000, 5, 1}}) {
    SCOPED_TRACE(c.mode);
    Ui2dGuest g(c.buffer, c.mode);
    EXPECT_EQ(g.init_result(), c.result);
    g.sprite(0, 1);
    EXPECT_TRUE(g.queued(kPassFront).empty());
    EXPECT_EQ(g.used(), 0u);
  }
}

TEST(Draw2dQueue, APolygonPointPastTheDrawingRangeDropsIt) {
  Ui2dGuest g;
  // The limit itself is accepted: 4096 stays, while one unit more in either direction drops the
  // polygon. The single entry left must therefore be the first.
  g.poly(0, 4096.0f);
  g.poly(0, 4097.0f);
  g.poly(0, -4097.0f);
  const std::vector<Queued> q = g.queued(kPassFront);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].kind, 4u);
}

// The words between the markers that follow each mode.
std::vector<std::vector<u32>> segments(const std::vector<u32>& words) {
  // A word with a zero top byte is a marker: it closes the current list, opens the next and is not
  // kept itself. Words A, 0, 0, B, 0 give {A}, {}, {B}, so a mode that writes nothing still has
  // its own empty list and indices match the modes passed in.
  std::vector<std::vector<u32>> out(1);
  for (const u32 w : words) {
    if ((w >> 24) == 0) {
      out.emplace_back();
    } else {
      out.back().push_back(w);
    }
  }
  // Drops the list opened by the last marker; without this the size would be one more than the
  // number of modes.
  out.pop_back();
  return out;
}

bool has(const std::vector<u32>& words, u32 word) { return std::find(words.begin(), words.end(), word) != words.end(); }

TEST(Draw2dApplyMode, OnlyNewlySetBitsChangeTheBlend) {
  constexpr u32 kBlendOver = 0xDF000032, kBlendAdd = 0xDF0000A2, kBlendFixed = 0xDF0000A1;
  Ui2dGuest g;
  const auto same = segments(g.mode_words({0x100, 0x100}));
  ASSERT_EQ(same.size(), 2u);
  EXPECT_TRUE(has(same[0], kBlendAdd));
  EXPECT_TRUE(same[1].empty()) << "the same mode again writes nothing";
  // Going from 0x100 to 0x300 newly sets 0x200 alone, so the second list must hold that bit's
  // words and must not repeat the one for 0x100.
  const auto more = segments(g.mode_words({0x100, 0x300}));
  ASSERT_EQ(more.size(), 2u);
  EXPECT_TRUE(has(more[1], kBlendOver));
  EXPECT_TRUE(has(more[1], kBlendFixed));
  EXPECT_FALSE(has(more[1], kBlendAdd)) << "0x100 was set already";
  const auto plain = segments(g.mode_words({0x10000}));
  EXPECT_TRUE(has(plain[0], kBlendOver)) << "no blend bit: blend mode 1";
}

TEST(TexSlots, AFullTableRefusesWithMinusOne) {
  Ui2dGuest g;
  // Registers 256 ids starting at 1, and the result is the last slot's index, 255. The table is
  // then full, so id 300 is refused although it is new.
  EXPECT_EQ(static_cast<int32_t>(g.call(recompiled_game_ui2d_calls::symbols::sym_ui2d_register, {1, 256})), 255);
  EXPECT_EQ(static_cast<int32_t>(g.call(recompiled_game_ui2d_calls::symbols::sym_ui2d_register, {300, 1})), -1);
  EXPECT_EQ(static_cast<int32_t>(g.call(recompiled_game_ui2d_calls::symbols::sym_ui2d_register, {5, 1})), -1)
      << "an id in use";
  // With -1 as the first argument the id is taken from the high half of the second, here 31, which
  // the first registration covered. The word at slot + 8 points to the slot's entries.
  const u32 slot = g.call(recompiled_game_ui2d_calls::symbols::sym_TexFindSlot, {static_cast<u32>(-1), 31u << 16 | 3});
  ASSERT_NE(slot, 0u);
  EXPECT_EQ(g.load(slot) & 0xFFFF, 31u);
  EXPECT_EQ(g.load(g.load(slot + 8)), 0u) << "registered entries are zeroed";
}

TEST(TexSlots, ClearingFlagsTouchesOnlyAnEntryOfARegisteredSlot) {
  namespace sym = recompiled_game_ui2d_calls::symbols;
  Ui2dGuest g;
  ASSERT_GE(static_cast<int32_t>(g.call(sym::sym_ui2d_register, {9, 1})), 0);
  const u32 slot = g.call(sym::sym_TexFindSlot, {9, 0});
  ASSERT_NE(slot, 0u);
  const u32 entry_flags = g.load(slot + 8);  // the slot's only entry; flags are its first word
  // Where entries -1 and 1 would stand (the heap's words around the block), marked; the test
  // makes no heap call after this.
  g.store(entry_flags - 28, {0x66});
  g.store(entry_flags + 28, {0x77});
  struct Case {
    u32 id, index;
  };
  // Indices 1 and -1 lie just outside the one entry, id 10 has no slot, and 0x10009 finds slot 9
  // by its low half but must still have its index checked.
  for (const Case c : {Case{9, 1}, Case{9, static_cast<u32>(-1)}, Case{10, 0}, Case{0x10009, 1}}) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << ", index " << static_cast<int32_t>(c.index));
    // Written again for each case, so that one failing case does not make the following ones fail
    // too.
    g.store(entry_flags, {0x55});
    g.call(sym::sym_TexClearImageFlags, {c.id, c.index});
    EXPECT_EQ(g.load(entry_flags), 0x55u);
  }
  EXPECT_EQ(g.load(entry_flags - 28), 0x66u);
  EXPECT_EQ(g.load(entry_flags + 28), 0x77u);
  g.call(sym::sym_TexClearImageFlags, {0x10009, 0});  // the id's low half names the slot
  EXPECT_EQ(g.load(entry_flags), 0u);
}

TEST(TexSlots, TheTermGivesEveryBlockBack) {
  Ui2dGuest g;
  // Read after init but before the registration and the layout. The 4 in the last check are thus
  // blocks that init had already made, and the 1 is the layout created below.
  const u32 empty = g.call(recompiled_game_ui2d_calls::symbols::sym_ui2d_heap_used, {});
  g.call(recompiled_game_ui2d_calls::symbols::sym_ui2d_register, {1, 40});
  g.create(3);
  EXPECT_GT(g.call(recompiled_game_ui2d_calls::symbols::sym_ui2d_heap_used, {}), empty);
  g.call(recompiled_game_ui2d_calls::symbols::sym_ui2d_term, {});
  // The queue's lists and buffer, the 2D script pool, its manager task and the 40 slots'
  // entries go back; the layout is not the queue's and stays.
  EXPECT_EQ(g.call(recompiled_game_ui2d_calls::symbols::sym_ui2d_heap_used, {}), empty - 4 + 1);
}

TEST(Draw2dBatch, HoldsNEntriesAndSixNSlotsUntilFreedOrTheTerm) {
  namespace sym = recompiled_game_ui2d_calls::symbols;
  struct Case {
    std::string name;
    u32 n;
    bool made;
  };
  // 144 n for n = 29826162 is 32 bytes once cut to 32 bits.
  const std::vector<Case> cases = {{"three", 3, true}, {"none", 0, false}, {"past the heap", 0x10000, false},
                                   {"32 bytes in 32 bits", 29826162, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ui2dGuest g;
    const u32 before = g.call(sym::sym_ui2d_heap_used, {});
    g.call(sym::sym_Draw2dPoolNew, {c.n});
    EXPECT_EQ(g.load(sym::sym_GameDraw2dBatch) != 0, c.made);
    // The word after the batch pointer counts slots, six per entry: 18 for n = 3, and 0 when no
    // batch was made.
    EXPECT_EQ(g.load(sym::sym_GameDraw2dBatch + 4), c.made ? 6 * c.n : 0u);
    EXPECT_EQ(g.call(sym::sym_ui2d_heap_used, {}), before + (c.made ? 1 : 0));
    g.call(sym::sym_Draw2dPoolNew, {c.n});  // in place of the first: one block still
    EXPECT_EQ(g.call(sym::sym_ui2d_heap_used, {}), before + (c.made ? 1 : 0));
    g.call(sym::sym_Draw2dPoolFree, {});
    EXPECT_EQ(g.load(sym::sym_GameDraw2dBatch), 0u);
    EXPECT_EQ(g.call(sym::sym_ui2d_heap_used, {}), before);
  }
  Ui2dGuest g;
  g.call(sym::sym_Draw2dPoolNew, {4});
  ASSERT_NE(g.load(sym::sym_GameDraw2dBatch), 0u);
  g.call(sym::sym_ui2d_term, {});
  EXPECT_EQ(g.load(sym::sym_GameDraw2dBatch), 0u) << "the term frees the batch too";
}

// A pack of two named pictures ("ring", "star") registered under slot id 7, its two image
// entries' flags 0x55; the entries' address.
u32 named_pack(Ui2dGuest& g) {
  namespace sym = recompiled_game_ui2d_calls::symbols;
  // The tests below work out the address of "star" again as kArgs + 0x100 + 80, so moving a text
  // here means changing it there as well.
  const u32 at = Ui2dGuest::kArgs + 0x100;
  const u32 count = at, items = at + 16, ring = at + 64, star = at + 80, dict = at + 96, images = at + 128;
  g.store(count, {2});
  // Two records of five words, 40 bytes in all, which end before the ring text at offset 64. The
  // last word of each points to its name.
  g.store(items, {0, 0, at, static_cast<u32>(-1), ring, 0, 0, at, static_cast<u32>(-1), star});
  g.store(ring, {0x676E6972, 0});  // "ring"
  g.store(star, {0x72617473, 0});  // "star"
  g.store(dict, {count, items});
  // Seven words make one image entry, so the second picture's flags stand 28 bytes after the
  // first's.
  g.store(images, {0x55, 0, 0, 0, 0, 0, 0, 0x55, 0, 0, 0, 0, 0, 0});
  EXPECT_GE(static_cast<int32_t>(g.call(sym::sym_TexRegisterPack, {7, dict, images, 2})), 0);
  return images;
}

TEST(TexSlots, ImageByNameClearsTheEntryOfAPictureThePackHolds) {
  namespace sym = recompiled_game_ui2d_calls::symbols;
  Ui2dGuest g;
  const u32 images = named_pack(g);
  const u32 star = Ui2dGuest::kArgs + 0x100 + 80;
  g.call(sym::sym_TexImageByName, {7, 1, star});
  EXPECT_EQ(g.load(images), 0x55u);
  EXPECT_EQ(g.load(images + 28), 0u);
}

TEST(TexSlots, ImageByNameStopsTheGameOnAMissingPictureSlotOrIndex) {
  namespace sym = recompiled_game_ui2d_calls::symbols;
  // "moon" is stored away from the pack's own block, so the name is readable text that no record
  // of the pack points to.
  const u32 star = Ui2dGuest::kArgs + 0x100 + 80, moon = Ui2dGuest::kOut - 16;
  struct Case {
    std::string name;
    u32 id, index, text;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"a name the pack lacks", 7, 0, moon, "texture slot 7 has no picture moon"},
      {"a slot id not registered", 8, 0, star, "texture slot 8 has no picture star"},
      {"the index at the count", 7, 2, star, "texture slot 7 has no image 2"},
      {"a negative index", 7, static_cast<u32>(-1), star, "texture slot 7 has no image -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ui2dGuest g;
    named_pack(g);
    g.store(moon, {0x6E6F6F6D, 0});  // "moon"
    // The guest's stop reaches the test as a std::runtime_error thrown out of call. ADD_FAILURE
    // does not throw, so it is reached just when the call returns normally, and the next case then
    // goes on with a guest of its own.
    try {
      g.call(sym::sym_TexImageByName, {c.id, c.index, c.text});
      ADD_FAILURE() << "the game went on";
    } catch (const std::runtime_error& stop) {
      EXPECT_NE(std::string(stop.what()).find(c.line), std::string::npos) << stop.what();
    }
  }
}

}  // namespace
}  // namespace ui2d_test
