// The lobby's faces from the select screen's data on a test-made disc: the slots read in
// order with empty ones, character number 92 and a second slot of one fighter skipped; one
// log line when the data or its pack is missing or the data is short; names from the roster.
#include "talvok/menu_pictures/lobby_faces.h"

#include <gtest/gtest.h>

#include "kelprun/runtime.h"
#include "support/menu_disc.h"
#include "support/temp_dir.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/io/disc_state.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

class LobbyFacesTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    reset_lobby_faces();
    reset_menu_pictures();
    close_disc_image();
  }
  void use_disc(const std::string& image) {
    runtime_.set_disc_image_path(dir_.write_file("disc.iso", image));
    set_menu_pictures_source(runtime_, "menu_bg_08");
  }
  static std::string loaded_log() {
    testing::internal::CaptureStdout();
    load_lobby_faces();
    load_lobby_faces();
    return testing::internal::GetCapturedStdout();
  }

  test_support::TempDir dir_;
  kelprun::Runtime runtime_{0x2000000};
};

TEST_F(LobbyFacesTest, TheSlotsGiveOneFaceAFighterInSlotOrder) {
  use_disc(test_support::disc_with_menu_packs());
  EXPECT_EQ(loaded_log(), "[lobby] faces: 8 fighters, icon sheet 200x100\n");
  const auto& fighters = lobby_faces();
  ASSERT_EQ(fighters.size(), 8u);  // the empty slot, number 92 and the second slot of 1 skipped
  EXPECT_EQ(fighters[0], (std::pair<std::string, std::string>{"la0", "Laixoa"}));
  EXPECT_EQ(fighters[7], (std::pair<std::string, std::string>{"kr0", "Kriosnar"}));
  const LobbyFace* first = face_entry("la0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->icon_x, 0);  // the first slot's cells, not the later duplicate's (150, 50)
  EXPECT_EQ(first->icon_y, 0);
  EXPECT_EQ(first->plate_y, 0);
  const LobbyFace* sixth = face_entry("vlr");
  ASSERT_NE(sixth, nullptr);
  EXPECT_EQ(sixth->icon_x, 0);
  EXPECT_EQ(sixth->icon_y, 50);
  EXPECT_EQ(sixth->plate_x, 0);
  EXPECT_EQ(sixth->plate_y, 32);
  EXPECT_EQ(face_entry("zzz"), first);  // an unknown code gives the first face
  EXPECT_EQ(lobby_face_set().plate_sheet.width, 128);
}

TEST_F(LobbyFacesTest, NothingIsReadBeforeTheRuntimeIsKnownAndALaterCallTries) {
  runtime_.set_disc_image_path(dir_.write_file("disc.iso", test_support::disc_with_menu_packs()));
  EXPECT_EQ(loaded_log(), "");
  EXPECT_TRUE(lobby_faces().empty());
  EXPECT_EQ(face_entry("la0"), nullptr);
  set_menu_pictures_source(runtime_, "menu_bg_08");
  EXPECT_EQ(lobby_faces().size(), 8u);
}

TEST_F(LobbyFacesTest, MissingOrShortDataGivesOneLineAndNoFaces) {
  struct Case {
    const char* what;
    std::string disc;  // the title pack, and the select screen's data one byte short or none
    const char* log_start;
  };
  talvok::disc_writer::GameDiscSpec short_data;
  const std::vector<u8> seq = test_support::select_screen_data(test_support::select_slots(), 979771);
  short_data.extra_files.emplace_back(test_support::kCommonPackPath,
                                      talvok::disc_writer::write_fpk({{"2d/chrsel/0000.seq",
                                                                       std::string(seq.begin(), seq.end()), true}}));
  const std::vector<Case> cases = {
      {"no common pack", test_support::disc_with_title_pack(), "[lobby] the select screen's faces are not there: "},
      {"a data one byte short", test_support::disc_with_title_pack(short_data),
       "[lobby] the select screen's faces are not there\n"},
  };
  for (const Case& c : cases) {
    reset();
    use_disc(c.disc);
    const std::string log = loaded_log();
    EXPECT_EQ(log.rfind(c.log_start, 0), 0u) << c.what << ": " << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what;
    EXPECT_TRUE(lobby_faces().empty()) << c.what;
  }
}

TEST_F(LobbyFacesTest, NamesComeFromTheRosterThenTheExtraNamesElseStayEmpty) {
  LobbyFaceSet set;
  const std::vector<u8> data = test_support::select_screen_data({{85}, {75}, {23}});
  ASSERT_TRUE(fill_lobby_faces(set, data, {}));
  const std::vector<std::pair<std::string, std::string>> want = {
      {"sms", "Sumsu"}, {"mu0", ""}, {"tr0", "Laixoa (Trailirex)"}};
  EXPECT_EQ(set.fighters, want);
  EXPECT_FALSE(set.icon_sheet.loaded());  // no sheets: the faces still listed
  EXPECT_FALSE(fill_lobby_faces(set, std::vector<u8>(979771), {}));
}

TEST(RectInside, ARectangleMustLieWhollyInItsPicture) {
  MenuPicture picture;
  picture.width = 100;
  picture.height = 50;
  picture.pixels.assign(5000, 0xFF000000);
  struct Case {
    long long x, y, w, h;
    bool inside;
  };
  const Case cases[] = {{0, 0, 100, 50, true},         {50, 0, 50, 50, true},  {51, 0, 50, 50, false},
                        {-1, 0, 10, 10, false},        {0, 0, 0, 10, false},   {0, 0, 10, -5, false},
                        {0, 0, 0x7FFFFFFF, 10, false}, {0x7FFFFFFF, 0, 4, 4, false}};
  for (const Case& c : cases) EXPECT_EQ(rect_inside(picture, c.x, c.y, c.w, c.h), c.inside) << c.x << "," << c.w;
  EXPECT_FALSE(rect_inside(MenuPicture{}, 0, 0, 1, 1));
}

}  // namespace
}  // namespace talvok
