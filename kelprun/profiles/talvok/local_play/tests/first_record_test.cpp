// The answer for the game's first controller record, in its order: the team screen's hold,
// this machine's royale slot on its team screen, the picking slot online, the device, and
// online the tick stream's gate.
#include "local_play_fixture.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

class FirstRecord : public testing::LocalPlayTest {
 protected:
  void SetUp() override {
    LocalPlayTest::SetUp();
    input_hooks().replay_current_tick = [this] { return tick; };
    input_hooks().rollback_resimulating = [this] { return rollback; };
    local_play_hooks().online_royale_active = [this] { return royale; };
    // Pad 1 holds square, pad 2 triangle and start, pad 3 the d-pad's left.
    xinput.connect(0, {kX});
    xinput.connect(1, {static_cast<kelprun::u16>(kY | kStart)});
    xinput.connect(2, {kLeft});
  }
  // The answer, or -1 when the host's own input is used.
  kelprun::i64 answer() {
    u32 buttons = 0;
    u8 x = 0, y = 0;
    if (!first_record(buttons, x, y)) return -1;
    return buttons;
  }

  kelprun::i64 tick = -1;
  bool rollback = false;
  bool royale = false;
};

TEST_F(FirstRecord, OnlyTheFirstRecordOfGivenPlayersIsAnswered) {
  EXPECT_EQ(answer(), -1);
  set_players_from_screen({0, -1, -1, -1});
  EXPECT_EQ(answer(), kPspSquare);
  u32 buttons = 0;
  u8 x = 0, y = 0;
  EXPECT_FALSE(local_pad_override(TALVOK_GUEST_PAD_SAMPLES + 80, buttons, x, y));  // pad 1's own buffer
  EXPECT_TRUE(local_pad_override(TALVOK_GUEST_PAD_SAMPLES + 79, buttons, x, y));
  EXPECT_EQ(local_players().samples_by_port[0], 2u);
}

TEST_F(FirstRecord, TheTeamHoldPressesCircleOnItsMiddleFrames) {
  set_players_from_screen({0, -1, -1, -1});
  const kelprun::i64 expected[] = {0, kPspCircle, kPspCircle, 0};  // hold 1 to 4
  for (int hold = 1; hold <= 4; ++hold) {
    local_players().team_hold = hold;
    EXPECT_EQ(answer(), expected[hold - 1]) << hold;
  }
  EXPECT_EQ(local_players().samples_by_port[0], 0u);  // not a device's sample
}

TEST_F(FirstRecord, TheRoyaleSlotsTeamScreenTakesItsDeviceWithStartOnlyOncePassed) {
  royale = true;
  set_local_players(0x2, 0xD, 1);
  LocalPlayers& lp = local_players();
  lp.pick_slot = 0;
  lp.team_pattern = true;
  lp.team_script_frame = frame;
  struct Case {
    bool passed;
    int state;
    kelprun::i64 buttons;
  };
  const Case cases[] = {
      {false, 0, kPspTriangle},
      {true, 1, kPspTriangle},
      {true, 0, kPspTriangle | kPspStart},
  };
  for (const Case& c : cases) {
    lp.team_passed[1] = c.passed;
    lp.team_state = c.state;
    frame += 1;  // a new frame: the pad is read again
    lp.team_script_frame = frame - 2;
    EXPECT_EQ(answer(), c.buttons);
  }
  // The fighter routine runs: the slot's team screen is not up, and online without a tick
  // stream nothing is pressed.
  pad_routine_runs();
  EXPECT_EQ(answer(), 0);
}

TEST_F(FirstRecord, OnlineASlotWithoutADevicePicksByCircleOnFrames4And5OfEverySix) {
  set_local_players(0x1, 0xE, 0);
  LocalPlayers& lp = local_players();
  lp.pick_slot = 2;
  lp.pick_frame = frame;
  std::string pressed;
  for (int k = 0; k < 12; ++k) {
    pressed += answer() == kPspCircle ? 'o' : '.';
    frame += 1;
  }
  EXPECT_EQ(pressed, "....oo....oo");
  lp.pick_slot = 0;  // this machine's own slot: its device
  EXPECT_EQ(answer(), kPspSquare);
}

TEST_F(FirstRecord, TheDeviceIsThePickingSlotsOrTheFirstFightersAndOnlineTheTickStreamGates) {
  struct Case {
    std::array<kelprun::i32, 4> devices;
    bool online;
    kelprun::i32 pick_slot;
    kelprun::i64 tick;
    bool rollback;
    kelprun::i64 answer;
  };
  const Case cases[] = {
      {{0, 2, -1, -1}, false, -1, -1, false, kPspSquare},
      {{0, 2, -1, -1}, false, 1, -1, false, kPspLeft},     // the picking slot's pad
      {{0, 2, -1, -1}, false, 2, -1, false, kPspSquare},   // that slot has none: fighter 1's
      {{0, 2, -1, -1}, false, 0, -1, false, kPspSquare},
      {{-1, 2, -1, -1}, false, -1, -1, false, -1},          // none: the host's input
      {{-1, -1, -1, -1}, true, -1, 5, false, 0},            // online none: nothing (convention 7)
      {{0, -1, -1, -1}, true, -1, -1, false, 0},            // online without the tick stream
      {{0, -1, -1, -1}, true, -1, 5, true, 0},              // a rollback re-runs
      {{0, -1, -1, -1}, true, -1, 5, false, kPspSquare},
  };
  for (const Case& c : cases) {
    reset_local_players();
    if (c.online) {
      set_local_players(0x1, 0xE, c.devices[0]);
    } else {
      set_players_from_screen(c.devices);
    }
    local_players().pick_slot = c.pick_slot;
    tick = c.tick;
    rollback = c.rollback;
    pad_routine_runs();  // a battle: the select-screen rules stand aside
    frame += 1;
    EXPECT_EQ(answer(), c.answer) << &c - cases;
  }
}

}  // namespace
}  // namespace talvok
