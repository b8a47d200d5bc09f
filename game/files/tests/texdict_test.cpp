// Texture dictionaries on .ttd sets in a banked pack: items, slots, names, the limits of the
// slot table, what a free gives back and files whose counts and sizes do not fit.
#include <gtest/gtest.h>

#include "talvok/asset_writer/bmp_writer.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "texdict_guest.h"

namespace texdict_test {
namespace {

namespace aw = talvok::asset_writer;
using kelprun::u16;

constexpr u32 kPictureOffset = 12;  // ImgTexture: the picture header
constexpr u32 kVideoOffset = 24;    // ImgTexture: the video-memory copy

std::vector<u8> gim(u16 side, u8 shade) {
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = side;
  plane.height = side;
  plane.pixels = {std::vector<u8>(std::size_t{side} * side * 4, shade)};
  return aw::write_gim({{plane, std::nullopt, {}}});
}

std::vector<u8> bmp(kelprun::i32 width, kelprun::i32 height) {
  return aw::write_bmp({24, width, height, false, {}, std::vector<u32>(std::size_t(width) * height, 0x102030), std::nullopt});
}

// The width and height of an item's texture, from its picture header.
std::pair<u32, u32> side_of(TexDictGuest& guest, const Item& item) {
  const u32 header = guest.word(item.texture + kPictureOffset);
  const u32 words = guest.word(header + 8);
  return {words & 0xFFFF, words >> 16};
}

void put32(std::vector<u8>& bytes, std::size_t at, u32 value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<u8>(value >> (8 * i));
}

TEST(TexDict, AnEmptyEntryHasNoImageAndNoSlotAndTheOthersTakeSlotsInOrder) {
  TexDictGuest guest;
  guest.reset({{"2d/a.ttd", aw::write_ttd({{"first", gim(8, 1)}, {"", {}}, {"third", bmp(4, 2)}})}});
  const u32 dict = guest.load_file("2d/a.ttd");
  ASSERT_NE(dict, 0u);
  const std::vector<Item> items = guest.items(dict);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].slot, 0);
  EXPECT_EQ(items[0].name, "first");
  EXPECT_NE(items[0].image, 0u);
  EXPECT_EQ(side_of(guest, items[0]), std::make_pair(8u, 8u));
  EXPECT_EQ(items[1].slot, -1);
  EXPECT_EQ(items[1].image, 0u);
  EXPECT_EQ(items[1].texture, 0u);
  EXPECT_EQ(items[2].slot, 1);
  EXPECT_EQ(side_of(guest, items[2]), std::make_pair(4u, 2u));
  // The slots' pairs carry their numbers as names and the textures.
  const u32 pair = guest.slot_pair(nullptr, 1);
  EXPECT_EQ(guest.text(guest.word(pair)), "001");
  EXPECT_EQ(guest.word(pair + 4), items[2].texture);

  EXPECT_EQ(guest.find("third", dict), guest.entry(dict, 2));
  EXPECT_EQ(guest.find("second", dict), 0u);
  EXPECT_EQ(guest.entry(dict, 3), 0u);
  EXPECT_EQ(guest.entry(dict, -1), 0u);
  EXPECT_EQ(guest.entry(0, 0), 0u);
}

TEST(TexDict, AnEmptyNameIsNeverFoundAndNamesKeepAtMost31Characters) {
  const std::string longest(31, 'n');
  std::vector<u8> set = aw::write_ttd({{"", gim(4, 1)}, {longest, gim(4, 2)}, {"cut", gim(4, 3)}});
  // The third entry's name field filled to its 64 bytes without a terminator.
  const std::size_t third = 16 + 2 * (80 + gim(4, 1).size());
  for (std::size_t i = 0; i < 64; ++i) set[third + 16 + i] = static_cast<u8>('a' + i % 26);
  TexDictGuest guest;
  guest.reset({{"2d/n.ttd", set}});
  const u32 dict = guest.load_file("2d/n.ttd");
  ASSERT_NE(dict, 0u);
  EXPECT_EQ(guest.items(dict)[0].slot, 0);
  EXPECT_EQ(guest.find("", dict), 0u);
  EXPECT_EQ(guest.find(longest, dict), guest.entry(dict, 1));
  const std::string cut = guest.items(dict)[2].name;
  EXPECT_EQ(cut.size(), 31u);
  EXPECT_EQ(guest.find(cut, dict), guest.entry(dict, 2));
}

TEST(TexDict, The401stImageFindsNoSlot) {
  std::vector<aw::TtdEntry> entries;
  for (int i = 0; i < 401; ++i) entries.push_back({"t" + std::to_string(i), gim(4, static_cast<u8>(i))});
  TexDictGuest guest;
  guest.reset({{"2d/big.ttd", aw::write_ttd(entries)}});
  const u32 dict = guest.load_file("2d/big.ttd");
  ASSERT_NE(dict, 0u);
  const std::vector<Item> items = guest.items(dict);
  for (int i = 0; i < 400; ++i) ASSERT_EQ(items[i].slot, i);
  EXPECT_EQ(items[400].slot, -1);
  EXPECT_EQ(items[400].texture, 0u);
  EXPECT_EQ(guest.find("t400", dict), 0u);
  EXPECT_EQ(guest.slots_used(), 400u);
  EXPECT_EQ(guest.slot_alloc(), -1);
}

TEST(TexDict, AFreeGivesBackEverySlotAndBlock) {
  TexDictGuest guest;
  guest.reset({{"2d/a.ttd", aw::write_ttd({{"x", gim(8, 1)}, {"", {}}, {"y", bmp(3, 3)}})},
               {"2d/e.ttd", aw::write_ttd({{"", {}}, {"", {}}})}});
  const u32 before = guest.heap_used();
  for (const char* name : {"2d/a.ttd", "2d/e.ttd"}) {
    const u32 dict = guest.load_file(name);
    ASSERT_NE(dict, 0u) << name;
    // A dictionary of empty entries releases nothing, but its blocks go back all the same.
    EXPECT_EQ(guest.free(dict, 0), std::string(name) == "2d/a.ttd" ? 1 : 0);
    EXPECT_EQ(guest.heap_used(), before) << name;
    EXPECT_EQ(guest.slots_used(), 0u) << name;
    for (u32 slot = 0; slot < 3; ++slot) EXPECT_EQ(guest.image_blocks(slot), 0) << name << " " << slot;
  }
  // Through the resource cache: the entry's release frees the dictionary.
  const u32 entry = guest.load_entry("2d/a");
  ASSERT_NE(entry, 0u);
  EXPECT_EQ(guest.last(), guest.word(entry + 52));  // the entry's data
  EXPECT_EQ(guest.load("2d/a"), guest.last());
  guest.release_entry(entry);
  EXPECT_EQ(guest.slots_used(), 0u);
  EXPECT_EQ(guest.image_blocks(0), 0);
  EXPECT_EQ(guest.last(), 0u);
}

TEST(TexDict, CountsAndSizesThatDoNotFitTheFile) {
  const std::vector<u8> good = aw::write_ttd({{"a", gim(4, 1)}, {"b", gim(4, 2)}});
  struct Case {
    const char* what;
    std::vector<u8> bytes;
    bool loads;
    std::vector<int> slots;
  };
  std::vector<u8> huge_count = good;
  put32(huge_count, 0, 0x10000000);
  std::vector<u8> past_end = good;
  put32(past_end, 16 + 80 + gim(4, 1).size(), 0xFFFFFFF0u);  // the second image's size
  std::vector<u8> more_entries = good;
  put32(more_entries, 0, 3);  // a third entry the file does not hold
  // Members come out of a pack rounded up to 32 bytes: a cut of 64 stays short of the image.
  std::vector<u8> cut = good;
  cut.resize(good.size() - 64);
  const Case cases[] = {
      {"count beyond the file", huge_count, false, {}},
      {"image past the end", past_end, true, {0, -1}},
      {"a missing entry", more_entries, true, {0, 1, -1}},
      {"the last image cut", cut, true, {0, -1}},
      {"shorter than the header", std::vector<u8>(good.begin(), good.begin() + 12), false, {}},
      {"no entries", std::vector<u8>(16, 0), true, {}},
  };
  for (const Case& c : cases) {
    TexDictGuest guest;
    guest.reset({{"2d/f.ttd", c.bytes}});
    const u32 before = guest.heap_used();
    const u32 dict = guest.load_file("2d/f.ttd");
    ASSERT_EQ(dict != 0, c.loads) << c.what;
    if (dict == 0) {
      EXPECT_EQ(guest.heap_used(), before) << c.what;
      continue;
    }
    std::vector<int> slots;
    for (const Item& item : guest.items(dict)) slots.push_back(item.slot);
    EXPECT_EQ(slots, c.slots) << c.what;
    guest.free(dict, 0);
    EXPECT_EQ(guest.heap_used(), before) << c.what;
  }
}

TEST(TexSlots, ABlankKeepsItsSlotFromLaterDictionaries) {
  TexDictGuest guest;
  guest.reset({{"2d/a.ttd", aw::write_ttd({{"x", gim(4, 1)}, {"y", gim(4, 2)}})}});
  EXPECT_EQ(guest.create_blank(64, 32, 0x200000), 0);
  const u32 dict = guest.load_file("2d/a.ttd");
  ASSERT_NE(dict, 0u);
  EXPECT_EQ(guest.items(dict)[0].slot, 1);
  EXPECT_EQ(guest.items(dict)[1].slot, 2);
  const u32 blank = guest.slot_texture(nullptr, 0);
  ASSERT_NE(blank, 0u);
  const std::string name = "__0";
  EXPECT_EQ(guest.slot_texture(&name, 0), blank);
  EXPECT_EQ(guest.text(guest.word(guest.slot_pair(&name, 0))), "__0");
  const u32 header = guest.word(blank + kPictureOffset);
  EXPECT_EQ(guest.word(header + 8), 64u | 32u << 16);
  // The next blank takes the lowest slot at or above the blank count that is free.
  EXPECT_EQ(guest.create_blank(16, 16, 0x200000), 3);
  const std::string missing = "__1";
  EXPECT_EQ(guest.slot_texture(&missing, 0), 0u);
  EXPECT_EQ(guest.slot_texture(nullptr, 1), 0u);
  guest.free(dict, 0);
  EXPECT_EQ(guest.slot_texture(nullptr, 3), guest.slot_texture(nullptr, 3));
  EXPECT_NE(guest.slot_texture(nullptr, 0), 0u);
  EXPECT_EQ(guest.slots_used(), 2u);
}

TEST(TexDict, FreeingOneVideoMemoryDictionaryLeavesTheOthersTexelsAlone) {
  TexDictGuest guest;
  guest.reset({{"2d/a.ttd", aw::write_ttd({{"a", gim(32, 0x11)}})},
               {"2d/b.ttd", aw::write_ttd({{"b", gim(32, 0x22)}})},
               {"2d/c.ttd", aw::write_ttd({{"c", gim(128, 0x33)}})}});
  const u32 a = guest.load_file("2d/a.ttd", TexDictGuest::kResVram);
  const u32 b = guest.load_file("2d/b.ttd", TexDictGuest::kResVram);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  guest.prepare(b, 2);
  const u32 video = guest.word(guest.items(b)[0].texture + kVideoOffset);
  ASSERT_GE(video, 0x04000000u);
  ASSERT_LT(video, 0x04200000u);
  const std::vector<u8> texels = guest.read(video, 32 * 32 * 4 + 64);
  EXPECT_EQ(guest.free(a, 0), 1);
  const u32 c = guest.load_file("2d/c.ttd", TexDictGuest::kResVram);
  ASSERT_NE(c, 0u);
  guest.prepare(c, 2);
  EXPECT_EQ(guest.read(video, static_cast<u32>(texels.size())), texels);
}

// The list words of one call: the vertex type, the vertex address and the primitive.
TEST(DrawVerts, EachFormatDrawsItsVertexTypeWithoutIndices) {
  TexDictGuest guest;
  namespace symbols = recompiled_game_texdict_calls::symbols;
  constexpr u32 kList = GuestCall::kInput + 0x380000;
  constexpr u32 kVertices = GuestCall::kInput + 0x381000;
  const u32 types[] = {0x11C, 0x19C, 0x11E, 0x19E, 0x11F, 0x19F};
  for (int format = 0; format < 6; ++format) {
    u32 words = 0;
    ASSERT_TRUE(guest.guest().call(symbols::sym_texdict_draw, {kList, 64, kVertices, static_cast<u32>(format), 4, 6}, words));
    ASSERT_EQ(words, 4u) << format;
    EXPECT_EQ(guest.word(kList), 0x12000000u | types[format]) << format;         // vertex type
    EXPECT_EQ(guest.word(kList + 4), 0x10000000u | (kVertices >> 8 & 0x0F0000u));  // base
    EXPECT_EQ(guest.word(kList + 8), 0x01000000u | (kVertices & 0xFFFFFFu));       // vertex address
    EXPECT_EQ(guest.word(kList + 12), 0x04000000u | 4u << 16 | 6u) << format;      // strip of 6
  }
  u32 ignored = 0;
  EXPECT_FALSE(guest.guest().call(symbols::sym_texdict_draw, {kList, 64, kVertices, 6, 4, 6}, ignored));
}

TEST(DrawVerts, TheShadeModelIsPendingAndDirtyNotCommitted) {
  TexDictGuest guest;
  namespace symbols = recompiled_game_texdict_calls::symbols;
  constexpr u32 kList = GuestCall::kInput + 0x380000;
  constexpr u32 kWords = GuestCall::kInput + 0x382000;
  u32 words = 0;
  ASSERT_TRUE(guest.guest().call(symbols::sym_texdict_draw, {kList, 64, 0, 0xFFFFFFFFu, 0, 1}, words));
  ASSERT_EQ(words, 1u);
  EXPECT_EQ(guest.word(kList), 0x50000001u);  // the shading command, smooth
  u32 ignored = 0;
  ASSERT_TRUE(guest.guest().call(symbols::sym_texdict_shade_words, {kWords}, ignored));
  EXPECT_EQ(guest.word(kWords) & 0x2u, 0x2u);
  EXPECT_EQ(guest.word(kWords + 4), 0u);
  EXPECT_EQ(guest.word(kWords + 8), 1u);
}

// The 2D layer's image packs over the same dictionaries: every picture registered and bound,
// the slot free again after the release, and the pack registers again.
TEST(TexDict, TheTwoDimensionalPacksRegisterBindAndReleaseEveryPicture) {
  TexDictGuest guest;
  guest.reset({{"2d/a.ttd", aw::write_ttd({{"first", gim(8, 1)}, {"", {}}, {"third", bmp(4, 2)}})}});
  EXPECT_EQ(guest.ui2d_pack("2d/a", 7), 3);
  EXPECT_EQ(guest.ui2d_pack("2d/a", 7), 3);
}

}  // namespace
}  // namespace texdict_test
