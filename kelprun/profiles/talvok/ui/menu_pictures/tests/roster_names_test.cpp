// The roster's display names and other forms, and the ranked ladder's colours.
#include <gtest/gtest.h>

#include "talvok/menu_pictures/rank_colours.h"
#include "talvok/menu_pictures/roster_names.h"

namespace talvok {
namespace {

TEST(RosterNames, ACodeGivesItsNameElseTheCodeUpperCased) {
  // The lookup is case-sensitive: "LA0" misses the roster and comes back as its own upper-cased
  // form. Upper-casing touches ASCII letters only, so the two bytes C3 A9 pass unchanged while the
  // x after them becomes X.
  const std::pair<const char*, const char*> cases[] = {
      {"la0", "Laixoa"}, {"tr0", "Laixoa (Trailirex)"}, {"sms", "SMS"},  // an extra name is not the roster's
      {"LA0", "LA0"},    {"zq1", "ZQ1"},                {"", ""},         {"\xC3\xA9x", "\xC3\xA9X"}};
  for (const auto& [code, name] : cases) EXPECT_EQ(fighter_display_name(code), name) << code;
  EXPECT_EQ(roster_names().size(), 74u);
  EXPECT_EQ(extra_fighter_name("sms"), "Sumsu");
  EXPECT_EQ(extra_fighter_name("la0"), "");
}

TEST(RosterNames, OtherFormsGoBothWays) {
  EXPECT_EQ(other_form_code("la0"), "tr0");
  EXPECT_EQ(other_form_code("tr0"), "la0");
  EXPECT_EQ(other_form_code("trl"), "");
  EXPECT_EQ(other_form_code(""), "");
  // Counts codes, not pairs: la0 and tr0 each add one.
  int with_form = 0;
  for (const auto& [code, name] : roster_names()) {
    const std::string other = other_form_code(code);
    if (other.empty()) continue;
    ++with_form;
    // Going there and back must end at the starting code, so a pair entered in one direction only,
    // or two codes sharing one other form, fails here.
    EXPECT_EQ(other_form_code(other), code) << code;
  }
  EXPECT_EQ(with_form, 42);  // 21 pairs
}

TEST(RosterNames, CharacterNumbersGiveTheirCodes) {
  EXPECT_EQ(character_code(0), "cmn");
  EXPECT_EQ(character_code(1), "la0");
  EXPECT_EQ(character_code(91), "hxr");
  // One past the last number tested with a code gives an empty string.
  EXPECT_EQ(character_code(92), "");
}

TEST(RankColours, TheWholeTitleCaseSensitive) {
  // The title must match as a whole: a lower-case title or one trailing space gets the same colour
  // as no title.
  const std::pair<const char*, u32> cases[] = {
      {"ACADEMY", 0xFF3A8048},  {"3RD SEAT", 0xFF2F6FB0},     {"LIEUTENANT", 0xFF7A4FB5},
      {"CAPTAIN", 0xFFC8A040},  {"HEAD CAPTAIN", 0xFFD0702A}, {"VELDRANOX", 0xFFF0E8C8},
      {"captain", 0xFF4A5462},  {"CAPTAIN ", 0xFF4A5462},     {"", 0xFF4A5462}};
  for (const auto& [title, colour] : cases) EXPECT_EQ(rank_colour(title), colour) << title;
  EXPECT_TRUE(is_top_rank("CAPTAIN"));
  EXPECT_TRUE(is_top_rank("VELDRANOX"));
  // This title ends in "CAPTAIN", so a match on part of the title would wrongly accept it.
  EXPECT_FALSE(is_top_rank("HEAD CAPTAIN"));
  EXPECT_FALSE(is_top_rank("veldranox"));
}

}  // namespace
}  // namespace talvok
