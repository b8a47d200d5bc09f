// The developer's trace of the title menu's popup words: on only for a switch beginning with
// "1", one line for each change of the four words, none for words already printed last.
#include "talvok/host/title_vars_trace.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(TitleVarsTrace, OnlyASwitchBeginningWithOneTurnsItOn) {
  const struct {
    const char* text;
    bool on;
  } cases[] = {{"1", true}, {"1yes", true}, {"", false}, {"0", false}, {"yes", false}, {" 1", false}};
  for (const auto& c : cases) {
    TitleVarsTrace trace(c.text);
    EXPECT_EQ(trace.line(TitlePopupWords{6, 8, 4, 1}, 3).empty(), !c.on) << '"' << c.text << '"';
  }
}

TEST(TitleVarsTrace, ALineForEachChangeOfTheFourWords) {
  TitleVarsTrace trace("1");
  const TitlePopupWords settings{6, 8, 4, 1};
  EXPECT_EQ(trace.line(settings, 120), "[title vars] v70 6 v72 8 v7C 4 v21 1 (frame 120)\n");
  EXPECT_EQ(trace.line(settings, 121), "");
  const struct {
    TitlePopupWords words;
    const char* line;
  } changes[] = {
      {{6, 8, 4, 2}, "[title vars] v70 6 v72 8 v7C 4 v21 2 (frame 122)\n"},
      {{6, 7, 4, 2}, "[title vars] v70 6 v72 7 v7C 4 v21 2 (frame 122)\n"},
      {{6, 7, 3, 2}, "[title vars] v70 6 v72 7 v7C 3 v21 2 (frame 122)\n"},
      {{5, 7, 3, 2}, "[title vars] v70 5 v72 7 v7C 3 v21 2 (frame 122)\n"},
      {{6, 8, 4, 1}, "[title vars] v70 6 v72 8 v7C 4 v21 1 (frame 122)\n"},  // the first words again
      {{4294967295u, 0, 0, 0}, "[title vars] v70 4294967295 v72 0 v7C 0 v21 0 (frame 122)\n"},
  };
  for (const auto& c : changes) EXPECT_EQ(trace.line(c.words, 122), c.line);
}

}  // namespace
}  // namespace talvok
