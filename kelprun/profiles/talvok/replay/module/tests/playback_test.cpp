/*
 * Plays replays back and checks what reaches guest memory on the way. The files are either a match
 * recorded by record_match() or a ReplayData built by hand, written to the replay folder that
 * replay_setup() was given. A test arms the file by name, calls battle_begins() to start it, then
 * runs the pad code and the input routine as the game would. Wrong values are planted beforehand,
 * so a pass shows that the module replaced them.
 */
#include <bit>

#include "replay_fixture.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok::replay_test {
namespace {

namespace fs = std::filesystem;

class PlaybackTest : public ReplayModuleTest {
 protected:
  // Records a decided two-fighter match whose slot 1 joins at tick 5 and whose pad area
  // changes every run; returns its saved file's name in the replay folder.
  std::string record_match() {
    put_fighter(0);
    battle_begins();
    // The decision before pass 40 starts a countdown of 120 ticks, so the recording ends by itself
    // near pass 160. The passes left over are not recorded.
    for (u32 t = 0; t < 200; ++t) {
      if (t == 5) put_fighter(1);
      if (t == 40) decide_match();
      // The pass number goes into the pad block, so a block played at the wrong run is noticed. It
      // stays below 200 and fits the byte.
      rt.memory.store8(w::kPadArea + 5, t);
      pad_update();
      // The two slots use different bases and periods, 7 and 3, so a swapped slot or a shift by
      // one tick shows up.
      fighter_input(kFighters[0], 0x10 + t % 7);
      if (t >= 5) fighter_input(kFighters[1], 0x100 + t % 3);
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(state().last_match_held);
    EXPECT_TRUE(save_match_replay());
    // A decided flag left in guest memory would carry over into the battle that plays the file.
    rt.memory.store32(w::kRuleFlags, 0);
    return state().last_saved_path.filename().string();
  }
  ReplayData saved(const std::string& name) {
    ReplayData d;
    std::string error;
    EXPECT_TRUE(read_replay_path(dir.path() / "replays" / name, d, error, false)) << error;
    return d;
  }
};

TEST_F(PlaybackTest, AReplayPlaysBackInjectingItsInputsAndBlocksWithNoDifference) {
  const std::string name = record_match();
  const ReplayData recorded = saved(name);
  ASSERT_GT(recorded.ticks, 150u);
  // Slot 1 has to be empty again at the start, since it joins at tick 5 in the recording too. Its
  // presence goes into the check words.
  remove_fighter(1);
  ASSERT_TRUE(arm_replay(name)) << state().player_message;
  EXPECT_EQ(replay_player_state(), PlayerState::Armed);
  rt.memory.store32(w::kRandomSeed, 0x9999);
  battle_begins();
  ASSERT_EQ(replay_player_state(), PlayerState::Playing);
  EXPECT_EQ(rt.memory.load32(w::kRandomSeed), recorded.seed);
  EXPECT_TRUE(forcing());
  // -1 means playing with no tick begun yet; the first fighter of the first pass makes it 0.
  EXPECT_EQ(replay_tick_started(), -1);
  for (u32 t = 0; t < recorded.ticks; ++t) {
    if (t == 5) put_fighter(1);
    pad_update();
    EXPECT_EQ(rt.memory.load8(w::kPadArea + 5), t) << t;
    // The game's own read is set to a word the recording never holds, so only an injected input
    // can pass.
    fighter_input(kFighters[0], 0xDEAD);
    EXPECT_EQ(buttons_of(0), 0x10 + t % 7) << t;
    if (t == 0) {
      EXPECT_EQ(replay_tick_started(), 0);
    }
    if (t >= 5) {
      fighter_input(kFighters[1], 0xBEEF);
      EXPECT_EQ(buttons_of(1), 0x100 + t % 3) << t;
    }
  }
  // More pad runs than blocks: the last block again.
  pad_update();
  EXPECT_EQ(rt.memory.load8(w::kPadArea + 5), recorded.controller_blocks.back()[5]);
  fighter_input(kFighters[0]);  // the tick past the last ends the playback
  EXPECT_EQ(replay_player_state(), PlayerState::Finished);
  EXPECT_EQ(state().different, 0u);
  // The division rounds up because tick 0 is checked too: 160 ticks would give 189 / 30 = 6
  // checks, at 0, 30, 60, 90, 120 and 150.
  EXPECT_EQ(state().checks, (recorded.ticks + 29) / 30);
  const ReplayPlayerStatus status = replay_player_status();
  EXPECT_EQ(status.state, 3);
  EXPECT_EQ(status.file_name, name);
  EXPECT_EQ(status.ticks, recorded.ticks);
}

TEST_F(PlaybackTest, AnAbsentSlotKeepsTheGamesOwnInput) {
  const std::string name = record_match();
  ASSERT_TRUE(arm_replay(name));
  battle_begins();
  fighter_input(kFighters[0]);
  // Fighter 1 is still in its object slot from the recording, so this input comes from a slot that
  // exists in the game but not in the file.
  fighter_input(kFighters[1], 0x777);  // slot 1 is absent at tick 0
  EXPECT_EQ(buttons_of(1), 0x777u);
  u32 buttons = 0;
  std::array<kelprun::u8, kSlotExtraBytes> extra{};
  EXPECT_FALSE(replay_slot_input(1, 0, buttons, extra));
  EXPECT_TRUE(replay_slot_input(0, 0, buttons, extra));
  EXPECT_EQ(buttons, 0x10u);
  // Slot 4 and tick -1 lie outside the range and must be refused, not looked up.
  EXPECT_FALSE(replay_slot_input(4, 0, buttons, extra));
  EXPECT_FALSE(replay_slot_input(0, -1, buttons, extra));
}

TEST_F(PlaybackTest, AChangedCheckWordStopsThePlaybackAtItsSecond) {
  const std::string name = record_match();
  ReplayData changed = saved(name);
  // One flipped bit in slot 1's word is enough. at() throws if tick 60 has no check words, so the
  // test cannot go on without a change.
  changed.check_words.at(60)[1] ^= 1;
  ASSERT_TRUE(save_replay_file(changed, dir.path() / "replays" / "changed.qrnr"));
  remove_fighter(1);
  ASSERT_TRUE(arm_replay("changed.qrnr"));
  battle_begins();
  // Tick 60 is compared when tick 61 begins, so 62 passes are needed. Ticks 0, 30 and 60 make
  // three checks, and 60 / 30 gives the 2 s of the message.
  for (u32 t = 0; t < 62; ++t) {
    if (t == 5) put_fighter(1);
    fighter_input(kFighters[0]);
    if (t >= 5) fighter_input(kFighters[1]);
  }
  EXPECT_EQ(replay_player_state(), PlayerState::Stopped);
  EXPECT_EQ(state().player_message, "The replay does not match this build: the match went another way at 2 s.");
  EXPECT_EQ(state().checks, 3u);
  EXPECT_EQ(state().different, 1u);
  // Forcing stays on after the stop but with no buttons.
  EXPECT_FALSE(forced().buttons);
  EXPECT_TRUE(forcing());
}

TEST_F(PlaybackTest, ArmingFindsTheFileAndRefusesWhatItCannotPlay) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  ReplayData sixty;
  sixty.rate = 60;
  ReplayData newer;
  newer.rate = 30;
  newer.sim = 3;
  const Case cases[] = {
      {"not-a-replay.qrnr", "hello\n", "This replay cannot be read: it is not a replay."},
      {"sixty.qrnr", replay_file_text(sixty), "This replay was recorded with the game at 60 Hz, and it runs at 30 Hz now."},
      {"newer.qrnr", replay_file_text(newer), "This replay does not match this build."},
      {"absent.qrnr", "", "This replay cannot be read: it cannot be opened."},
  };
  for (const Case& c : cases) {
    // An empty text writes no file, which is what makes the last case an absent one.
    if (!c.text.empty()) dir.write_file(std::string("replays/") + c.name, c.text);
    EXPECT_FALSE(arm_replay(c.name)) << c.name;
    EXPECT_EQ(replay_player_state(), PlayerState::Idle) << c.name;
    EXPECT_EQ(state().player_message, c.message) << c.name;
  }
  ReplayData ok;
  ok.rate = 30;
  dir.write_file("replays/ok.qrnr", replay_file_text(ok));
  // A full path is accepted as well as a bare name in the replay folder.
  EXPECT_TRUE(arm_replay((dir.path() / "replays" / "ok.qrnr").string()));
  EXPECT_EQ(state().played_path, dir.path() / "replays" / "ok.qrnr");
  leave_replay_battle();  // before the battle: disarmed without a report
  EXPECT_EQ(replay_player_state(), PlayerState::Idle);
}

TEST_F(PlaybackTest, ARematchReplayStartsAtTheRematchPointWithItsPositionsFixed) {
  // The nearest float to -1 on the side of zero, one bit pattern away from it. The rematch start
  // has to turn it into exactly -1.
  const float below_one = -0.99999994f;
  const u32 x = std::bit_cast<u32>(below_one);
  ReplayData d;
  d.rate = 30;
  // This start value makes battle_begins() stop at ArmedRematch and leaves playback to a later
  // jump.
  d.start = 1;
  d.seed = 0x4321;
  d.ticks = 10;
  d.fighter_memory.push_back({0, 416, std::string(32, '\x07')});
  dir.write_file("replays/rematch.qrnr", replay_file_text(d));
  put_fighter(0);
  put_fighter(1);
  const u32 f = kFighters[0];
  const u32 p = 0x09100000, q = 0x09200000;
  // Two of the places to fix are reached through this pointer, at p + 48 and p - 16, and another
  // through the body model at q + 272.
  rt.memory.store32(f + 5288, p);
  rt.memory.store32(f + 88, q);  // the body model
  rt.memory.store32(f + 40, q + 0x1000);  // the model table's first entry: not the body, left alone
  for (u32 at : {f + 1280, f + 1292, f + 1452, p + 48, p - 16, q + 272, q + 0x1000 + 272}) rt.memory.store32(at, x);
  // The seventh place holds a value that is not next to -1 and must keep it.
  rt.memory.store32(f + 1464, std::bit_cast<u32>(0.5f));
  rt.memory.store32(f + 1300, x);  // not one of the seven places
  ASSERT_TRUE(arm_replay("rematch.qrnr"));
  battle_begins();
  EXPECT_EQ(replay_player_state(), PlayerState::ArmedRematch);
  EXPECT_EQ(replay_player_status().state, 2);
  ++gpu_state().frame_number;
  // Both numbers count from the same base, so the target is kSite + 0x6F8. Reaching it starts the
  // playback and writes the seed and fighter memory.
  script_jump(kSite - 0x29BC0 + 0x2A2B8);
  ASSERT_EQ(replay_player_state(), PlayerState::Playing);
  for (u32 at : {f + 1280, f + 1292, f + 1452, p + 48, p - 16, q + 272}) {
    EXPECT_EQ(rt.memory.load32(at), std::bit_cast<u32>(-1.0f)) << std::hex << at;
  }
  EXPECT_EQ(rt.memory.load32(f + 1464), std::bit_cast<u32>(0.5f));
  EXPECT_EQ(rt.memory.load32(f + 1300), x);
  EXPECT_EQ(rt.memory.load32(q + 0x1000 + 272), x);
  EXPECT_EQ(rt.memory.load32(f + 416), 0x07070707u);
  EXPECT_EQ(rt.memory.load32(w::kRandomSeed), 0x4321u);
}

TEST_F(PlaybackTest, MemoryLinesRestoreOnlyInsideTheSetupRangesAndNeverOverPointers) {
  ReplayData d;
  d.rate = 30;
  // Packs words as little-endian bytes, the order load32 reads them in: 0x08A00000 becomes 00 00
  // A0 08.
  const auto words = [](std::initializer_list<u32> list) {
    std::string bytes;
    for (u32 word : list) {
      for (int i = 0; i < 4; ++i) bytes += static_cast<char>(word >> (8 * i));
    }
    return bytes;
  };
  // The second word looks like a guest pointer, so it is skipped and its place still reads 0. The
  // words around it are written, which shows the choice is made word by word.
  d.memory.push_back({0x08A44338, words({0x11, 0x08A00000, 0x33, 0x44})});
  d.memory.push_back({0x08B00000, words({0x55})});  // outside every set-up range
  dir.write_file("replays/memory.qrnr", replay_file_text(d));
  rt.memory.store32(0x08A44338 + 12, 0x09000000);  // a pointer now: left alone
  rt.memory.store32(0x08B00000, 0x66);
  ASSERT_TRUE(arm_replay("memory.qrnr"));
  battle_begins();
  EXPECT_EQ(rt.memory.load32(0x08A44338), 0x11u);
  EXPECT_EQ(rt.memory.load32(0x08A44338 + 4), 0u);
  EXPECT_EQ(rt.memory.load32(0x08A44338 + 8), 0x33u);
  EXPECT_EQ(rt.memory.load32(0x08A44338 + 12), 0x09000000u);
  EXPECT_EQ(rt.memory.load32(0x08B00000), 0x66u);
}

}  // namespace
}  // namespace talvok::replay_test
