/*
 * Checks the environment switches and the small questions other code asks of the replay module.
 * Most switches are read by replay_setup(), so a test sets the environment first and then calls it
 * again on top of the fixture's SetUp(). The other tests write guest words or state fields
 * directly and compare the answers, including those for bad indexes, unknown names and a module
 * that is not playing.
 */
#include <fstream>

#include "replay_fixture.h"
#include "support/scoped_environment.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok::replay_test {
namespace {

TEST_F(ReplayModuleTest, TheSwitchesAreReadOnlyInDeveloperModeAsTheirFormatsSay) {
  struct Case {
    const char* dev;
    const char* autosave;
    bool on;
  };
  // The value is read as a leading number, so "1yes" turns autosave on and "yes" does not. With
  // TALVOK_DEV at 0 or unset, the switch is ignored.
  for (const Case& c : {Case{"1", "1", true}, Case{"1", "1yes", true}, Case{"1", "yes", false},
                        Case{"0", "1", false}, Case{nullptr, "1", false}}) {
    test_support::ScopedEnvironment env;
    env.set("TALVOK_DEV", c.dev).set("TALVOK_DEV_REPLAY_AUTOSAVE", c.autosave);
    replay_setup(rt, dir.path());
    EXPECT_EQ(state().autosave, c.on) << c.autosave;
  }
  test_support::ScopedEnvironment env;
  // The file name has a colon of its own, so the two frame numbers must be split off from the
  // right end.
  const std::string trace = (dir.path() / "a:b.txt").string();
  env.set("TALVOK_DEV", "1")
      .set("TALVOK_DEV_SCRIPT_TRACE", (trace + ":5:9").c_str())
      .set("TALVOK_DEV_REPLAY_LEAVE", "12")
      .set("TALVOK_REPLAY_DIR", (dir.path() / "mine").c_str());
  replay_setup(rt, dir.path());
  EXPECT_TRUE(state().script_trace_on);
  EXPECT_EQ(state().script_trace_first, 5u);
  EXPECT_EQ(state().script_trace_last, 9u);
  EXPECT_EQ(state().leave_after_ticks, 12);
  EXPECT_EQ(replay_folder(), dir.path() / "mine");
  // Jumps inside the frames are traced, a step of at most 64 bytes forward is not.
  gpu_state().frame_number = 6;
  script_jump(0x08D00000);
  // Exactly 64 bytes forward, so it is not written, yet it becomes the origin of the next jump:
  // the second line of the trace starts from 08D00040.
  script_jump(0x08D00040);
  script_jump(0x08D00000);
  // One frame past the last traced frame, 9, so the jump below leaves no line.
  gpu_state().frame_number = 10;
  script_jump(0x08E00000);
  replay_run_end();
  std::ifstream in(trace);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "6 J 00000000 -> 08D00000\n6 J 08D00040 -> 08D00000\n");
}

TEST_F(ReplayModuleTest, PokesSetBitsOrReplaceTheWordByTheirMask) {
  test_support::ScopedEnvironment env;
  // An entry is frame, address and mask, the last two in hex. Three fields set bits, so 0xF0 with
  // 0f gives 0xFF; a fourth field of 0 makes the mask the whole word, 0x0F.
  env.set("TALVOK_DEV", "1").set("TALVOK_DEV_REPLAY_POKE", "2:08b00000:0f;2:08b00004:0f:0;3:08b00008:1;bad;4:08b0000c:1");
  replay_setup(rt, dir.path());
  for (u32 at = 0x08B00000; at < 0x08B00010; at += 4) rt.memory.store32(at, 0xF0);
  next_frame();
  next_frame();
  EXPECT_EQ(rt.memory.load32(0x08B00000), 0xFFu);
  EXPECT_EQ(rt.memory.load32(0x08B00004), 0x0Fu);
  // Due at frame 3, so it is still unchanged after two.
  EXPECT_EQ(rt.memory.load32(0x08B00008), 0xF0u);
  next_frame();
  EXPECT_EQ(rt.memory.load32(0x08B00008), 0xF1u);
  next_frame();
  EXPECT_EQ(rt.memory.load32(0x08B0000C), 0xF0u);  // parsing stopped at the entry without colons
}

TEST_F(ReplayModuleTest, TheSmallQueriesAnswerAsTheGameWordsSay) {
  const u32 names = 0x08B10000;
  rt.memory.store32(w::kCharacterNames + 4 * 1, names);
  rt.memory.store32(w::kCharacterNames + 4 * 2, names + 16);
  // "ren" is padded to 16 bytes so that the second name starts at names + 16. That name has nine
  // letters, and the answer keeps eight.
  rt.memory.copy_in(names, std::span<const kelprun::u8>(reinterpret_cast<const kelprun::u8*>("ren\0\0\0\0\0\0\0\0\0\0\0\0\0longname9"), 25));
  rt.memory.store32(w::kCharacterNames + 4 * 3, 0x10);  // outside guest memory
  EXPECT_EQ(character_short_name(0), "-");
  EXPECT_EQ(character_short_name(97), "-");
  EXPECT_EQ(character_short_name(1), "ren");
  EXPECT_EQ(character_short_name(2), "longname");
  EXPECT_EQ(character_short_name(3), "-");
  EXPECT_EQ(character_index_by_name("longname"), 2u);
  // 0 doubles as the answer for an unknown name, and index 0 itself has no name.
  EXPECT_EQ(character_index_by_name("nobody"), 0u);
  put_fighter(0);
  rt.memory.store32(w::kObjectSlots + 8 * 5, 1);
  rt.memory.store32(w::kObjectSlots + 8 * 5 + 4, 0x09050000);
  EXPECT_EQ(fighter_slot_of(kFighters[0]), 0u);
  // The object exists, but only slots 0 to 3 count as fighters.
  EXPECT_EQ(fighter_slot_of(0x09050000), 0xFFFFFFFFu);
  // -2 means that nothing is being played, unlike -1, which is a playback before its first tick.
  EXPECT_EQ(replay_tick_started(), -2);
  EXPECT_EQ(replay_current_tick(), ~u64{0});
}

TEST_F(ReplayModuleTest, AFinishedMatchIsOnlineByItsOrigin) {
  for (const auto& [origin, online] : std::vector<std::pair<std::string, bool>>{
           {"ONLINE_RANKED", true}, {"ONLINE_CASUAL", true}, {"ONLINE", true}, {"", false}, {"CPU_VERSUS", false}}) {
    state().last_match_held = true;
    // The origin counts by how it begins, so the bare word ONLINE is enough.
    state().last_match.origin = origin;
    EXPECT_EQ(finished_replay_online(), online) << origin;
  }
  state().last_match_held = false;
  EXPECT_FALSE(finished_replay_online());
}

TEST_F(ReplayModuleTest, AnOnlineStreamIsOpenEndedUnlessTheTicksSwitchSaysOtherwise) {
  replay_links().online_versus_active = [] { return true; };
  replay_links().online_match_from_lobby = [] { return true; };
  // The comma sets the seed first and then returns true, the sign of a bootstrap that worked.
  replay_links().netplay_bootstrap = [](u32& seed) { return seed = 1, true; };
  put_fighter(0);
  put_fighter(1);
  battle_begins();
  EXPECT_EQ(replay_player_status().ticks, 0u);
  EXPECT_EQ(replay_player_status().state, 0);
  run_ticks(10, {0, 1});
  EXPECT_FALSE(online_match_over());  // undecided, however long no input comes
  gpu_state().frame_number += 100;
  EXPECT_FALSE(online_match_over());
  decide_match();
  // The decision is noticed only when a tick runs. That pass is also fresh input, so the wait
  // starts from here and 16 more frames go over the limit of 15.
  run_ticks(1, {0, 1});
  EXPECT_FALSE(online_match_over());
  gpu_state().frame_number += 16;
  EXPECT_TRUE(online_match_over());  // no input for more than 15 frames
}

TEST_F(ReplayModuleTest, TheTicksSwitchEndsAnOnlineStream) {
  test_support::ScopedEnvironment env;
  // replay_setup() has already run in SetUp() and is not called again, so this switch has to be
  // read later than the others.
  env.set("TALVOK_NETPLAY_TICKS", "3600");
  replay_links().online_match_from_lobby = [] { return true; };
  replay_links().netplay_bootstrap = [](u32& seed) { return seed = 1, true; };
  battle_begins();
  EXPECT_EQ(replay_player_status().ticks, 3600u);
}

}  // namespace
}  // namespace talvok::replay_test
