// The developer automation: the online select screens' autopick windows and the battle mash
// table, at chosen frames.
#include <cstdlib>

#include "local_play_fixture.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

class Automation : public testing::LocalPlayTest {
 protected:
  void SetUp() override {
    LocalPlayTest::SetUp();
    input_hooks().replay_current_tick = [this] { return tick; };
    xinput.connect(0, {});
  }
  void TearDown() override {
    unsetenv("TALVOK_DEV_MASH");
    unsetenv("TALVOK_DEV_ROYALE_AUTOPICK");
    LocalPlayTest::TearDown();
  }
  struct Answer {
    u32 buttons;
    u8 x, y;
    bool operator==(const Answer&) const = default;
  };
  Answer at(kelprun::u64 f, bool routine) {
    frame = f;
    if (routine) pad_routine_runs();
    Answer a{};
    EXPECT_TRUE(first_record(a.buttons, a.x, a.y));
    return a;
  }
  kelprun::i64 tick = -1;
};

TEST_F(Automation, TheMashTableRunsWhileTheFighterRoutineAndTheTickStreamDo) {
  setenv("TALVOK_DEV_MASH", "2", 1);
  reset_local_players();
  set_players_from_screen({0, -1, -1, -1});
  tick = 3;
  struct Case {
    kelprun::u64 frame;
    Answer answer;
  };
  const Case cases[] = {
      {0, {kPspSquare, 128, 128}},     // c 14: row 2
      {3, {kPspSquare, 128, 128}},
      {4, {0, 128, 128}},              // past the 4 frames of a press
      {14, {kPspTriangle, 128, 128}},  // column 1
      {42, {0, 128, 128}},             // row 2, column 3: none
      {56, {0, 230, 128}},             // the stick: c even, c mod 3 = 2
      {120, {kPspCross, 128, 128}},    // c 15: row 3
      {176, {0, 26, 30}},              // c odd, c mod 3 = 0
      {282, {kPspCircle, 128, 128}},   // c 16: row 4, column 3
  };
  for (const Case& c : cases) EXPECT_EQ(at(c.frame, true), c.answer) << c.frame;
  EXPECT_EQ(at(360, false), (Answer{0, 128, 128}));  // the tick stream alone: no battle (d 0 would press)
  tick = -1;
  EXPECT_EQ(at(361, true), (Answer{0, 128, 128}));
}

TEST_F(Automation, AutopickPushesRightInItsWindowAndConfirmsOutsideIt) {
  setenv("TALVOK_DEV_ROYALE_AUTOPICK", "1", 1);
  reset_local_players();
  set_local_players(0x1, 0xE, 0);
  LocalPlayers& lp = local_players();
  lp.pick_slot = 0;
  lp.pick_frame = 100;
  struct Case {
    kelprun::u64 frame;
    Answer answer;
  };
  const Case cases[] = {
      {110, {0, 128, 128}},  // before the window: frame mod 30 is 20
      {120, {0, 255, 128}},  {121, {0, 255, 128}}, {122, {0, 128, 128}},
      {130, {0, 255, 128}},  {149, {0, 128, 128}},
      {150, {kPspCircle, 128, 128}}, {151, {kPspCircle, 128, 128}}, {152, {0, 128, 128}},
      {90, {kPspCircle, 128, 128}},
  };
  for (const Case& c : cases) EXPECT_EQ(at(c.frame, false), c.answer) << c.frame;
  // On its team screen it presses START instead, twice every 30 frames.
  lp.team_pattern = true;
  for (const kelprun::u64 f : {150u, 151u, 152u}) {
    lp.team_script_frame = f;
    EXPECT_EQ(at(f, false).buttons, f == 152 ? 0u : kPspStart) << f;
  }
  // The tick stream stops it.
  lp.team_pattern = false;
  tick = 0;
  EXPECT_EQ(at(120, false), (Answer{0, 128, 128}));
}

}  // namespace
}  // namespace talvok
