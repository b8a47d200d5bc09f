/*
 * Checks how face sheets are read from a character's packed files, found in guest memory and
 * redirected to one another to show an expression. The sheets are built from small seeds, so one
 * seed gives both the picture in a file and the copy placed in memory, and a search can match the
 * two. The fixture answers pack reads from eye_file_ and mouth_file_ and gathers the alias calls
 * in aliases_. A test that loads an actor must fill those files and place the copies first; it
 * then changes the FaceSet and calls apply_faces to see which addresses are redirected.
 */
#include <gtest/gtest.h>

#include <map>

#include "talvok/asset_writer/tim2_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/viewer/faces.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

namespace aw = asset_writer;
using kelprun::u8;

// A 16 x 8 four-bit sheet (64 bytes) whose bytes and 16 colours follow from the seed.
aw::Tim2Picture sheet_picture(u8 seed) {
  aw::Tim2Picture picture;
  picture.image_type = 4;
  picture.width = 16;
  picture.height = 8;
  std::vector<u8> pixels(64);
  // The arithmetic wraps at 256. As 11 is odd, the 64 bytes of a sheet are all different, and
  // neighbouring seeds already differ in the first byte: seed 1 starts with 38, seed 2 with 75.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<u8>(seed * 37 + i * 11 + 1);
  picture.levels = {pixels};
  picture.palette_type = 3;
  picture.colours = 16;
  for (int c = 0; c < 16; ++c) {
    // Four bytes a colour make a palette of 64 bytes. For seed 3, colour 2 is 5, 8, 198, 0x80,
    // which the first test checks.
    for (u8 v : {static_cast<u8>(seed + c), static_cast<u8>(seed * 2 + c), static_cast<u8>(200 - c), u8{0x80}}) {
      picture.palette.push_back(v);
    }
  }
  return picture;
}

std::vector<u8> sheet_file(const std::vector<std::pair<std::string, u8>>& sheets) {
  std::vector<aw::TtdEntry> entries;
  for (const auto& [name, seed] : sheets) entries.push_back({name, aw::write_tim2({sheet_picture(seed)})});
  return aw::write_ttd(entries);
}

class FacesTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    // Clears 0x08900000 up to 0x08A00000, the range the tests place their sheets in, so that a
    // copy left by an earlier test is not found again.
    memory().zero(0x08900000, 0x100000);
    viewer_links().set_vram_alias = [this](u32 address, u32 alias) {
      ++alias_calls_;
      // Alias 0, or the address itself, ends a redirection, so aliases_ holds just the ones in
      // force.
      if (alias == 0 || alias == address) {
        aliases_.erase(address);
      } else {
        aliases_[address] = alias;
      }
    };
    viewer_links().read_pack_entry = [this](kelprun::Runtime&, const std::string& pack, const std::string& entry,
                                            std::vector<u8>& bytes, std::string&) {
      packs_.push_back(pack + " " + entry);
      // The entry name decides the answer whatever the character code is, so "abc" and "def" get
      // the same sheets.
      const bool eyes = entry.find("/0099.ttd") != std::string::npos;
      bytes = eyes ? eye_file_ : mouth_file_;
      // An empty file counts as a failed read; a test gives a character no mouth sheets by leaving
      // mouth_file_ alone.
      return !bytes.empty();
    };
  }
  void TearDown() override { viewer_testing::reset_viewer(); }
  static kelprun::GuestMemory& memory() { return viewer_testing::test_runtime().memory; }

  // The sheet's bytes at `address` and, unless `gap` is negative, its palette `gap` bytes after.
  void place(u8 seed, u32 address, int gap) {
    const aw::Tim2Picture picture = sheet_picture(seed);
    memory().copy_in(address, picture.levels[0]);
    if (gap >= 0) memory().copy_in(address + 64 + static_cast<u32>(gap), picture.palette);
  }

  std::string load(int actor, const std::string& code) {
    testing::internal::CaptureStdout();
    load_actor_faces(viewer_testing::test_runtime(), actor, code);
    return testing::internal::GetCapturedStdout();
  }

  std::vector<u8> eye_file_, mouth_file_;
  std::vector<std::string> packs_;
  std::map<u32, u32> aliases_;
  int alias_calls_ = 0;
};

TEST_F(FacesTest, SheetsReadFromASetMadeByTheAssetWriter) {
  // Only the start of a name is compared, so "eyebrow" passes for "eye" while "ey" is too short.
  // The sheets keep the order of the file, and an empty prefix takes all four.
  const std::vector<u8> file = sheet_file({{"eye_open", 1}, {"mouth_a", 2}, {"eyebrow", 3}, {"ey", 4}});
  const std::vector<FaceSheet> eyes = read_face_sheets(file, "eye");
  ASSERT_EQ(eyes.size(), 2u);
  EXPECT_EQ(eyes[0].name, "eye_open");
  EXPECT_EQ(eyes[1].name, "eyebrow");
  EXPECT_EQ(eyes[0].pixels, sheet_picture(1).levels[0]);
  ASSERT_EQ(eyes[1].first_colours.size(), 16u);
  EXPECT_EQ(eyes[1].first_colours[2].r, 5);
  EXPECT_EQ(eyes[1].first_colours[2].g, 8);
  EXPECT_EQ(eyes[1].first_colours[2].b, 198);
  EXPECT_EQ(read_face_sheets(file, "").size(), 4u);
  EXPECT_EQ(read_face_sheets(file, "mouth").size(), 1u);
}

TEST_F(FacesTest, DamagedEntriesGiveFewerSheetsAndEnd) {
  const std::vector<u8> file = sheet_file({{"eye_a", 1}, {"eye_b", 2}});
  struct Case {
    const char* what;
    std::size_t at;
    u32 value;
    std::vector<std::string> names;
  };
  // A 16-byte file header and the 80 bytes at the head of the first record put its picture at byte
  // 96. Within the picture the palette size is at 20, the image size at 24 and the colour count at
  // 30.
  const std::size_t payload = 16 + 80;
  const std::vector<std::string> second_only{"eye_b"};
  for (const Case& c : {
           // The next record is at offset + 80 + size, in 32 bits. From offset 16, size 0xFFFFFFF0
           // leads to 80, inside the first record, and 0u - 80u leads back to 16. Both must end
           // the walk after eye_a instead of repeating it.
           Case{"the first record's size wraps the next offset", 16, 0xFFFFFFF0u, {"eye_a"}},
           Case{"the first record's size leads back to itself", 16, 0u - 80u, {"eye_a"}},
           Case{"image size past the entry", payload + 24, 0x7FFFFFFFu, second_only},
           Case{"image and palette sizes wrap in 32 bits", payload + 20, 0xFFFFFFC0u, second_only},
           Case{"image size below 64", payload + 24, 63, second_only},
           Case{"a record count past the records", 0, 1000, {"eye_a", "eye_b"}},
       }) {
    std::vector<u8> damaged = file;
    // Overwrites four bytes, lowest first, as the file stores its numbers.
    for (int i = 0; i < 4; ++i) damaged[c.at + i] = static_cast<u8>(c.value >> (8 * i));
    std::vector<std::string> names;
    for (const FaceSheet& sheet : read_face_sheets(damaged, "eye")) {
      names.push_back(sheet.name);
      EXPECT_EQ(sheet.pixels.size(), 64u) << c.what;
    }
    EXPECT_EQ(names, c.names) << c.what;
  }
  // 15 bytes are one short of the file header, so not even the record count may be used.
  EXPECT_TRUE(read_face_sheets(std::vector<u8>(file.begin(), file.begin() + 15), "eye").empty());
  // One colour, or two-byte entries, give no colours.
  std::vector<u8> one_colour = file;
  one_colour[payload + 30] = 1;
  one_colour[payload + 31] = 0;
  EXPECT_TRUE(read_face_sheets(one_colour, "eye")[0].first_colours.size() <= 1);
  std::vector<u8> narrow = file;
  // The palette size was 64, so changing its lowest byte is enough.
  narrow[payload + 20] = 32;  // 16 colours in 32 bytes: two bytes each
  EXPECT_TRUE(read_face_sheets(narrow, "eye")[0].first_colours.empty());
}

TEST_F(FacesTest, ASheetAtTwoAddressesWithItsPalettes) {
  std::vector<FaceSheet> sheets = read_face_sheets(sheet_file({{"eye_a", 7}, {"eye_b", 8}}), "eye");
  // Gap 32 puts this palette at 0x08900060. The second copy gets none, and its place in the
  // palettes list must hold 0 so that the list stays in step with the addresses.
  place(7, 0x08900000, 32);
  place(7, 0x08940010, -1);
  place(8, 0x08980000, 0);
  memory().copy_in(0x08990001, sheet_picture(7).levels[0]);  // not on a 16-byte step
  find_sheet_pixels(viewer_testing::test_runtime(), kFaceSearchStart, kFaceSearchLength, sheets);
  // Has to follow the pixel search, because it starts from the addresses that search stored in the
  // sheets.
  find_sheet_cluts(viewer_testing::test_runtime(), sheets);
  EXPECT_EQ(sheets[0].addresses, (std::vector<u32>{0x08900000, 0x08940010}));
  EXPECT_EQ(sheets[0].palettes, (std::vector<u32>{0x08900000 + 64 + 32, 0}));
  EXPECT_EQ(sheets[1].addresses, (std::vector<u32>{0x08980000}));
  EXPECT_EQ(sheets[1].palettes, (std::vector<u32>{0x08980000 + 64}));
  // A range outside guest memory is not searched.
  std::vector<FaceSheet> outside = read_face_sheets(sheet_file({{"eye_a", 7}}), "eye");
  // The range would end at 0x0A100000, beyond the end of guest memory.
  find_sheet_pixels(viewer_testing::test_runtime(), 0x09F00000, 0x00200000, outside);
  EXPECT_TRUE(outside[0].addresses.empty());
}

TEST_F(FacesTest, ExpressionsCycleThroughTheAliases) {
  eye_file_ = sheet_file({{"eye_a", 10}, {"eye_b", 11}});
  mouth_file_ = sheet_file({{"mouth_a", 12}, {"mouth_b", 13}});
  place(10, 0x08900000, 0);
  // The second copy of eye_a has its palette at 0x08910050, 16 bytes further from its pixels than
  // the first, so pixels and palette need an alias of their own.
  place(10, 0x08910000, 16);
  place(11, 0x08920000, 0);
  place(12, 0x08930000, 0);
  place(13, 0x08940000, 0);
  const std::string log = load(0, "abc");
  EXPECT_EQ(packs_, (std::vector<std::string>{
                        "disc0:/PSP_GAME/USRDIR/data/fpack/chr/abc/0000.fpk chr/abc/0099.ttd",
                        "disc0:/PSP_GAME/USRDIR/data/fpack/chr/abc/0000.fpk chr/abc/0098.ttd"}));
  EXPECT_EQ(log,
            "[viewer] faces of abc (actor 1): 2 eye sheets, 2 mouth sheets; eye_a@8900000,8910000, eye_b@8920000, "
            "mouth_a@8930000, mouth_b@8940000,\n");
  EXPECT_TRUE(aliases_.empty());
  FaceSet& set = viewer_faces()[0];
  EXPECT_FALSE(face_set_incomplete(set));

  // Expressions count from 1. Both copies of eye_a now lead to eye_b, whose own addresses get no
  // alias.
  set.expression = 2;  // eye_b everywhere
  apply_faces();
  EXPECT_EQ(aliases_, (std::map<u32, u32>{{0x08900000, 0x08920000},
                                          {0x08900040, 0x08920040},
                                          {0x08910000, 0x08920000},
                                          {0x08910050, 0x08920040}}));
  // The aliases of the last choice must go, or 0x08900000 would still lead to eye_b. The other
  // copy of eye_a is redirected to the first as well.
  set.expression = 1;  // eye_a: its first copy with a palette
  apply_faces();
  EXPECT_EQ(aliases_, (std::map<u32, u32>{{0x08910000, 0x08900000},
                                          {0x08910050, 0x08900040},
                                          {0x08920000, 0x08900000},
                                          {0x08920040, 0x08900040}}));
  // Expression 0 means no choice and withdraws the aliases, both through the link and in the set's
  // own record.
  set.expression = 0;
  apply_faces();
  EXPECT_TRUE(aliases_.empty());
  EXPECT_TRUE(set.aliases.empty());

  // The mouth works beside the eyes: with expression 0 only the mouth_a addresses are redirected.
  set.speaking = true;
  set.mouth = 1;
  apply_faces();
  EXPECT_EQ(aliases_, (std::map<u32, u32>{{0x08930000, 0x08940000}, {0x08930040, 0x08940040}}));
}

TEST_F(FacesTest, TheSameCharacterOnBothSidesShowsActorOnesChoice) {
  eye_file_ = sheet_file({{"eye_a", 20}, {"eye_b", 21}});
  place(20, 0x08900000, 0);
  place(21, 0x08920000, 0);
  load(0, "abc");
  load(1, "abc");
  // Both sets found the same two addresses. Actor one wants eye_b to show eye_a and actor two the
  // reverse; obeying both would swap the sheets, so just the first is kept.
  viewer_faces()[0].expression = 1;
  viewer_faces()[1].expression = 2;
  apply_faces();
  EXPECT_EQ(aliases_.at(0x08920000), 0x08900000u);
  EXPECT_EQ(aliases_.count(0x08900000), 0u);
  // No mouth sheets and the eyes found: complete.
  EXPECT_FALSE(face_set_incomplete(viewer_faces()[1]));
}

TEST_F(FacesTest, ALoadKeepsTheSwitchesAndTheDrawnPalettesOfTheSameCode) {
  eye_file_ = sheet_file({{"eye_a", 30}});
  place(30, 0x08900000, 0);
  FaceSet& set = viewer_faces()[0];
  load(0, "abc");
  set.expression = 1;
  set.speaking = true;
  // Maps a sheet's address to the palette it was drawn with. It holds for one character only, so
  // loading "def" must empty it.
  set.drawn_palettes[0x08900000] = 0x08900040;
  load(0, "abc");
  EXPECT_EQ(set.expression, 1);
  EXPECT_TRUE(set.speaking);
  EXPECT_EQ(set.drawn_palettes.size(), 1u);
  load(0, "def");
  EXPECT_TRUE(set.drawn_palettes.empty());
  EXPECT_EQ(set.code, "def");
  // Without mouth sheets found twice a set with mouths is incomplete; without eyes too.
  set.mouth_sheets.resize(2);
  // Any address marks a sheet as found; the second mouth sheet still has none.
  set.mouth_sheets[0].addresses = {1};
  EXPECT_TRUE(face_set_incomplete(set));
  set.eye_sheets.clear();
  set.mouth_sheets.clear();
  EXPECT_TRUE(face_set_incomplete(set));
}

}  // namespace
}  // namespace talvok
