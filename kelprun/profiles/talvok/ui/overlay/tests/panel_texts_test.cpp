// The texts made of what peers send: the spectated score read without overflow, and royale
// names cut between characters.
#include "panels/panel_texts.h"

#include <gtest/gtest.h>

#include <utility>

namespace talvok {
namespace {

TEST(PanelTexts, TheSpectatedScoreReadsEachNumberSaturating) {
  const std::pair<const char*, const char*> cases[] = {
      {"2-1", "2 - 1"},          {"", "0 - 0"},      {"x-3", "0 - 0"},   {"4", "4 - 0"},
      {" 7-  9", "7 - 9"},       {"-2-5", "-2 - 5"}, {"3+4", "3 - 0"},
      {"99999999999-3", "2147483647 - 3"},  {"1--99999999999", "1 - -2147483648"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(spectated_score_text(text), shown) << text;
}

TEST(PanelTexts, RoyaleNamesAreCutByWholeCharactersDownToTheFourthByte) {
  const auto at_most = [](std::size_t bytes) {
    return [bytes](const std::string& line) { return line.size() <= bytes; };
  };
  EXPECT_EQ(fitted_royale_name("Miradelle", "", at_most(6)), "Mirade");
  EXPECT_EQ(fitted_royale_name("Miradelle", "  (YOU)", at_most(12)), "Mirad  (YOU)");
  EXPECT_EQ(fitted_royale_name("Miradelle", "", at_most(0)), "Mira") << "never below four bytes";
  // "Kééé": each é is two bytes and the fourth byte is the second é's first, so two stay.
  EXPECT_EQ(fitted_royale_name("K\xC3\xA9\xC3\xA9\xC3\xA9", "", at_most(4)), "K\xC3\xA9\xC3\xA9")
      << "the floor is rounded up to the end of the character holding the fourth byte";
  EXPECT_EQ(fitted_royale_name("\xE7\xA5\x9D\xE7\xA5\x9D\xE7\xA5\x9D", "", at_most(2)), "\xE7\xA5\x9D\xE7\xA5\x9D");
  EXPECT_EQ(fitted_royale_name("\xE7\xA5\x9D\xE7\xA5\x9D\xE7\xA5\x9D", "", at_most(7)), "\xE7\xA5\x9D\xE7\xA5\x9D");
  EXPECT_EQ(fitted_royale_name("Tom", "", at_most(1)), "Tom");
}

}  // namespace
}  // namespace talvok
