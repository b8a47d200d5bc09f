/*
 * Checks a viewer battle from set-up to leave: arming it from a set-up file for two or four
 * actors, handing button words to its fighters and ending it. The fixture puts a small roster in
 * guest memory and writes two set-up files; the tests then read the outcome from the played replay
 * data in state(), from guest memory and from captured output. A battle must be armed before
 * begin() and begun before it can be left. Tests with a case table run SetUp again for each case,
 * so no case starts from the armed state of the one before.
 */
#include <span>

#include "replay_fixture.h"
#include "talvok/replay/viewer_battle.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok::replay_test {
namespace {

using kelprun::i32;

// Guest address of the code strings SetUp writes, 16 bytes apart: "ren" at 0x08B10000, "kai" at
// 0x08B10010, "sol" at 0x08B10020.
constexpr u32 kNames = 0x08B10000;
// Size of one player entry. The four entries lie back to back, so entry 2's colour word, at offset
// 12, starts at 2 * 440 + 12 = 892.
constexpr u32 kEntryBytes = 440;
// Above both colour counts of the roster (4 and 2), so a kept file colour cannot be mistaken for a
// chosen one.
constexpr u32 kFileColour = 9;  // every entry's colour in the test's set-up file
// Comes to 0x6F8 and is added to kSite, so it stays right wherever the fixture places the site.
constexpr u32 kRematchOffset = 0x2A2B8 - 0x29BC0;  // the rematch point from the battle-begin site

// A roster of "ren" (1, four colours), "kai" (2, no colour count) and "sol" (3, two colours),
// and set-up files with the player-entry and stage lines a battle begin saves.
class ViewerBattleTest : public ReplayModuleTest {
 protected:
  void SetUp() override {
    ReplayModuleTest::SetUp();
    // -1 is no choice: the file's own colour stays. Tests that choose colours set them after
    // SetUp.
    set_viewer_colours({-1, -1, -1, -1});
    const char* codes[] = {"ren", "kai", "sol"};
    for (u32 i = 0; i < 3; ++i) {
      // Characters are numbered from 1, so the first code's pointer goes into word 1 of the table
      // and word 0 is not written here.
      rt.memory.store32(w::kCharacterNames + 4 * (i + 1), kNames + 16 * i);
      // Four bytes are the three letters and the closing zero.
      rt.memory.copy_in(kNames + 16 * i, std::span(reinterpret_cast<const kelprun::u8*>(codes[i]), 4));
    }
    rt.memory.store32(TALVOK_GUEST_CHAR_COSTUME_COUNTS + 4 * 1, 4);
    // The zero count is deliberate input: the tests expect any chosen colour for "kai" to come out
    // as 0.
    rt.memory.store32(TALVOK_GUEST_CHAR_COSTUME_COUNTS + 4 * 2, 0);
    rt.memory.store32(TALVOK_GUEST_CHAR_COSTUME_COUNTS + 4 * 3, 2);
    write_setup("two.qrnr", true);
    write_setup("bare.qrnr", false);
  }
  void write_setup(const std::string& name, bool with_entries) {
    ReplayData d;
    d.rate = 30;
    d.stage = 1;
    if (with_entries) {
      std::string entries(4 * kEntryBytes, '\0');
      // Only the low byte of the little-endian colour word is set; the other three are already
      // zero, so the word reads as 9.
      for (u32 n = 0; n < 4; ++n) entries[n * kEntryBytes + 12] = static_cast<char>(kFileColour);
      d.memory.push_back({w::kPlayerEntries, entries});
    }
    // The stage word is saved as 0, so a test that reads back its requested stage proves that the
    // set-up rewrote the line.
    d.memory.push_back({w::kStageWord, std::string(4, '\0')});
    dir.write_file(name, replay_file_text(d));
  }
  std::string path(const std::string& name) { return (dir.path() / name).string(); }
  // Reads a little-endian word; the four bytes from `at` must lie inside the string. The cast to
  // u8 comes first because a signed char such as 0xFF would otherwise widen to 0xFFFFFFFF and
  // spoil the upper bytes.
  static u32 word_of(const std::string& bytes, std::size_t at) {
    u32 v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<u32>(static_cast<kelprun::u8>(bytes[at + i])) << (8 * i);
    return v;
  }
  // Finds the saved bytes for a guest address in the armed replay. The result is a reference into
  // state(), good only until the played data changes; the static empty string gives a missing
  // address something lasting to refer to.
  const std::string& line(u32 address) {
    for (const MemoryLine& l : state().played.memory) {
      if (l.address == address) return l.bytes;
    }
    static const std::string none;
    return none;
  }
  // Collects the same word of each entry; offset 12 reads at 12, 452, 892 and 1332.
  std::array<u32, 4> entry_words(u32 offset) {
    std::array<u32, 4> words{};
    for (u32 n = 0; n < 4; ++n) words[n] = word_of(line(w::kPlayerEntries), n * kEntryBytes + offset);
    return words;
  }
  std::array<u32, 4> characters() { return entry_words(8); }
  std::array<u32, 4> colours() { return entry_words(12); }
  // The armed battle begins; fighters stand in slots 0-3.
  void begin() {
    for (u32 slot = 0; slot < 4; ++slot) put_fighter(slot);
    battle_begins();
  }
};

// Entries alternate between the teams: 0 and 2 are the actor and partner, 1 and 3 the opponent and
// the opponent's partner. That is why ren and sol against kai and ren is expected as 1, 2, 3, 1.
TEST_F(ViewerBattleTest, TheTwoActorSetupWritesTeamsColoursAndStageAndArms) {
  struct Case {
    const char* name;
    std::string actor, partner, opponent, opponent_partner;
    // With two actors the first choice colours entries 0 and 2 and the second entries 1 and 3; the
    // second case sets the last two choices to show that they have no effect here.
    std::array<i32, 4> choices;
    std::array<u32, 4> characters, colours;
    const char* log;
  };
  // A choice past a character's colours is expected to become the last one: 7 gives 3 for ren and
  // 1 for sol, and 5 gives 3 for ren. An empty or unknown partner is replaced by its team's first
  // character. An empty opponent mirrors the whole team, so the mirror case gives 1, 1, 3, 3 and
  // its "kai" is not used.
  const Case cases[] = {
      {"a tag battle", "ren", "sol", "kai", "ren", {7, 2, -1, -1}, {1, 2, 3, 1}, {3, 0, 1, 2},
       "[viewer] ren (1) and sol (3) against kai (2) on stage 5 armed\n"},
      {"the file's colours kept", "sol", "", "ren", "", {-1, -1, 0, 0}, {3, 1, 3, 1},
       {kFileColour, kFileColour, kFileColour, kFileColour}, "[viewer] sol (3) against ren (1) on stage 5 armed\n"},
      {"a mirror battle", "ren", "sol", "", "kai", {0, 1, -1, -1}, {1, 1, 3, 3}, {0, 1, 0, 1},
       "[viewer] ren (1) and sol (3) against ren (1) on stage 5 armed\n"},
      {"a partner not in the roster", "kai", "zed", "ren", "", {5, 5, -1, -1}, {2, 1, 2, 1}, {0, 3, 0, 3},
       "[viewer] kai (2) and zed (0) against ren (1) on stage 5 armed\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    set_viewer_colours(c.choices);
    std::string error;
    testing::internal::CaptureStdout();
    const bool armed = viewer_battle_setup(path("two.qrnr"), c.actor, c.partner, c.opponent, c.opponent_partner, 5, error);
    // The capture is closed before the ASSERT, which may leave the test; GoogleTest allows only
    // one open capture of standard output.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log) << c.name;
    ASSERT_TRUE(armed) << c.name << ": " << error;
    EXPECT_EQ(characters(), c.characters) << c.name;
    EXPECT_EQ(colours(), c.colours) << c.name;
    EXPECT_EQ(word_of(line(w::kStageWord), 0), 5u) << c.name;
    EXPECT_EQ(state().played.characters, c.characters) << c.name;
    EXPECT_EQ(state().played.stage, 5u) << c.name;
    EXPECT_EQ(replay_player_state(), PlayerState::Armed) << c.name;
    EXPECT_TRUE(state().viewer_armed) << c.name;
    EXPECT_FALSE(state().viewer_per_slot) << c.name;
    EXPECT_EQ(replay_player_status().file_name, "two.qrnr") << c.name;
  }
}

// Here the codes and colour choices go to the entries in plain order, without the alternation
// between teams. Choice 7 becomes 3 for ren, -1 keeps the file's 9 for sol, 3 becomes 0 for kai
// and 1 stays 1.
TEST_F(ViewerBattleTest, FourActorsTakeAnEntryAndAColourEach) {
  set_viewer_colours({7, -1, 3, 1});
  std::string error;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(viewer_battle_setup_four(path("two.qrnr"), {"ren", "sol", "kai", "ren"}, 2, error)) << error;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[viewer] four actors: ren, sol, kai, ren on stage 2 armed\n");
  EXPECT_EQ(characters(), (std::array<u32, 4>{1, 3, 2, 1}));
  EXPECT_EQ(colours(), (std::array<u32, 4>{3, kFileColour, 0, 1}));
  EXPECT_EQ(state().played.characters, (std::array<u32, 4>{1, 3, 2, 1}));
  EXPECT_TRUE(state().viewer_per_slot);
}

TEST_F(ViewerBattleTest, AFileWithoutEntriesArmsTwoActorsUnchangedButNotFour) {
  std::string error;
  ASSERT_TRUE(viewer_battle_setup(path("bare.qrnr"), "ren", "", "sol", "", 4, error));
  // With no entries line to rewrite, the played characters stay zero, while the stage is still
  // replaced.
  EXPECT_EQ(state().played.characters, (std::array<u32, 4>{}));
  EXPECT_EQ(state().played.stage, 4u);
  EXPECT_EQ(word_of(line(w::kStageWord), 0), 4u);
  // Drops the battle armed above, so that the Idle check below speaks for the refused four-actor
  // set-up alone.
  reset_replay_state();
  replay_setup(rt, dir.path() / "replays");
  EXPECT_FALSE(viewer_battle_setup_four(path("bare.qrnr"), {"ren", "sol", "kai", "ren"}, 4, error));
  EXPECT_EQ(error, "the setup file " + path("bare.qrnr") + " has no fighters' setup");
  EXPECT_EQ(replay_player_state(), PlayerState::Idle);
}

// An unknown actor or opponent refuses the set-up, unlike an unknown partner, which the first test
// sees accepted.
TEST_F(ViewerBattleTest, AFailedSetupSaysWhyAndArmsNothing) {
  struct Case {
    const char* name;
    bool four;
    std::string file;
    std::array<std::string, 4> codes;
    std::string error;
  };
  // The last case holds two unknown codes, abc and zed; the error must name the one in the lower
  // slot.
  const Case cases[] = {
      {"two, missing file", false, "gone.qrnr", {"ren", "", "sol", ""}, "the setup file " + path("gone.qrnr") + " cannot be opened"},
      {"two, unknown actor", false, "two.qrnr", {"zed", "", "sol", ""}, "no character zed in the roster"},
      {"two, unknown opponent", false, "two.qrnr", {"ren", "", "zed", ""}, "no character zed in the roster"},
      {"four, missing file", true, "gone.qrnr", {"ren", "sol", "kai", "ren"}, "the setup file " + path("gone.qrnr") + " cannot be opened"},
      {"four, the first unknown", true, "two.qrnr", {"ren", "abc", "kai", "zed"}, "no character abc in the roster"},
  };
  for (const Case& c : cases) {
    SetUp();
    std::string error;
    const bool armed = c.four ? viewer_battle_setup_four(path(c.file), c.codes, 1, error)
                              : viewer_battle_setup(path(c.file), c.codes[0], c.codes[1], c.codes[2], c.codes[3], 1, error);
    EXPECT_FALSE(armed) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(replay_player_state(), PlayerState::Idle) << c.name;
    EXPECT_FALSE(state().viewer_armed) << c.name;
  }
  // A missing runtime also refuses the set-up; the message then has no reason after the path.
  state().runtime = nullptr;
  std::string error;
  EXPECT_FALSE(viewer_battle_setup(path("two.qrnr"), "ren", "", "sol", "", 1, error));
  EXPECT_EQ(error, "the setup file " + path("two.qrnr") + " ");
}

TEST_F(ViewerBattleTest, TheBattleBeginsAsTheViewersAndItsFightersTakeTheirWords) {
  struct Case {
    const char* name;
    bool four;
    std::array<u32, 4> expected;  // each slot's button word after its input routine
  };
  constexpr u32 kPad = 0x0100;  // what the game's pad read left in every fighter
  // With two actors, slots 1 and 3 take the actor's word and slots 0 and 2 keep the pad's. With
  // four, each slot takes its own word, 0x10 << slot.
  const Case cases[] = {
      {"two actors", false, {kPad, 0x4000, kPad, 0x4000}},
      {"four actors", true, {0x10, 0x20, 0x40, 0x80}},
  };
  for (const Case& c : cases) {
    SetUp();
    std::string error;
    ASSERT_TRUE(c.four ? viewer_battle_setup_four(path("two.qrnr"), {"ren", "sol", "kai", "ren"}, 1, error)
                       : viewer_battle_setup(path("two.qrnr"), "ren", "", "sol", "", 1, error))
        << error;
    set_viewer_actor_input(0x4000);
    // Both kinds of input are set in both cases, so a battle that used the wrong kind would show
    // the wrong word.
    for (u32 slot = 0; slot < 4; ++slot) set_viewer_slot_input(slot, 0x10u << slot);
    // Slot 4 is past the last fighter; its 0xFFFF must not appear in any of the words checked
    // below.
    set_viewer_slot_input(4, 0xFFFF);
    testing::internal::CaptureStdout();
    begin();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[viewer] battle begins: ren, stage 1 (frame 0)\n") << c.name;
    EXPECT_TRUE(replay_viewer_battle_active()) << c.name;
    // The replay player is already idle although the battle runs: from here on only the viewer's
    // own flag marks it.
    EXPECT_EQ(replay_player_state(), PlayerState::Idle) << c.name;
    EXPECT_FALSE(replay_recording_active()) << c.name;
    EXPECT_EQ(rt.memory.load32(w::kPlayerEntries + 8), 1u) << c.name;
    // Repeats the input routine to show that a word is held from tick to tick and not used up by
    // the first read.
    for (u32 tick = 0; tick < 3; ++tick) {
      for (u32 slot = 0; slot < 4; ++slot) {
        fighter_input(kFighters[slot], kPad);
        EXPECT_EQ(buttons_of(slot), c.expected[slot]) << c.name << ", slot " << slot;
      }
    }
  }
}

TEST_F(ViewerBattleTest, TheFightingPointAndTheLeave) {
  std::string error;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(viewer_leave_battle());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_TRUE(viewer_battle_setup(path("two.qrnr"), "ren", "", "sol", "", 1, error)) << error;
  EXPECT_FALSE(viewer_leave_battle());  // armed, not running
  begin();
  EXPECT_FALSE(viewer_battle_fighting());
  // Beginning the battle does not yet count as fighting; the script has to reach this point first.
  script_jump(kSite + kRematchOffset);
  EXPECT_TRUE(viewer_battle_fighting());
  // Moves the counter from 0 to 1, the frame from which the leave is counted.
  ++gpu_state().frame_number;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(viewer_leave_battle());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[viewer] leaving the battle (frame 1)\n");
  EXPECT_FALSE(replay_viewer_battle_active());
  EXPECT_FALSE(viewer_battle_fighting());
  EXPECT_EQ(replay_player_state(), PlayerState::Leaving);
  next_frame();
  EXPECT_TRUE(forcing());
  // The leave waits for fighters to go; here it ends once slots 0 and 1 are free, though begin()
  // filled four.
  remove_fighter(0);
  remove_fighter(1);
  testing::internal::CaptureStdout();
  next_frame();
  // Left at frame 1 and finished at frame 3, hence 2 frames.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[replay] left the battle after 2 frames (frame 3)\n");
  EXPECT_EQ(replay_player_state(), PlayerState::Idle);
  EXPECT_FALSE(forcing());
  EXPECT_FALSE(viewer_leave_gave_up());
}

TEST_F(ViewerBattleTest, ALeaveThatNeverSeesTheSlotsFreeGivesUp) {
  std::string error;
  ASSERT_TRUE(viewer_battle_setup(path("two.qrnr"), "ren", "", "sol", "", 1, error)) << error;
  begin();
  ASSERT_TRUE(viewer_leave_battle());
  // No fighter is removed, so only the time limit can end the leave. The bound of 3601 frames
  // keeps the test from running forever if it does not.
  for (int frame = 0; frame < 3601 && replay_player_state() == PlayerState::Leaving; ++frame) next_frame();
  EXPECT_TRUE(viewer_leave_gave_up());
}

}  // namespace
}  // namespace talvok::replay_test
