// The battle-royale colours: TRIANGLE on the team screen cycles the row's colour, the choice
// goes into the player entries each frame and into each local fighter's setup record at its
// creation, and leaving versus lets every choice go.
#include "local_play_fixture.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {
namespace {

using kelprun::u32;
using testing::kScreenRecord;
using testing::kSetupRecord;

using testing::kTeamCode;
u32 entry(u32 n) { return TALVOK_GUEST_PLAYER_ENTRIES + 440 * n; }
u32 count_word(u32 character) { return TALVOK_GUEST_CHAR_COSTUME_COUNTS + 4 * character; }
u32 row_word(u32 row) { return TALVOK_GUEST_ROYALE_COLOUR_ROWS + 372 * row; }

class RoyaleColourChoice : public testing::LocalPlayTest {
 protected:
  void SetUp() override {
    LocalPlayTest::SetUp();
    versus(true);
    show_screen(kSelectScreenTask);
    load_team_script();
    end_frame();  // the team screen's script is recognised
  }
  // One frame of the team screen on `row`, TRIANGLE newly pressed or not.
  void team_frame(u32 row, bool triangle) {
    poke(kScreenRecord + 384, row);
    poke(TALVOK_GUEST_PAD_AREA + 20, triangle ? kPspTriangle : 0);
    script_at(kTeamCode);
    end_frame();
  }
};

TEST_F(RoyaleColourChoice, TriangleCyclesTheRowsColoursAndARowOfOneColourStays) {
  struct Case {
    u32 count;  // the row's colour count as the game leaves it
    int presses;
    u32 chosen;
    const char* last_line;
  };
  const Case cases[] = {
      {1, 3, 0, "[royale colors] row 0: 1 colours (frame 2)\n"},
      {0, 5, 1, "[royale colors] row 0: Color 2 of 4 (frame 6)\n"},
      {3, 3, 0, "[royale colors] row 0: Color 1 of 3 (frame 4)\n"},
  };
  for (const Case& c : cases) {
    reset_royale_colours();
    royale_colours().counts[0] = -1;  // the count's line comes whatever it is
    frame = 1;
    end_frame();
    poke(row_word(0), c.count);
    testing::CapturedStdout out;
    for (int k = 0; k < c.presses; ++k) team_frame(0, true);
    const std::string log = out.take();
    EXPECT_EQ(royale_colours().chosen[0], c.chosen) << c.count;
    EXPECT_EQ(log.substr(log.rfind("[royale colors]")), c.last_line) << log;
    EXPECT_EQ(royale_colours().colors_on, c.count != 1);
  }
}

TEST_F(RoyaleColourChoice, AChoiceAboveTheCharactersColoursIsItsLastAndTheCreationSaysWhatWasAsked) {
  for (int k = 0; k < 3; ++k) team_frame(1, true);  // row 1 of four colours: Color 4
  ASSERT_EQ(royale_colours().chosen[1], 3u);
  poke(count_word(5), 2);
  poke(kSetupRecord + 8, 5);
  poke(kSetupRecord + 12, 0);
  testing::CapturedStdout out;
  call(TALVOK_GUEST_CREATE_FIGHTER, 1, kSetupRecord);
  poke(count_word(6), 4);
  poke(kSetupRecord + 8, 6);
  call(TALVOK_GUEST_CREATE_FIGHTER, 1, kSetupRecord);
  EXPECT_EQ(out.take(),
            "[royale colors] fighter 1 (character 5): Color 2 (it has 2, Color 4 asked)\n"
            "[royale colors] fighter 1 (character 6): Color 4\n");
  EXPECT_EQ(peek(kSetupRecord + 12), 3u);
  EXPECT_EQ(peek(entry(1) + 12), 3u);
}

TEST_F(RoyaleColourChoice, TheEntriesOfThisMachinesSlotsAreRewrittenEachFrame) {
  team_frame(0, true);
  team_frame(2, true);  // rows 0 and 2: Color 2
  poke(TALVOK_GUEST_PAD_AREA + 20, 0);
  poke(count_word(7), 3);
  for (u32 n = 0; n < 4; ++n) poke(entry(n) + 8, 7);
  local_play_hooks().netplay_slot_mask = [] { return 0x4u; };  // online, slot 2 alone
  testing::CapturedStdout out;
  end_frame();
  poke(entry(2) + 12, 0);  // the game puts its own colour back
  end_frame();
  pad_routine_runs();  // not while a battle reads its input
  poke(entry(2) + 12, 0);
  end_frame();
  EXPECT_EQ(out.take(),
            "[royale colors] setup record 2 (character 7): Color 2 (frame 4)\n"
            "[royale colors] setup record 2 (character 7): Color 2 (frame 5)\n");
  EXPECT_EQ(peek(entry(0) + 12), 0u);
  EXPECT_EQ(peek(entry(2) + 12), 0u);
}

TEST_F(RoyaleColourChoice, TheViewShowsTheScreenAndLeavingVersusResetsEveryRow) {
  poke(row_word(0), 2);
  poke(row_word(3), 9u << 16);
  poke(count_word(9), 6);
  for (int k = 0; k < 3; ++k) team_frame(3, true);
  team_frame(0, true);
  RoyaleColoursView view = local_colours_view();
  EXPECT_TRUE(view.screen_shown);
  EXPECT_EQ(view.row, 0);
  EXPECT_EQ(view.counts, (std::array<kelprun::i32, 4>{2, 0, 0, 4}));  // row 3: at most 4
  EXPECT_EQ(view.colour, (std::array<u32, 4>{1, 0, 0, 3}));
  poke(kScreenRecord + 384, 0xFFFFFFFFu);  // a negative row edits nothing
  script_at(kTeamCode);
  end_frame();
  EXPECT_EQ(local_colours_view().row, -1);
  EXPECT_EQ(royale_colours().chosen[0], 1u);
  testing::CapturedStdout out;
  poke(TALVOK_GUEST_BATTLE_MODE_WORD, 2);
  end_frame();
  EXPECT_EQ(out.take(), "[royale colors] out of versus: the colours are let go\n");
  view = local_colours_view();
  EXPECT_FALSE(view.screen_shown);
  EXPECT_EQ(view.colour, (std::array<u32, 4>{0, 0, 0, 0}));
  EXPECT_FALSE(royale_colours().colors_on);
}

}  // namespace
}  // namespace talvok
