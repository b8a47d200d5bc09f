// The select screens: the picking slot from the stage select's and the team screen's scripts
// and the record's words (negative and too large words pick nobody), and the royale team
// screen's passes for the local players.
#include "local_play_fixture.h"
#include "talvok/game_state/versus_screens.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;
using testing::kScreenRecord;

// load_stage_script writes six signature words, 6 * 4 = 24 bytes, so this is the first position
// after them.
constexpr u32 kStageCode = TALVOK_GUEST_STAGE_SELECT_SCRIPT + 24;
// In the stage region but not at kStageCode: the cases expect slot 0 to pick, without "(stage)" in
// the line.
constexpr u32 kStageRegion = TALVOK_GUEST_STAGE_SCRIPT_REGION + 0x1000;
// Run after a position in the stage region, this one gives the pick back to the record's word.
constexpr u32 kBeforeStage = TALVOK_GUEST_MENU_SCRIPTS_BEFORE_STAGE + 0x100;
using testing::kTeamCode;

class SelectScreen : public testing::LocalPlayTest {
 protected:
  void SetUp() override {
    LocalPlayTest::SetUp();
    show_screen(kSelectScreenTask);
  }
};

TEST_F(SelectScreen, ThePickingSlotComesFromTheScriptsOrTheRecordsWords) {
  struct Case {
    bool royale;
    bool stage_loaded, team_loaded;
    std::vector<u32> script;  // positions the script machine runs at before each frame
    i32 word_456, word_804;
    bool routine;
    u32 mode;
    i32 slot;
    bool stage;  // the line says the stage select
  };
  // Word 456 names the picking slot outside a battle royale and word 804 in one, and only 0 to 3
  // count. A recognised script position beats the word: kStageCode gives slot 0 though word 456
  // says 2, and in a royale kTeamCode gives slot 0 though word 804 says 3.
  const Case cases[] = {
      {false, false, false, {}, 2, 0, false, 6, 2, false},
      {false, false, false, {}, -1, 0, false, 6, -1, false},
      {false, false, false, {}, 4, 0, false, 6, -1, false},
      {false, false, false, {}, static_cast<i32>(0x80000000u), 0, false, 6, -1, false},
      {true, false, false, {}, 1, 3, false, 6, 3, false},
      {true, false, false, {}, 1, -5, false, 6, -1, false},
      {false, true, false, {kStageCode}, 2, 0, false, 6, 0, true},
      {false, true, false, {kStageRegion}, 2, 0, false, 6, 0, false},
      {false, true, false, {kStageRegion, kBeforeStage}, 2, 0, false, 6, 2, false},
      {false, false, false, {kStageCode}, 2, 0, false, 6, 2, false},  // no stage script loaded
      {true, false, true, {kTeamCode}, 1, 3, false, 6, 0, false},
      {false, false, true, {kTeamCode}, 1, 3, false, 6, 1, false},    // not a battle royale
      {false, false, false, {}, 2, 0, true, 6, -1, false},             // a battle runs
      {false, false, false, {}, 2, 0, false, 5, -1, false},            // not versus
  };
  const char* names[] = {"keyboard", "pad 1", "pad 2", "pad 3"};
  for (const Case& c : cases) {
    const std::string which = "case " + std::to_string(&c - cases);
    reset_local_players();
    // Guest memory outlasts a case, so both scripts' 24 signature bytes are cleared; a script
    // loaded for an earlier case would otherwise still be there in one that expects none.
    for (u32 at = 0; at < 24; at += 4) {
      poke(TALVOK_GUEST_STAGE_SELECT_SCRIPT + at, 0);
      poke(TALVOK_GUEST_TEAM_SCREEN_SCRIPT + at, 0);
    }
    if (c.stage_loaded) load_stage_script();
    if (c.team_loaded) load_team_script();
    versus(c.royale);
    // versus() has just written mode 6, so the case's own mode must come after it.
    poke(TALVOK_GUEST_BATTLE_MODE_WORD, c.mode);
    poke(kScreenRecord + 456, static_cast<u32>(c.word_456));
    poke(kScreenRecord + 804, static_cast<u32>(c.word_804));
    // 4 is the keyboard and 0 to 2 are pads 1 to 3, in the order of names; -1 in other tests is
    // the CPU.
    set_players_from_screen({4, 0, 1, 2});
    frame = 1;
    testing::CapturedStdout out;
    // The first frame runs no position, so that its end can recognise a loaded script before a
    // position in it has to count.
    for (int k = 0; k < 3; ++k) {
      if (k > 0) {
        for (const u32 position : c.script) script_at(position);
      }
      if (c.routine) pad_routine_runs();
      end_frame();
    }
    const std::string log = out.take();
    EXPECT_EQ(local_players().pick_slot, c.slot) << which;
    // Nobody picks, so no line may appear, and a negative slot must not index names below.
    if (c.slot < 0) {
      EXPECT_EQ(log.find("select screen"), std::string::npos) << which << log;
      continue;
    }
    const std::string last = log.substr(log.rfind("[local] select screen"));
    const std::string expected = std::string("[local] select screen") + (c.stage ? " (stage)" : "") + ": slot " +
                                 std::to_string(c.slot) + "'s pick, " + names[c.slot] + " (frame " +
                                 std::to_string(local_players().pick_frame) + ")\n";
    EXPECT_EQ(last, expected) << which;
  }
}

TEST_F(SelectScreen, TheTeamScreenPassesEachLocalSlotOnceWithAHoldOfCircle) {
  load_team_script();
  versus(true);
  poke(kScreenRecord + 804, 0);
  set_players_from_screen({4, 0, -1, 2});
  testing::CapturedStdout out;
  end_frame();
  std::string answers;
  for (int k = 0; k < 6; ++k) {
    script_at(kTeamCode);
    end_frame();
    kelprun::u32 buttons = 0;
    kelprun::u8 x = 0, y = 0;
    first_record(buttons, x, y);
    answers += buttons == kPspCircle ? 'o' : '.';
  }
  EXPECT_EQ(answers, ".oo...");  // the hold of 4, circle on its middle frames
  // Word 384 is the screen's row, which the pass has moved from the keyboard's slot 0 to slot 1.
  EXPECT_EQ(peek(kScreenRecord + 384), 1u);
  EXPECT_EQ(peek(kScreenRecord + 380), 1u);
  EXPECT_EQ(local_players().team_state, 1);
  // The game turns to slot 1's pick: the pass took; the team screen again passes slot 3.
  poke(kScreenRecord + 804, 1);
  // Frames 8, 9 and 10 run without the script. Only at frame 10 does the team screen stop counting
  // as up, so that word 804 decides the pick again and slot 1's shows.
  for (int k = 0; k < 3; ++k) end_frame();
  EXPECT_EQ(local_players().team_state, 2);
  script_at(kTeamCode);
  end_frame();
  // Slot 2 is the CPU's (-1), so the pass goes from slot 1 straight to slot 3.
  EXPECT_EQ(peek(kScreenRecord + 384), 3u);
  // The team screen's script ran last at frame 7: it counts as up until frame 9.
  EXPECT_EQ(out.take(),
            "[local] mode 6\n"
            "[local] select screen: slot 0's pick, keyboard (frame 1)\n"
            "[local] team screen: slot 1's pass, pad 1 (frame 2)\n"
            "[input] menu buttons Western (cross confirms) (frame 7)\n"
            "[local] select screen: slot 1's pick, pad 1 (frame 10)\n"
            "[local] team screen: slot 3's pass, pad 3 (frame 11)\n"
            "[local] select screen: slot 0's pick, keyboard (frame 11)\n");
}

TEST_F(SelectScreen, APassTheGameDoesNotTakeIsUndoneAfter90Frames) {
  load_team_script();
  versus(true);
  poke(kScreenRecord + 804, 0);
  set_players_from_screen({4, 0, -1, -1});
  testing::CapturedStdout out;
  // Frames 1 to 93. Word 804 stays 0, so the game never turns to slot 1: the pass of frame 2 is
  // given up and made again at frame 93, the loop's last.
  for (int k = 0; k < 93; ++k) {
    script_at(kTeamCode);
    end_frame();
  }
  EXPECT_EQ(out.take(),
            "[local] mode 6\n"
            "[local] select screen: slot 0's pick, keyboard (frame 1)\n"
            "[local] team screen: slot 1's pass, pad 1 (frame 2)\n"
            "[local] team screen: slot 1's pass, pad 1 (frame 93)\n");
}

}  // namespace
}  // namespace talvok
