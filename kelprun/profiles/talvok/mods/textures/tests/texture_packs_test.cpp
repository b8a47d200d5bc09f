/*
 * Checks texture replacement packs from the text of a key up to the picture handed out for a
 * texture. The first tests work on bytes in memory and compare address parts and hashes with fixed
 * or recomputed values. The TexturePacks tests write pack folders, load them, and compare the
 * printed lines and the resulting state. That state is shared through texture_packs(), so a test
 * that loads more than once calls reset_texture_packs() in between.
 */
#include "talvok/texture_mods/texture_packs.h"

#include <xxhash.h>

#include "packs/pack_hash.h"
#include "talvok/texture_mods/pack_lookup.h"
#include "texture_list_fixture.h"

namespace talvok::test {
namespace {

namespace fs = std::filesystem;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// Of 24 digits the first 16 are the address part and the last 8 the hash; the texts of 16 and 10
// digits are an address part alone, with hash 0. What follows "_" is the mip level, and "_x"
// counts as 0.
TEST(PackKeys, TextFormsBothWays) {
  struct Case {
    const char* text;
    bool parses;
    u64 address;
    u32 hash;
    int mip;
  };
  const Case cases[] = {
      {"08812340000001017a3b2c1d", true, 0x0881234000000101ULL, 0x7A3B2C1D, 0},
      {"08812340000001017A3B2C1D_0", true, 0x0881234000000101ULL, 0x7A3B2C1D, 0},
      {"08812340000001017a3b2c1d_1", true, 0x0881234000000101ULL, 0x7A3B2C1D, 1},
      {"0881234000000101", true, 0x0881234000000101ULL, 0, 0},
      {"0123456789", true, 0x0123456789ULL, 0, 0},
      {"08812340000001017a3b2c1dff", false, 0, 0, 0},
      {"g881234000000101", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"0881234000000101_x", true, 0x0881234000000101ULL, 0, 0},
  };
  for (const Case& c : cases) {
    PackKey key;
    // Starting from -1 shows that the parser sets the mip itself: a text without a suffix must
    // come back as 0.
    int mip = -1;
    ASSERT_EQ(parse_pack_key(c.text, key, mip), c.parses) << c.text;
    if (!c.parses) continue;
    EXPECT_EQ(key.address_part, c.address) << c.text;
    EXPECT_EQ(key.hash, c.hash) << c.text;
    EXPECT_EQ(mip, c.mip) << c.text;
  }
  EXPECT_EQ(format_pack_key(0x0881234000000101ULL, 0x7A3B2C1D), "08812340000001017a3b2c1d");
  EXPECT_EQ(format_pack_key(1, 2), "000000000000000100000002");
}

// Repeatable bytes, each the low 8 bits of a shifted product: byte 0 is 11 * 2654435761 >> 13 =
// 3564305, which leaves 17. The fixed values in QuickHashBothForms depend on this formula.
std::vector<u8> pattern_bytes(std::size_t n) {
  std::vector<u8> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<u8>((static_cast<u64>(i * 37 + 11) * 2654435761ULL) >> 13);
  return bytes;
}

TEST(PackHashes, QuickHashBothForms) {
  // Worked out apart from this code, by the definition's steps.
  const std::vector<u8> b = pattern_bytes(128);
  EXPECT_EQ(quick_hash(b.data(), 128, true), 0x1B55955Eu);
  EXPECT_EQ(quick_hash(b.data(), 128, false), 0x71A5357Eu);
  EXPECT_EQ(quick_hash(b.data(), 100, true), 0x0F9A3154u);  // not a multiple of 64: the plain form
  EXPECT_EQ(quick_hash(b.data(), 64, true), 0x7CE8FBA8u);
}

// The descriptor only points into the vector, so the vector must outlive it and keep its size.
TextureDescriptor descriptor(const std::vector<u8>& bytes, u32 format, int width, int height, u32 buffer_width) {
  TextureDescriptor d;
  d.address = 0x08900000;
  d.format = format;
  d.width = width;
  d.height = height;
  d.buffer_width = buffer_width;
  d.bytes = bytes.data();
  d.byte_count = static_cast<u32>(bytes.size());
  return d;
}

TEST(PackHashes, RowsOrOneBlockByTheBufferWidth) {
  const std::vector<u8> bytes = pattern_bytes(512 * 4 * 4);
  struct Case {
    const char* what;
    u32 format;
    int width, height;
    u32 buffer_width;
    u32 row_bytes, stride;  // 0 stride: one block of row_bytes
  };
  // Rows that touch are hashed as one block: two rows of 256 pixels at 4 bytes make 2048 bytes.
  // Otherwise only the texture's own part of each row counts, 1024 bytes out of every 2048 at
  // buffer width 512. In the last case 128 bits / 32 per pixel gives 4 pixels, a stride of 16
  // bytes.
  const Case cases[] = {
      {"8888 256 wide, rows of 256", 3, 256, 2, 256, 256 * 4 + 256 * 4, 0},
      {"8888 256 wide, rows of 512", 3, 256, 2, 512, 256 * 4, 512 * 4},
      {"4-bit 8 wide: bw 8 & -32 is 0, so 32", 4, 8, 4, 8, 4, 16},
      {"buffer width 0x1000 keeps 0: 128 / b", 3, 2, 2, 0x1000, 8, 16},
  };
  for (const Case& c : cases) {
    const TextureDescriptor d = descriptor(bytes, c.format, c.width, c.height, c.buffer_width);
    u32 expected = 0;
    if (c.stride == 0) {
      expected = XXH32(bytes.data(), c.row_bytes, 0xBACD7814u);
    } else {
      // Row hashes chain in order with 32-bit wraparound; since * binds before ^, two rows give
      // first * 11 ^ second.
      for (int y = 0; y < c.height; ++y)
        expected = expected * 11 ^ XXH32(bytes.data() + y * c.stride, c.row_bytes, 0xBACD7814u);
    }
    EXPECT_EQ(pack_texture_hash(d, 1), expected) << c.what;
  }
  TextureDescriptor high = descriptor(bytes, 3, 256, 2, 256);
  // Kind 2 is the 64-bit hash cut to its low 32 bits, over 2 rows * 256 pixels * 4 bytes.
  EXPECT_EQ(pack_texture_hash(high, 2), static_cast<u32>(XXH64(bytes.data(), 2048, 0xBACD7814u)));
  high.format = 8;
  EXPECT_FALSE(pack_texture_hash(high, 0).has_value());
  // 64 rows of 1024 bytes ask for 65536, but the vector holds 8192.
  TextureDescriptor outside = descriptor(bytes, 3, 256, 64, 256);  // rows past the bytes, no fetch
  EXPECT_FALSE(pack_texture_hash(outside, 0).has_value());
}

TEST(PackHashes, AddressPartsOfPlainAndPaletteTextures) {
  std::vector<u8> clut(1024);
  for (std::size_t i = 0; i < clut.size(); ++i) clut[i] = static_cast<u8>(i * 13 + 1);
  TextureDescriptor d;
  d.address = 0x48812340;
  d.size_word = 0x1F05;
  d.format = 3;
  d.clut_bytes = clut.data();
  // The high half is the address without its top bits, 0x08812340, and the low half is the size
  // word cut from 0x1F05 to 0x0F05. Format 3 leaves the palette out.
  EXPECT_EQ(pack_address_part(d), 0x0881234000000F05ULL);
  struct Case {
    const char* what;
    u32 clut_format, loaded, most;
    u32 hashed;  // palette bytes hashed
  };
  // The hashed length is the loaded bytes plus start * 16 entries, held to the largest load and to
  // 1024. The third case would reach 64 + 16 * 2 = 96 and stops at 64; the last would reach 1024 +
  // 31 * 16 * 4 = 3008.
  const Case cases[] = {
      {"16-bit entries, start 0", 1 | 0xFF << 8, 32, 32, 32},
      {"32-bit entries, start 2: 2 x 16 x 4 bytes more", 3 | 0xFF << 8 | 2 << 16, 64, 512, 64 + 128},
      {"the largest load bounds it", 1 | 1 << 16, 64, 64, 64},
      {"never past 1024", 3 | 31 << 16, 1024, 1024, 1024},
  };
  for (const Case& c : cases) {
    d.format = 5;
    d.clut_format = c.clut_format;
    d.clut_loaded = c.loaded;
    d.clut_most_loaded = c.most;
    // The low half joins size word, palette format and palette hash by xor. In the first case
    // 0x0F05 ^ 0xC500FF01 = 0xC500F004 is what meets the hash.
    const u32 low = (0xF05u ^ ((c.clut_format & 0xFFFFFF) | 0xC5000000u)) ^ XXH32(clut.data(), c.hashed, 0xC0108888u);
    EXPECT_EQ(pack_address_part(d), 0x0881234000000000ULL | low) << c.what;
  }
}

class TexturePacks : public TextureListTest {
 protected:
  std::string load() {
    return printed([] {
      texture_packs_setup();
      load_texture_packs();
    });
  }
  const TexturePack& pack(std::size_t i) const { return texture_packs().packs.at(i); }
};

// The root pack comes first and the folders follow by name, so b is index 2. The top-level exports
// folder is passed over, but deep/exports is a pack. A folder inside a pack belongs to it:
// a/inner/textures.ini is not read, yet the picture beside it counts for a. With no textures,
// ranges_only is not kept.
TEST_F(TexturePacks, PacksInTheirOrderWithTheirLines) {
  write_pack_file("textures.ini", "[hashes]\n0000000100000002aaaaaaaa = top.png\n");
  write_pack_file(
      "b/textures.ini",
      "\xEF\xBB\xBF[Options]\nHash = XXH32\ncharacter = abc\nCOSTUME = 2\n"
      "[hashes]\nzz = bad.png\n000000000000000300000004 = b.png\n000000000000000300000005_1 = mip.png\n"
      "000000000000000300000006 = ../up.png\n000000000000000300000007 = /etc/passwd\n000000000000000300000008 =\n");
  write_pack_file("a/textures.ini", "[hashRanges]\n1 = 2\n3 = 4\n[hashes]\n0000000100000002 = a.png\n");
  write_pack_file("a/inner/textures.ini", "[hashes]\n0000000900000009 = x.png\n");
  write_pack_file("a/inner/0000000a0000000b.PNG", "not read here");
  write_pack_file("exports/textures.ini", "[hashes]\n0000000100000002 = e.png\n");
  write_pack_file("deep/exports/textures.ini", "[options]\nhash = xxh64\n[hashes]\n0000000100000002 = d.png\n");
  write_pack_file("ranges_only/textures.ini", "[reducehashranges]\n1 = 2\n");
  // Two ranges give one line. In b only the unreadable key is reported; the mip 1 entry and the
  // paths leading out of the pack are dropped silently.
  EXPECT_EQ(load(),
            "[texture mods] pack textures: 1 texture(s), hash quick\n"
            "[texture mods] a/textures.ini: [hashranges] is not supported; its textures are hashed whole\n"
            "[texture mods] pack a: 2 texture(s), hash quick\n"
            "[texture mods] b/textures.ini line 6: \"zz\" is not a texture key; left out\n"
            "[texture mods] pack b: 2 texture(s), hash xxh32, for abc Color 2\n"
            "[texture mods] pack deep/exports: 1 texture(s), hash xxh64\n"
            "[texture mods] ranges_only/textures.ini: [reducehashranges] is not supported; its textures are "
            "hashed whole\n");
  const TexturePacksState& s = texture_packs();
  ASSERT_EQ(s.packs.size(), 4u);
  EXPECT_EQ(pack(1).textures.at({0x0000000A0000000BULL, 0}), "inner/0000000a0000000b.PNG");  // the outer pack's
  EXPECT_EQ(pack(2).costume, 1);
  EXPECT_EQ(pack(2).textures.at({3, 4}), "b.png");
  // An empty value keeps its key, with no file name, and counts as a texture.
  EXPECT_EQ(pack(2).textures.at({3, 8}), "");
  EXPECT_FALSE(pack(2).textures.contains({3, 6}));
  EXPECT_FALSE(pack(2).textures.contains({3, 7})) << "an absolute file names no file of the pack";
  EXPECT_EQ(s.pack_texture_total, 6u);
  EXPECT_TRUE(s.character_packs);
  // The kinds are quick for the root pack and a, xxh32 for b and xxh64 for deep/exports.
  EXPECT_TRUE(s.hash_kinds_used[0] && s.hash_kinds_used[1] && s.hash_kinds_used[2]);
  EXPECT_EQ(texture_mods_summary(), "4 pack(s), 6 replacement(s)");
}

TEST_F(TexturePacks, CostumesClampAndLinesWinOverNames) {
  // The index is one less than the number written, held to 0-3; a text that is no number gives 0.
  for (const auto& [value, index] : {std::pair{"0", 0}, std::pair{"-3", 0}, std::pair{"5", 3}, std::pair{"x", 0}}) {
    TexturePack p;
    read_pack_list_text(p, std::string("[options]\ncostume=") + value + "\n");
    EXPECT_EQ(p.costume, index) << value;
  }
  write_pack_file("0000000100000002.png", "x");
  write_pack_file("textures.ini", "[hashes]\n0000000100000002 = other.png\n");
  load();
  EXPECT_EQ(pack(0).textures.at({0x0000000100000002ULL, 0}), "other.png");
}

// The root pack does not take pictures from subfolders, so it stays empty and prints nothing. Pack
// a does, so it meets the bad name, loses that one picture and keeps the other.
TEST_F(TexturePacks, APictureUnderAFolderNameThatIsNotUtf8IsLeftOutWithALine) {
  write_pack_file("textures.ini", "");
  write_pack_file("sub\xFF/0000000100000002.png", "x");
  write_pack_file("sub/0000000300000004.png", "x");
  write_pack_file("a/textures.ini", "");
  write_pack_file("a/sub\xFF/0000000100000002.png", "x");
  write_pack_file("a/0000000300000004.png", "x");
  EXPECT_EQ(load(),
            "[texture mods] a: a picture's folder name is not UTF-8; left out\n"
            "[texture mods] pack a: 1 texture(s), hash quick\n");
}

TEST_F(TexturePacks, TheSevenKeyFormsInTheirOrder) {
  const u64 a = 0x0881234000000F05ULL, low = 0xF05, high = 0x0881234000000000ULL;
  const u32 h = 0xCAFEF00D;
  // These stand in lookup order, with 0 for a part left out of the key. Each round removes the
  // form that answered, so the next one has to.
  const struct {
    PackKey key;
    bool with_ignore_address;
  } forms[] = {{{a, h}, true},     {{low, 0}, true},   {{a, 0}, false}, {{low, h}, true},
               {{high, h}, false}, {{high, 0}, false}, {{0, h}, true}};
  for (bool ignore : {false, true}) {
    TexturePack pack;
    pack.ignore_address = ignore;
    for (std::size_t i = 0; i < std::size(forms); ++i) pack.textures[forms[i].key] = "form" + std::to_string(i + 1);
    for (std::size_t i = 0; i < std::size(forms); ++i) {
      const auto found = find_in_pack(pack, a, h);
      ASSERT_TRUE(found.has_value());
      // The first form present answers; with ignore_address the address forms are skipped.
      std::size_t first = i;
      while (ignore && !forms[first].with_ignore_address) ++first;
      EXPECT_EQ(*found, "form" + std::to_string(first + 1)) << "ignore " << ignore << " from form " << i + 1;
      pack.textures.erase(forms[i].key);
      // Form 4 answers in place of 3, and 7 in place of 5, so the answering form goes too and the
      // loop resumes after it. Form 6 stays in the map, and the last lookup must still find
      // nothing.
      if (ignore && first != i) pack.textures.erase(forms[first].key), i = first;
    }
    EXPECT_FALSE(find_in_pack(pack, a, h).has_value());
  }
}

TEST_F(TexturePacks, PicturesFitTheTexture) {
  struct Case {
    int width, height;  // the picture's, for a 128 x 64 texture
    int fitted_width, fitted_height;
    const char* line;
  };
  // A picture of 40 times the texture comes down to 8x while one of 32 times is kept, so the scale
  // is not simply the nearest one below.
  const Case cases[] = {
      {256, 128, 256, 128, "(256x128) for a 128x64 texture, drawn at 2x"},
      {300, 100, 256, 128, "(300x100) for a 128x64 texture, drawn at 2x"},
      {5120, 2560, 1024, 512, "(5120x2560) for a 128x64 texture, drawn at 8x"},
      {4096, 2048, 4096, 2048, "(4096x2048) for a 128x64 texture, drawn at 32x"},
  };
  for (const Case& c : cases) {
    // Each round rewrites the same p.png, so what was loaded for the previous size has to go
    // first.
    reset_texture_packs();
    write_picture("packs/p.png", pattern(c.width, c.height));
    write_pack_file("textures.ini", "[hashes]\n0000000100000002 = p.png\n");
    load();
    const RgbaPicture* picture = nullptr;
    EXPECT_EQ(printed([&] { picture = pack_picture(pack(0), "p.png", 128, 64); }),
              std::string("[texture mods] textures/p.png ") + c.line + "\n");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, c.fitted_width);
    EXPECT_EQ(picture->height, c.fitted_height);
  }
  // One file for two sizes: made twice; a missing file once reported.
  EXPECT_NE(pack_picture(pack(0), "p.png", 64, 32), pack_picture(pack(0), "p.png", 128, 64));
  EXPECT_EQ(printed([&] { EXPECT_EQ(pack_picture(pack(0), "none.png", 8, 8), nullptr); }),
            "[texture mods] textures/none.png could not be read as a picture; left out\n");
  EXPECT_EQ(printed([&] { EXPECT_EQ(pack_picture(pack(0), "none.png", 8, 8), nullptr); }), "");
  EXPECT_EQ(pack_picture(pack(0), "", 8, 8), nullptr);
}

TEST_F(TexturePacks, TheFirstPackHoldingTheKeyAnswersPictureOrNot) {
  std::vector<u8> bytes = pattern_bytes(16 * 16 * 4);
  TextureDescriptor d = descriptor(bytes, 3, 16, 16, 16);
  d.size_word = 4 | 4 << 8;
  // Kind 0 matches the packs below, whose lists name no hash and so use quick. The 16 * 16 * 4
  // bytes are all there, so the optional holds a value.
  const u32 hash = *pack_texture_hash(d, 0);
  const std::string key = format_pack_key(pack_address_part(d), hash);
  write_pack_file("a/textures.ini", "[hashes]\n" + key + " = missing.png\n");
  write_picture("packs/b/p.png", pattern(32, 32));
  write_pack_file("b/textures.ini", "[hashes]\n" + key + " = p.png\n");
  load();
  printed([&] { EXPECT_EQ(find_pack_replacement(d, {}), nullptr); });
  // With a gone, b is the first pack holding the key; before, the missing picture in a ended the
  // search without trying b.
  reset_texture_packs();
  fs::remove_all(folder() / "packs" / "a");
  load();
  const RgbaPicture* picture = nullptr;
  printed([&] { picture = find_pack_replacement(d, {}); });
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 32);
  // Custom textures off: no pack answers.
  texture_mods_settings().custom_textures = false;
  EXPECT_EQ(find_pack_replacement(d, {}), nullptr);
}

}  // namespace
}  // namespace talvok::test
