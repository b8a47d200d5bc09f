// Fighter creation: the controlling player (tag pairs share their side's), CPU exactly when
// that player has no device, online fighters of either mask human, and the lines.
#include "local_play_fixture.h"

namespace talvok {
namespace {

using testing::kSetupRecord;
using FighterCreation = testing::LocalPlayTest;

TEST_F(FighterCreation, EachFighterGetsItsPlayersControl) {
  struct Case {
    // An entry of -1 means no device, 4 is the keyboard and a smaller number n is pad n + 1, so 1
    // logs as "pad 2". Online cases use only the first entry.
    std::array<kelprun::i32, 4> devices;
    bool online;
    // Bit n stands for fighter n: with 0x1 and 0x2, fighter 0 is this machine's and fighter 1 the
    // peer's, while fighter 2 is in neither mask and turns CPU unless a tag pair gives it
    // controller 0.
    kelprun::u32 local_mask, remote_mask;
    // 0x5 sets bits 0 and 2, so fighter 2 follows controller 0; 0xA sets bits 1 and 3, so fighter
    // 3 follows controller 1 and fighter 2 keeps its own.
    kelprun::u32 tag_bits;
    kelprun::u32 fighter;
    kelprun::u32 old_flag;
    kelprun::u32 new_flag;
    const char* log;
  };
  const Case cases[] = {
      {{4, -1, -1, -1}, false, 0, 0, 0, 0, 0, 0, "[local] fighter 0: controller 0, keyboard (human)\n"},
      {{4, -1, -1, -1}, false, 0, 0, 0, 1, 0, 1, "[local] fighter 1: controller 1, CPU (CPU, was human)\n"},
      {{4, -1, -1, -1}, false, 0, 0, 0x5, 2, 1, 0, "[local] fighter 2: controller 0, keyboard (human, was CPU)\n"},
      {{4, -1, -1, -1}, false, 0, 0, 0xA, 2, 1, 1, "[local] fighter 2: controller 2, CPU (CPU)\n"},
      {{-1, 1, -1, -1}, false, 0, 0, 0xA, 3, 1, 0, "[local] fighter 3: controller 1, pad 2 (human, was CPU)\n"},
      {{0, -1, -1, -1}, true, 0x1, 0x2, 0, 1, 1, 0, "[local] fighter 1: controller 1, peer (human, was CPU)\n"},
      {{0, -1, -1, -1}, true, 0x1, 0x2, 0, 0, 0, 0, "[local] fighter 0: controller 0, pad 1 (human)\n"},
      {{0, -1, -1, -1}, true, 0x1, 0x2, 0, 2, 0, 1, "[local] fighter 2: controller 2, CPU (CPU, was human)\n"},
      {{0, -1, -1, -1}, true, 0x1, 0x2, 0x5, 2, 1, 0, "[local] fighter 2: controller 0, pad 1 (human, was CPU)\n"},
  };
  for (const Case& c : cases) {
    // The count of fighters given is expected to be exactly 1, so nothing may carry over from the
    // previous case.
    reset_local_players();
    if (c.online) {
      set_local_players(c.local_mask, c.remote_mask, c.devices[0]);
    } else {
      set_players_from_screen(c.devices);
    }
    poke(TALVOK_GUEST_TAG_PAIR_BITS, c.tag_bits);
    // The flag is the word at byte 340 of the setup record, 1 for CPU and 0 for human. It must be
    // in place before the call, which rewrites it and logs "was" only when it changes.
    poke(kSetupRecord + 340, c.old_flag);
    // Capturing starts after the players are set, which keeps that step's output out of the exact
    // comparison.
    testing::CapturedStdout out;
    call(TALVOK_GUEST_CREATE_FIGHTER, c.fighter, kSetupRecord);
    EXPECT_EQ(out.take(), c.log);
    EXPECT_EQ(peek(kSetupRecord + 340), c.new_flag);
    EXPECT_EQ(local_players().fighters_given, 1u);
    EXPECT_EQ(local_players().cpu_flags[c.fighter], static_cast<kelprun::i32>(c.new_flag));
    bool cpu = false;
    // The query answers offline only; online it returns false, so the flag it fills is compared
    // just for offline cases.
    EXPECT_EQ(local_fighter_cpu(static_cast<kelprun::i32>(c.fighter), cpu), !c.online);
    if (!c.online) EXPECT_EQ(cpu, c.new_flag == 1);
  }
}

TEST_F(FighterCreation, CallsItCannotReadOrThatAreNotItsOwnChangeNothing) {
  struct Case {
    bool active;
    kelprun::u32 pc;
    kelprun::u32 fighter;
    kelprun::u32 record;
    kelprun::u32 old_flag;
  };
  // Adding 340 to 0xFFFFFF00 wraps in 32 bits to 0x54, a low address, so a check on the sum alone
  // would miss that the record starts too high.
  const Case cases[] = {
      {false, TALVOK_GUEST_CREATE_FIGHTER, 0, kSetupRecord, 1},     // no players given
      {true, TALVOK_GUEST_CREATE_FIGHTER, 4, kSetupRecord, 1},      // not a fighter of four
      {true, TALVOK_GUEST_CREATE_FIGHTER, 0, 0xFFFFFF00u, 1},       // the record outside memory
      {true, TALVOK_GUEST_CREATE_FIGHTER, 0, kSetupRecord, 2},      // a flag that is neither 0 nor 1
      {true, TALVOK_GUEST_CREATE_FIGHTER, 0, kSetupRecord, 0xFFFFFFFFu},
      {true, TALVOK_GUEST_PAD_ROUTINE, 0, kSetupRecord, 1},         // another routine
  };
  for (const Case& c : cases) {
    reset_local_players();
    if (c.active) set_players_from_screen({4, -1, -1, -1});
    // The valid record is filled even when the call is given another address, so a stray write to
    // it would show.
    poke(kSetupRecord + 340, c.old_flag);
    testing::CapturedStdout out;
    call(c.pc, c.fighter, c.record);
    const std::string log = out.take();
    EXPECT_EQ(log.find("fighter"), std::string::npos) << log;
    EXPECT_EQ(peek(kSetupRecord + 340), c.old_flag);
    EXPECT_EQ(local_players().fighters_given, 0u);
    bool cpu = false;
    EXPECT_FALSE(local_fighter_cpu(0, cpu));
  }
}

}  // namespace
}  // namespace talvok
