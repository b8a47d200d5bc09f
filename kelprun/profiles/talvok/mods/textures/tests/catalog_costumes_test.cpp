// The catalog learning fighters' costumes from a test-made disc, as the fighter-model hook
// tells it of each load.
#include <gtest/gtest.h>

#include "catalog_pictures.h"
#include "kelprun/runtime.h"
#include "support/booted_kernel.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/iso_writer.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "talvok/io/umd.h"
#include "talvok/kernel/disc_reader.h"
#include "talvok/texture_mods/catalog_owners.h"
#include "talvok/texture_mods/texture_catalog.h"
#include "talvok/texture_mods/texture_mods_inputs.h"
#include "talvok/texture_mods/texture_packs.h"
#include "talvok_guest_addresses.h"

namespace talvok::test {
namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kCodes = 0x08B00000;  // the code texts the test's code table points at

std::string text_of(const std::vector<u8>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string ttd(const std::string& name, int bits, u32 seed) {
  return text_of(ttd_of({disc_picture(name, bits, 16, 16, 16, seed)}));
}

// Gives each test a disc of small packs, a booted kernel and guest tables of fighter codes and
// costume counts. The catalog, pack state and hooks are shared by the process, so they are reset
// both before and after.
class CatalogCostumesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_texture_catalog();
    reset_texture_packs();
    kelprun::HookRegistry<TextureModsInputs>::reset();
    disc_writer::IsoWriter iso;
    const std::string chr = "PSP_GAME/USRDIR/data/fpack/chr/";
    // Each of the four colour packs has six .ttd entries and one .gim, which is where the "6 .ttd
    // entries" in the expected messages comes from. The names no_slash, too_short and elsewhere
    // sit at paths that must yield no pictures.
    for (int colour = 0; colour < 4; ++colour) {
      const std::string n = "0" + std::to_string(colour);
      iso.add_file(chr + "abc/" + n + "00.fpk",
                   disc_writer::write_fpk({{"chr/abc/" + n + "00.ttd", ttd("body", 8, colour + 1), true},
                                           {"chr/abc/0400.ttd", ttd("alt_body", 8, colour + 11), true},
                                           {"eft/chr/abc/0000.ttd", ttd("face_glow", 4, colour + 21), true},
                                           {"eft/chr/abc.ttd", ttd("no_slash", 4, 40), true},
                                           {"chr/abc/00.ttd", ttd("too_short", 4, 41), true},
                                           {"other/x.ttd", ttd("elsewhere", 4, 42), true},
                                           {"chr/abc/0000.gim", "not a picture set", true}}));
    }
    // One path is in upper case and the other belongs to "abc", so the test can tell an owner read
    // from the entry's path from one read from the pack's name.
    iso.add_file(chr + "def/0000.fpk", disc_writer::write_fpk({{"CHR/DEF/0000.TTD", ttd("buki", 8, 50), true},
                                                               {"chr/abc/0000.ttd", ttd("guest", 8, 51), true}}));
    const std::string data = "PSP_GAME/USRDIR/data/fpack/";
    // The third entry must stay out of the common pictures, though it lies in the same pack as the
    // first two.
    iso.add_file(data + "2d/cmn/0000.fpk",
                 disc_writer::write_fpk({{"2d/game/0000.ttd", ttd("gauge", 8, 60), true},
                                         {"2d/game/1000.ttd", ttd("ko", 8, 61), true},
                                         {"2d/game/2000.ttd", ttd("not_listed", 8, 62), true}}));
    iso.add_file(data + "2d/result/0000.fpk",
                 disc_writer::write_fpk({{"2d/result/2000.ttd", ttd("win", 8, 63), true}}));
    iso.add_file(data + "eft/cmn/0000.fpk", disc_writer::write_fpk({{"eft/cmn/0001.ttd", ttd("spark", 4, 64), true},
                                                                    {"EFT/CMN/0002.ttd", ttd("case", 4, 65), true}}));
    rt.set_disc_image_path(test_support::write_image(dir.path() / "disc.iso", iso.build()));
    test_support::boot_test_kernel(rt);
    install_umd(rt);
    install_io(rt);
    // Fighters 1 "abc", 2 "def", 3 "ghi" (no pack), 4 and 5 "jkl" and "mno"; 6 "abc" again.
    const char* codes[] = {"abc", "def", "ghi", "jkl", "mno", "abc"};
    for (u32 id = 1; id <= 6; ++id) {
      // The texts lie 16 bytes apart, each of three letters and a closing zero; fighter 2 has its
      // text at kCodes + 32.
      const u32 text = kCodes + 16 * id;
      for (u32 i = 0; i < 4; ++i) rt.memory.store8(text + i, i < 3 ? static_cast<u8>(codes[id - 1][i]) : 0);
      rt.memory.store32(TALVOK_GUEST_CHAR_CODE_TABLE + 4 * id, text);
      // Counts of 0 and 9 lie outside the 1 to 4 costumes that the character list shows. Fighter 6
      // repeats "abc" with 9, while the list is expected to show the 2 of fighter 1.
      rt.memory.store32(TALVOK_GUEST_CHAR_COSTUME_COUNTS + 4 * id, id == 1 ? 2 : id == 2 ? 0 : 9);
    }
  }
  // The disc image is closed here, before the temporary folder that holds it is destroyed with the
  // fixture's members.
  void TearDown() override {
    close_disc_image();
    reset_io_snapshots();
    reset_disc_reader();
    test_support::end_test_kernel();
    reset_texture_catalog();
    reset_texture_packs();
    kelprun::HookRegistry<TextureModsInputs>::reset();
  }
  template <typename Call>
  std::string printed(Call call) {
    ::testing::internal::CaptureStdout();
    call();
    return ::testing::internal::GetCapturedStdout();
  }
  // One text for each picture as owner/colour/region/name, in catalog order, so comparisons check
  // the order as well.
  std::vector<std::string> pictures() const {
    std::vector<std::string> out;
    for (const CatalogPicture& p : texture_catalog().pictures) {
      out.push_back(p.owner + "/" + std::to_string(p.colour) + "/" + std::to_string(p.region) + "/" + p.name);
    }
    return out;
  }

  kelprun::Runtime rt{0x2000000};
  test_support::TempDir dir;
};

using Names = std::vector<std::string>;

// Color 1 yields two pictures: body for its own colour, and face_glow under colour -1. alt_body is
// left for the costumes from 4 up. The second call must print nothing, which shows that neither
// the common pictures nor the costume is read again.
TEST_F(CatalogCostumesTest, ACostumeOnceWithTheCommonPicturesFirst) {
  EXPECT_EQ(printed([&] { catalog_costume(rt, 1, 0); }),
            "[texture mods] catalog: 4 battle HUD and effect pictures\n"
            "[texture mods] catalog: ABC Color 1: 2 pictures from 6 .ttd entries\n");
  EXPECT_EQ(pictures(), (Names{"hud/-1/0/gauge", "hud/-1/2/ko", "hud/-1/2/win", "hud/-1/1/spark", "abc/0/2/body",
                               "abc/-1/4/face_glow"}));
  EXPECT_EQ(printed([&] { catalog_costume(rt, 1, 0); }), "") << "read once";
  EXPECT_EQ(texture_catalog().learned_costumes, (std::set<std::string>{"abc/0"}));
}

// Costume 5 is colour 1 in its second form: it is announced as Color 2 and learned as "abc/1l",
// apart from the "abc/1" of costume 1. It brings three pictures, as alt_body now counts too.
TEST_F(CatalogCostumesTest, CostumesFromFourUpHaveTheirOwnKeyAndTakeTheFourthEntries) {
  catalog_costume(rt, 1, 1);
  // The size before the second load marks where its pictures begin, since body and face_glow are
  // already there from the first.
  const std::size_t before = texture_catalog().pictures.size();
  EXPECT_EQ(printed([&] { catalog_costume(rt, 1, 5); }),
            "[texture mods] catalog: ABC Color 2: 3 pictures from 6 .ttd entries\n");
  const Names all = pictures();
  EXPECT_EQ(Names(all.begin() + static_cast<long>(before), all.end()),
            (Names{"abc/1/2/body", "abc/1/2/alt_body", "abc/-1/4/face_glow"}));
  EXPECT_EQ(texture_catalog().learned_costumes, (std::set<std::string>{"abc/1", "abc/1l"}));
}

// The upper-case entry must still be owned by "def", and the guest entry by "abc" although it came
// from the pack of "def".
TEST_F(CatalogCostumesTest, OwnersComeFromTheEntriesPaths) {
  catalog_costume(rt, 2, 0);
  const Names all = pictures();
  // Only the last two are compared, because the common pictures were added before them.
  EXPECT_EQ(Names(all.end() - 2, all.end()), (Names{"def/0/3/buki", "abc/0/2/guest"}));
}

TEST_F(CatalogCostumesTest, AMissingPackSaysWhyAndNoCodeLearnsNothing) {
  // Learned beforehand, so that their message does not mix with the one compared below.
  catalog_common_pictures(rt);
  EXPECT_EQ(printed([&] { catalog_costume(rt, 3, 2); }),
            "[texture mods] catalog: GHI Color 3: 0 pictures from 0 .ttd entries (no such pack)\n");
  // Fighters 97 and 0 have no code, so they print nothing and are not counted as loaded. The one
  // loaded fighter at the end is 3, which counts despite its missing pack.
  EXPECT_EQ(printed([&] { catalog_costume(rt, 97, 0); }), "");
  EXPECT_EQ(printed([&] { catalog_costume(rt, 0, 0); }), "");
  EXPECT_EQ(texture_catalog().loaded_fighters.size(), 1u);
}

// Loading "abc" again moves it to the end instead of listing it twice, leaving "def" as the
// oldest. The three further fighters make five, so "def" drops out. Costume 6 is recorded as
// colour 2, that is 6 - 4.
TEST_F(CatalogCostumesTest, TheLastFourFightersLoaded) {
  using Pairs = std::vector<CatalogOwner>;
  catalog_costume(rt, 1, 0);
  catalog_costume(rt, 2, 1);
  catalog_costume(rt, 1, 0);
  EXPECT_EQ(texture_catalog().loaded_fighters, (Pairs{{"def", 1}, {"abc", 0}}));
  catalog_costume(rt, 3, 0);
  catalog_costume(rt, 4, 0);
  catalog_costume(rt, 5, 6);
  EXPECT_EQ(texture_catalog().loaded_fighters, (Pairs{{"abc", 0}, {"ghi", 0}, {"jkl", 0}, {"mno", 2}}));
}

TEST_F(CatalogCostumesTest, CharacterListFromTheLobbyThenTheCatalog) {
  catalog_costume(rt, 2, 0);  // pictures of "def" and "abc"
  // The second "jkl" must not add a row or change the name, and the empty name of "def" must be
  // filled by the hook below.
  texture_mods_inputs().lobby_faces = [] {
    return std::vector<std::pair<std::string, std::string>>{{"jkl", "Jakal"}, {"def", ""}, {"jkl", "Again"}};
  };
  // Returns the code unchanged for fighters it does not know; the list is expected to show "abc"
  // as "ABC" then.
  texture_mods_inputs().fighter_display_name = [](const std::string& code) {
    return code == "def" ? std::string("Defender") : code;
  };
  // A local row with a defaulted comparison lets the whole list be checked at once, order
  // included.
  struct Row {
    std::string code, name;
    int costumes;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows;
  for (const CatalogCharacter& c : catalog_characters(rt)) rows.push_back({c.code, c.name, c.costumes});
  // abc counts 2 costumes, def 0 (taken as 1), jkl 9 (taken as 4).
  EXPECT_EQ(rows, (std::vector<Row>{{"jkl", "Jakal", 4}, {"def", "Defender", 1}, {"abc", "ABC", 2}}));
  // The lobby's name is still known after the list was made, while a code that nobody named is
  // shown in capitals.
  EXPECT_EQ(catalog_display_name("jkl"), "Jakal");
  EXPECT_EQ(catalog_display_name("zzz"), "ZZZ");
}

}  // namespace
}  // namespace talvok::test
