// The card file: defaults, keys and values exactly as written, the look's two structured lines,
// entries and the derived texts.
#include "talvok/replay_menu/card_config.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace talvok {
namespace {

// Empty text, an absent file and an empty file must all give the same config; a missing file is no
// error for the reader.
TEST(CardConfigTest, AnEmptyOrMissingFileGivesTheDefaultsAndTwoEntries) {
  test_support::TempDir dir;
  for (const CardConfig& config :
       {parse_card_config("", false), read_card_config(dir.path() / "absent.cfg"),
        read_card_config(dir.write_file("empty.cfg", ""))}) {
    EXPECT_EQ(config.title, "リプレイ");
    EXPECT_EQ(config.english, "REPLAYS");
    EXPECT_EQ(config.picture, "menu_bg_08");
    // Stops the test here if the count is wrong, before the entries are indexed.
    ASSERT_EQ(config.entries.size(), 2u);
    EXPECT_EQ(config.entries[0].name, "replay_data");
    EXPECT_EQ(config.entries[0].english, "Replay Data");
    EXPECT_EQ(config.entries[1].name, "video");
    EXPECT_EQ(config.entries[1].description, "書き出したビデオを観る");
    EXPECT_EQ(config.look.shown_title, "リプレイ");
    EXPECT_EQ(config.look.english, "REPLAYS");
    // With the translation off, the shown texts come from the original ones.
    EXPECT_EQ(config.look.shown_description, config.description);
    // The look's background has a default of its own, separate from config.picture's menu_bg_08.
    EXPECT_EQ(config.look.background, "menu_bg_09");
    EXPECT_EQ(config.look.background_hue, -40.0);
    EXPECT_EQ(config.look.art_x, 170);
    EXPECT_EQ(config.look.art_height, 240);
  }
}

// A key ends at the first space and the rest of the line is its value, so of the two spaces after
// "title" the second belongs to the text. Keys are case-sensitive, since "Title ignored" leaves
// the title alone, and a repeated key keeps its last value.
TEST(CardConfigTest, ValuesAreTakenExactlyAfterTheFirstSpace) {
  const CardConfig config = parse_card_config(
      "title  Two\r\n# english COMMENTED\n  english INDENTED\nenglish WATCH \t\nTitle ignored\npicture menu_bg_03\n"
      "description first\ndescription second\n",
      false);
  EXPECT_EQ(config.title, " Two");
  // The space and tab at the end survive, while the carriage return after "Two" does not.
  EXPECT_EQ(config.english, "WATCH \t");
  EXPECT_EQ(config.picture, "menu_bg_03");
  EXPECT_EQ(config.description, "second");
  EXPECT_EQ(config.look.shown_title, " Two");
}

// The two lines treat bad input differently. card_background accepts a name alone, and a missing
// or unreadable hue then becomes 0.0 rather than the default -40; with no name both defaults stay.
// card_art takes effect only when all seven fields are there and read.
TEST(CardConfigTest, CardBackgroundAndCardArtLines) {
  struct Case {
    const char* text;
    const char* background;
    double hue;
    const char* art_picture;
    kelprun::i32 art_height;
  };
  const Case cases[] = {
      {"card_background menu_bg_02 15.5\n", "menu_bg_02", 15.5, "cha01", 240},
      {"card_background menu_bg_02\n", "menu_bg_02", 0.0, "cha01", 240},
      {"card_background menu_bg_02 warm\n", "menu_bg_02", 0.0, "cha01", 240},
      {"card_background \n", "menu_bg_09", -40.0, "cha01", 240},
      {"card_art fpack/a.fpk a.ttd cha05 1 2 3 4\n", "menu_bg_09", -40.0, "cha05", 4},
      {"card_art fpack/a.fpk a.ttd cha05 1 2 3\n", "menu_bg_09", -40.0, "cha01", 240},
      {"card_art fpack/a.fpk a.ttd cha05 1 2 3 tall\n", "menu_bg_09", -40.0, "cha01", 240},
  };
  for (const Case& c : cases) {
    const CardLook look = parse_card_config(c.text, false).look;
    EXPECT_EQ(look.background, c.background) << c.text;
    EXPECT_EQ(look.background_hue, c.hue) << c.text;
    EXPECT_EQ(look.art_picture, c.art_picture) << c.text;
    EXPECT_EQ(look.art_height, c.art_height) << c.text;
  }
  // The pack, table and picture in this line are readable, yet with the height missing none of
  // them is taken: the defaults stay as a group, never mixed with values from the line.
  const CardLook six = parse_card_config("card_art fpack/a.fpk a.ttd cha05 1 2 3\n", false).look;
  EXPECT_EQ(six.art_pack, "fpack/2d/chrsel/0000.fpk");
  EXPECT_EQ(six.art_table, "2d/chrsel/0000.ttd");
  EXPECT_EQ(six.art_x, 170);
  EXPECT_EQ(six.art_y, 240);
  EXPECT_EQ(six.art_width, 170);
  // With seven fields each value lands in its place. The x of -5 shows that positions may be
  // negative.
  const CardLook seven = parse_card_config("card_art p t c -5 6 7 8\n", false).look;
  EXPECT_EQ(seven.art_pack, "p");
  EXPECT_EQ(seven.art_table, "t");
  EXPECT_EQ(seven.art_x, -5);
  EXPECT_EQ(seven.art_y, 6);
  EXPECT_EQ(seven.art_width, 7);
}

// The name ends at the first space, and the rest splits at "|" into title, English and
// description. Missing parts are empty, empty parts keep their place ("||tail" fills only the
// description), and anything after a third bar is dropped, so "a|b|c|d" ends with "c".
TEST(CardConfigTest, EntryLinesReplaceTheDefaultsInFileOrder) {
  struct Case {
    const char* value;
    CardEntry entry;
  };
  const Case cases[] = {
      {"replay_data 観る|Watch|Saved battles", {"replay_data", "観る", "Watch", "Saved battles"}},
      {"video ビデオ", {"video", "ビデオ", "", ""}},
      {"video", {"video", "", "", ""}},
      {"extra a|b|c|d", {"extra", "a", "b", "c"}},
      {"gaps ||tail", {"gaps", "", "", "tail"}},
  };
  std::string text;
  for (const Case& c : cases) text += std::string("entry ") + c.value + "\n";
  const CardConfig config = parse_card_config(text, false);
  // Five lines give exactly five entries, so the two defaults are gone rather than added to.
  ASSERT_EQ(config.entries.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(config.entries[i].name, cases[i].entry.name) << cases[i].value;
    EXPECT_EQ(config.entries[i].title, cases[i].entry.title) << cases[i].value;
    EXPECT_EQ(config.entries[i].english, cases[i].entry.english) << cases[i].value;
    EXPECT_EQ(config.entries[i].description, cases[i].entry.description) << cases[i].value;
  }
  // One entry line is enough to replace both defaults.
  ASSERT_EQ(parse_card_config("entry only one|One\n", false).entries.size(), 1u);
}

// The flag alone does not decide: each text falls back to its original by itself when its
// translation is missing. With the flag off, translations in the file have no effect.
TEST(CardConfigTest, TheTranslationPicksTheTranslatedTextsWhenGiven) {
  const std::string both = "translated_title Replays\ntranslated_description Watch saved battles\n";
  const CardConfig on = parse_card_config(both, true);
  EXPECT_EQ(on.look.shown_title, "Replays");
  EXPECT_EQ(on.look.shown_description, "Watch saved battles");
  const CardConfig off = parse_card_config(both, false);
  EXPECT_EQ(off.look.shown_title, "リプレイ");
  EXPECT_EQ(off.look.shown_description, off.description);
  // Only the description is translated here, so the original title stands beside a translated
  // description.
  const CardConfig title_missing = parse_card_config("translated_description Watch\n", true);
  EXPECT_EQ(title_missing.look.shown_title, "リプレイ");
  EXPECT_EQ(title_missing.look.shown_description, "Watch");
}

}  // namespace
}  // namespace talvok
