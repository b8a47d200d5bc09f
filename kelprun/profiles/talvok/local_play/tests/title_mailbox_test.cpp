// The title menu's mailbox: the choice's first frame, the screens asked for or the headless
// assignment, the answer written once, and the online royale's selection code.
#include "local_play_fixture.h"
#include "talvok/game_state/versus_screens.h"

namespace talvok {
namespace {

using testing::kLno;
using testing::kPml;
using testing::kScreenRecord;
using TitleMailbox = testing::LocalPlayTest;

TEST_F(TitleMailbox, AChoiceAsksForItsScreenOrIsAnsweredHeadless) {
  struct Case {
    kelprun::u32 code;
    bool window;
    const char* log;
    bool assignment, lobby;
    kelprun::u32 mailbox_after;
  };
  // With a window the code stays in the mailbox until a screen answers; without one the same frame
  // assigns the players and writes 1.
  const Case cases[] = {
      {kPml, true, "[local] ローカル対戦 chosen (frame 1)\n", true, false, kPml},
      {kLno, true, "[local] オンライン対戦 chosen (frame 1)\n", false, true, kLno},
      {kPml, false,
       "[local] ローカル対戦 chosen (frame 1)\n[local] players: 1 keyboard, 2 CPU, 3 CPU, 4 CPU\n", false, false, 1},
      {kLno, false,
       "[local] オンライン対戦 chosen (frame 1)\n[local] players: 1 keyboard, 2 CPU, 3 CPU, 4 CPU\n", false, false, 1},
  };
  for (const Case& c : cases) {
    // Clears the previous case's choice and its count, so that chosen_count is 1 in each case.
    reset_local_players();
    frame = 1;
    window = c.window;
    poke(TALVOK_GUEST_TITLE_MAILBOX, c.code);
    testing::CapturedStdout out;
    end_frame();
    EXPECT_EQ(out.take(), c.log);
    EXPECT_EQ(local_assignment_wanted(), c.assignment);
    EXPECT_EQ(online_lobby_wanted(), c.lobby);
    EXPECT_EQ(peek(TALVOK_GUEST_TITLE_MAILBOX), c.mailbox_after);
    // In a window no players are set until the assignment screen or the lobby hands them over.
    EXPECT_EQ(local_players().active, !c.window);
    EXPECT_EQ(local_players().chosen_count, 1u);
  }
}

TEST_F(TitleMailbox, TheScreensAnswerIsWrittenOnceAndAWaitingChoiceCountsOnce) {
  poke(TALVOK_GUEST_TITLE_MAILBOX, kPml);
  testing::CapturedStdout out;
  end_frame();
  end_frame();  // still waiting: not chosen again
  EXPECT_EQ(local_players().chosen_count, 1u);
  EXPECT_EQ(peek(TALVOK_GUEST_TITLE_MAILBOX), kPml);
  // Slot by slot: pad 1, keyboard, CPU, pad 3. The mailbox is checked after the next frame end,
  // frame 3.
  set_players_from_screen({0, 4, -1, 2});
  end_frame();
  EXPECT_EQ(peek(TALVOK_GUEST_TITLE_MAILBOX), 1u);
  EXPECT_FALSE(local_assignment_wanted());
  // Back at 0, the answer is no longer pending, so the next frame has nothing to write.
  EXPECT_EQ(local_players().answer, 0);
  end_frame();
  EXPECT_EQ(peek(TALVOK_GUEST_TITLE_MAILBOX), 1u);
  // The next choice, backed out of: answered 2 and the players let go.
  poke(TALVOK_GUEST_TITLE_MAILBOX, kPml);
  // Frame 5: the code is new in the mailbox after the 1, so it counts as a second choice even
  // though it is the same code.
  end_frame();
  // Backing out answers 2 where a finished assignment answers 1, and it also drops the players set
  // for the earlier choice.
  leave_local_assignment();
  end_frame();
  EXPECT_EQ(peek(TALVOK_GUEST_TITLE_MAILBOX), 2u);
  EXPECT_FALSE(local_players().active);
  EXPECT_EQ(local_players().chosen_count, 2u);
  EXPECT_EQ(out.take(),
            "[local] ローカル対戦 chosen (frame 1)\n"
            "[local] players: 1 pad 1, 2 keyboard, 3 CPU, 4 pad 3\n"
            "[local] ローカル対戦 chosen (frame 5)\n"
            "[local] controller record 1 put back (there)\n"
            "[local] controller record 2 put back (there)\n"
            "[local] controller record 3 put back (there)\n"
            "[local] backed out of the assignment screen\n");
}

TEST_F(TitleMailbox, AnOnlineRoyaleHandOverTurnsTheSelectionCodeInto14) {
  show_screen(kTitleMenuTask);
  poke(kScreenRecord + 448, 5);
  poke(TALVOK_GUEST_TITLE_MAILBOX, kLno);
  testing::CapturedStdout out;
  end_frame();
  // Asked for before the hand-over, because the frame that answers the mailbox is also the one
  // that rewrites the selection code.
  set_royale_next(true);
  // The masks have one bit per slot: 0x2 is slot 1, the local player, and 0xD is slots 0, 2 and 3,
  // the CPU's.
  set_local_players(0x2, 0xD, 4);
  end_frame();
  EXPECT_EQ(peek(kScreenRecord + 448), 14u);
  EXPECT_EQ(peek(TALVOK_GUEST_TITLE_MAILBOX), 1u);
  // The request holds for one hand-over; left set, it would turn a later online choice into a
  // royale too.
  EXPECT_FALSE(local_players().royale_next);
  EXPECT_EQ(out.take(),
            "[local] オンライン対戦 chosen (frame 1)\n"
            "[local] the next online handoff is Battle Royale's\n"
            "[local] players: 1 CPU, 2 keyboard, 3 CPU, 4 CPU\n"
            "[local] online Battle Royale: selection code 0x00000005 -> 0x0000000E\n");
}

TEST_F(TitleMailbox, ScreensThatAreNotTheTitleMenuKeepTheirCodeButEndTheRoyaleRequest) {
  struct Case {
    kelprun::u32 task;
    kelprun::u32 type;
  };
  // The first case has the right type but a pointer that must be refused before the type at +32 is
  // read; the second has a good pointer and the wrong type.
  const Case cases[] = {
      {0xFFFFFF00u, kTitleMenuTask},        // a pointer outside memory
      {testing::kScreenTask, kSelectScreenTask},  // another screen
  };
  for (const Case& c : cases) {
    reset_local_players();
    show_screen(c.type);
    // Must follow show_screen, which points the current screen at kScreenTask; this puts the
    // case's pointer in its place.
    poke(TALVOK_GUEST_CURRENT_SCREEN, c.task);
    poke(kScreenRecord + 448, 5);
    poke(TALVOK_GUEST_TITLE_MAILBOX, kLno);
    testing::CapturedStdout out;
    end_frame();
    set_royale_next(true);
    set_players_from_screen({4, -1, -1, -1});
    end_frame();
    const std::string log = out.take();
    EXPECT_EQ(log.find("selection code"), std::string::npos) << log;
    EXPECT_EQ(peek(kScreenRecord + 448), 5u);
    // The choice is still answered, so the title menu isn't left waiting when the code can't be
    // changed.
    EXPECT_EQ(peek(TALVOK_GUEST_TITLE_MAILBOX), 1u);
    EXPECT_FALSE(local_players().royale_next);
  }
}

}  // namespace
}  // namespace talvok
