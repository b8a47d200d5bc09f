// The battle set-up recompiled: per mode and sub-mode a run from GdResetModeData through
// GdSetupBattle until the run ends, each battle's entries, sides, presence, stage and level
// checked against the rules and the run lists it was drawn from; the table battles of a
// fixture mode table record by record; the chosen-stage modes; bad counters and mode 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data_csv.h"
#include "data_guest.h"
#include "shared/battle_state.h"
#include "shared/mode_tables.h"
#include "shared/player_entry.h"

namespace data_test {
namespace {

// Kinds of a run-list row, carried over into the top bits of the opponents' player_flags. kTeam in
// battle_flags marks a team battle; a row with none of them is a single opponent.
constexpr u32 kTeam = 0x80000000u, kPartner = 0x40000000u, kSecond = 0x20000000u;
// The fixture's loadout records take 464 x 28 = 12,992 bytes (0x32C0), ending at 0xB2C0 of the
// input area, below the mode table at 0x10000.
constexpr u32 kLoadoutSource = GuestCall::kInput + 0x8000;
constexpr u32 kTableData = GuestCall::kInput + 0x10000;
constexpr u32 kDamageRate = symbols::sym_GameOptions + 0x1A9C;

// The fixture's set flag words: distinct per set, below the side bits.
u32 set_flags(int id) { return id >= 0 && id < 464 ? 0x10000u | static_cast<u32>(id) : 0; }

// A copy of the guest's state after a battle was set up. The seed is the generator's after the
// battle's draws, so the next battle's draws start from it.
struct Battle {
  PlayerEntryTable entries;
  BattleState state;
  RunLists lists;
  u32 seed;
};

// The vectors are indexed by character id, so the CSV's rows must stand in id order starting at 0.
struct Characters {
  std::vector<int> klass, loadout;
  std::vector<std::vector<int>> group;
  Characters() {
    for (const CsvRow& r : read_data_csv("characters.csv")) {
      klass.push_back(std::stoi(r.at("class")));
      loadout.push_back(std::stoi(r.at("loadout")));
      group.push_back(numbers(r.at("group")));
    }
  }
  int head(int id) const { return id > 0 && id < 92 ? group[id][0] : 0; }
  // Two different ids are the same person if they share a head; the test for 0 keeps ids without
  // one from matching each other.
  bool same(int a, int b) const { return a == b || (head(a) != 0 && head(a) == head(b)); }
};

// A guest with the fixture's set flag words, and runs of the set-up in it.
class SetupRunner {
 public:
  SetupRunner() {
    // The flags word is the last in a record's 28 bytes, at +24. Loadout 463 gets 0x101CF, so an
    // entry's flags tell which loadout they were taken from and leave the kind bits free.
    for (int i = 0; i < 464; ++i) guest.set_word(kLoadoutSource + 28 * i + 24, set_flags(i));
    guest.call(symbols::sym_AttachBuildLoadouts, {kLoadoutSource, 464 * 28});
  }

  template <typename T>
  T read(u32 address) {
    // T is filled byte by byte from guest memory, so it must be trivially copyable and laid out as
    // the guest lays it out.
    T out;
    guest.runtime().memory.copy_out(address, {reinterpret_cast<kelprun::u8*>(&out), sizeof out});
    return out;
  }
  u32 state(u32 offset) { return guest.word(symbols::sym_GameBattle + offset); }
  void set_state(u32 offset, u32 value) { guest.set_word(symbols::sym_GameBattle + offset, value); }
  u32 entry_word(int i, u32 offset) { return guest.word(symbols::sym_GamePlayerEntries + 440 * i + offset); }
  void set_entry(int i, u32 offset, u32 value) { guest.set_word(symbols::sym_GamePlayerEntries + 440 * i + offset, value); }
  Battle snapshot() {
    return {read<PlayerEntryTable>(symbols::sym_GamePlayerEntries), read<BattleState>(symbols::sym_GameBattle),
            read<RunLists>(symbols::sym_GdRunLists), guest.word(symbols::sym_GameMath + 16)};
  }
  // Returns 0 if a battle was set up and another value once the run is over. Advance 0 sets up the
  // battle the counter is at, 1 moves to the next one first.
  int setup(int mode, int advance) {
    return static_cast<int>(guest.call(symbols::sym_GdSetupBattle, {static_cast<u32>(mode), static_cast<u32>(advance)}));
  }
  // Must come before GdResetModeData, which draws the lists by these words: the rows depend on the
  // sub-mode and leave out the player's person. It also puts the counter at word 92 back to 0.
  void start(int mode, int sub_mode, int player) {
    set_state(12, static_cast<u32>(mode));
    set_state(16, static_cast<u32>(sub_mode));
    set_state(92, 0);
    set_entry(0, 8, static_cast<u32>(player));
  }
  // A run: the lists prepared, the first battle, then battle after battle until the end
  // (at most 120). The battles and the counter the run ended at.
  std::vector<Battle> run(int mode, int sub_mode, int player, Battle* lists = nullptr) {
    start(mode, sub_mode, player);
    guest.call(symbols::sym_GdResetModeData, {static_cast<u32>(mode)});
    // Taken before the first setup, because a random run draws its ten rows again at every tenth
    // battle.
    if (lists != nullptr) *lists = snapshot();
    std::vector<Battle> out;
    // The limit is tested before the call, so an endless run is stopped after 120 setups, with the
    // counter going 0-119.
    for (int n = 0; n < 120 && setup(mode, n == 0 ? 0 : 1) == 0; ++n) out.push_back(snapshot());
    return out;
  }
  // The text of a run: entries, the battle words and the seed per battle.
  static std::string log(const std::vector<Battle>& battles) {
    std::ostringstream out;
    for (const Battle& b : battles) {
      for (const PlayerEntry& e : b.entries.entries) {
        out << e.character << "/" << e.form << "/" << e.next_loadout << "/" << std::hex << e.player_flags << std::dec
            << "/" << e.side << "/" << e.control << " ";
      }
      out << std::hex << b.state.side_flags << std::dec << " " << b.state.stage << " " << b.state.cpu_level << " "
          << b.state.time_limit << " " << b.state.battle_counter << " " << b.seed << "\n";
    }
    return out.str();
  }

  void seed(u32 value) { guest.set_word(symbols::sym_GameMath + 16, value); }

  DataGuest guest;
  Characters chars;
};

class SetupTest : public ::testing::Test, public SetupRunner {};

// A battle of the run lists: stage, sides, presence, controls, forms and loadouts.
void check_list_battle(const Battle& b, const Characters& chars) {
  const PlayerEntry* e = b.entries.entries;
  const int counter = b.state.battle_counter;
  // The lists hold ten rows and the counter runs on: battle 23 is made from row 3.
  const int slot = counter % 10;
  const u32 kind = b.lists.kinds[slot];
  const int* row = b.lists.rows[slot];
  const std::string at = "battle " + std::to_string(counter);
  EXPECT_EQ(e[0].control, 0) << at;
  const bool team = kind == kTeam;
  EXPECT_EQ((b.state.battle_flags & kTeam) != 0, team) << at;
  // Loadouts are drawn from 1-4 up to battle 999 and from 1-232 after that; the runs in these
  // tests stay below 1,000.
  const int loadout_end = counter < 1000 ? 4 : 232;
  if (team) {
    for (int i = 1; i < 4; ++i) {
      EXPECT_EQ(e[i].character, row[i - 1]) << at;
      EXPECT_EQ(e[i].form, 0) << at;
      EXPECT_GE(e[i].next_loadout, 1) << at;
      EXPECT_LE(e[i].next_loadout, loadout_end) << at;
      EXPECT_EQ(e[i].player_flags, set_flags(e[i].next_loadout) | kind) << at;
      EXPECT_EQ(e[i].side, i) << at;
      EXPECT_EQ(e[i].control, 1) << at;
    }
    EXPECT_EQ(b.state.side_flags & 0xF, 0xFu) << at;
  } else {
    EXPECT_EQ(e[1].character, row[0]) << at;
    EXPECT_EQ(e[3].character, row[1]) << at;
    EXPECT_GE(e[1].form, 0) << at;
    // A class of 0 still allows form 0, hence the lower limit of 1 for the bound.
    EXPECT_LT(e[1].form, std::max(chars.klass[row[0]], 1)) << at;
    for (const int i : {1, 3}) {
      EXPECT_EQ(e[i].player_flags, set_flags(e[i].next_loadout) | kind) << at;
      EXPECT_GE(e[i].next_loadout, 1) << at;
      EXPECT_LE(e[i].next_loadout, loadout_end) << at;
      EXPECT_EQ(e[i].control, 1) << at;
    }
    // Without kSecond, entry 3 takes over entry 1's loadout and form, and falls back to form 0 if
    // its class has no such form: form 2 with a class of 2 becomes 0.
    if ((kind & kSecond) == 0) {
      EXPECT_EQ(e[3].next_loadout, e[1].next_loadout) << at;
      EXPECT_EQ(e[3].form, e[1].form < chars.klass[row[1]] ? e[1].form : 0) << at;
    }
    EXPECT_EQ(e[0].side, 0);
    EXPECT_EQ(e[1].side, 1);
    EXPECT_EQ(e[2].side, 0);
    EXPECT_EQ(e[3].side, 1);
    // Bits 0-3 stand for entries 0-3. Each pair shows one of its members, the second one if
    // kSecond is set in the flags of entry 0 or 1: a plain player against a kSecond pair gives 0x1
    // | 0x8 = 0x9.
    const u32 presence = ((e[0].player_flags & kSecond) != 0 ? 0x4u : 0x1u) | ((e[1].player_flags & kSecond) != 0 ? 0x8u : 0x2u);
    EXPECT_EQ(b.state.side_flags & 0xF, presence) << at;
  }
}

// The stage of a battle of the run lists.
void check_stage(const Battle& b) {
  const PlayerEntry* e = b.entries.entries;
  const auto any = [&](int c) { return std::any_of(e, e + 4, [&](const PlayerEntry& x) { return x.character == c; }); };
  const int stage = b.state.stage;
  const std::string at = "battle " + std::to_string(b.state.battle_counter);
  // Character 79 comes first: stage 55 wins over the 51-54 of team battles and of character 77.
  // The player's entry counts too, so a run with player 79 is expected on stage 55 throughout.
  if (any(79)) {
    EXPECT_EQ(stage, 55) << at;
  } else if ((b.state.battle_flags & kTeam) != 0 || any(77)) {
    EXPECT_GE(stage, 51) << at;
    EXPECT_LE(stage, 54) << at;
  } else {
    EXPECT_GE(stage, 1) << at;
    EXPECT_LE(stage, 29) << at;
    EXPECT_NE(stage, 17) << at;
  }
}

// The ten random rows of a mode-5 run.
void check_random_rows(const RunLists& lists, int player, int sub_mode, const Characters& chars) {
  // The picks of the row before, which a row may not repeat. A row of another kind leaves it
  // empty, and so does the start, so the first row isn't held against the last of an earlier ten.
  std::vector<int> previous;
  for (int r = 0; r < 10; ++r) {
    const u32 kind = lists.kinds[r];
    const int* row = lists.rows[r];
    const std::string at = "row " + std::to_string(r);
    std::vector<int> picks;
    if (sub_mode == 2) {
      EXPECT_EQ(kind, kTeam) << at;
    }
    if (kind == kTeam || kind == kSecond) {
      picks.assign(row, row + (kind == kTeam ? 3 : 2));
      for (std::size_t k = 0; k < picks.size(); ++k) {
        EXPECT_GE(picks[k], 1) << at;
        EXPECT_LT(picks[k], 85) << at;
        EXPECT_FALSE(chars.same(picks[k], player)) << at << " holds the player's person " << picks[k];
        EXPECT_EQ(std::count(previous.begin(), previous.end(), picks[k]), 0) << at << " repeats a last pick";
        if (kind == kSecond) {
          EXPECT_TRUE(picks[k] != 77 && picks[k] != 79) << at;
        }
        for (std::size_t m = 0; m < k; ++m) EXPECT_FALSE(chars.same(picks[k], picks[m])) << at;
      }
      if (kind == kSecond) {
        EXPECT_EQ(row[2], 0) << at;
      }
    } else {
      EXPECT_TRUE(kind == 0 || kind == kPartner) << at;
      EXPECT_GE(row[0], 1) << at;
      EXPECT_EQ(chars.head(row[0]), row[0]) << at << ": a base character";
      EXPECT_FALSE(chars.same(row[0], player)) << at;
      EXPECT_EQ(kind == kPartner, row[1] != 0) << at;
    }
    previous = picks;
  }
  // The lists keep the last row's picks in three places, unused ones 0: a last row of 12 and 30 is
  // kept as 12, 30, 0.
  if (!previous.empty()) {
    previous.resize(3, 0);
    EXPECT_TRUE(std::equal(previous.begin(), previous.end(), lists.last_picks));
  }
}

TEST_F(SetupTest, RandomRunsDrawTheirRowsAndBattlesByTheRules) {
  for (const int sub_mode : {1, 2}) {
    for (const int player : {5, 2, 79}) {
      SCOPED_TRACE("sub-mode " + std::to_string(sub_mode) + " player " + std::to_string(player));
      Battle lists;
      const std::vector<Battle> battles = run(5, sub_mode, player, &lists);
      check_random_rows(lists.lists, player, sub_mode, chars);
      ASSERT_EQ(battles.size(), 120u);
      for (const Battle& b : battles) {
        if (b.state.battle_counter % 10 == 0) check_random_rows(b.lists, player, sub_mode, chars);
        check_list_battle(b, chars);
        check_stage(b);
        EXPECT_EQ(b.state.cpu_level, std::min(b.state.battle_counter + 1, 255));
      }
    }
  }
}

// The game's generator as it is defined: seed x 214013 + 2531011, the draw its high half.
struct ModelRand {
  u32 seed;
  // Gives a up to b - 1: for range(1, 5) a draw of 0x8000 makes 0x8000 x 4 >> 16 = 2, so 3, and
  // the highest draw makes 4. The width is taken unsigned, so a can be negative; up to a width of
  // 65,536 the product fits in 32 bits.
  int range(int a, int b) {
    seed = seed * 214013u + 2531011u;
    const u32 draw = (seed >> 16) & 0xFFFF;
    return a + static_cast<int>((draw * (static_cast<u32>(b) - static_cast<u32>(a))) >> 16);
  }
};

// Replays feed the seed back and expect the same battles: the draws of a battle of the run
// lists come in a fixed order (forms and loadouts by entry, then the stage).
TEST_F(SetupTest, ABattleDrawsInTheOrderReplaysRelyOn) {
  int checked = 0;
  for (const int sub_mode : {1, 2}) {
    const std::vector<Battle> battles = run(5, sub_mode, 5);
    // Starts at the second battle, because the model needs the seed the battle before left behind.
    for (std::size_t n = 1; n < battles.size(); ++n) {
      const Battle& b = battles[n];
      if (b.state.battle_counter % 10 == 0) continue;  // the run lists were drawn again first
      ModelRand rand{battles[n - 1].seed};
      const int slot = b.state.battle_counter % 10;
      const u32 kind = b.lists.kinds[slot];
      const int* row = b.lists.rows[slot];
      const PlayerEntry* e = b.entries.entries;
      const std::string at = "battle " + std::to_string(b.state.battle_counter);
      if (kind == kTeam) {
        for (int i = 1; i < 4; ++i) EXPECT_EQ(e[i].next_loadout, rand.range(1, 5)) << at;
      } else {
        // The draw starts at -1 and is raised to 0, so form 0 has two chances: class 3 draws -1,
        // 0, 1 or 2. With class 0 the result is fixed, yet a draw is still spent.
        EXPECT_EQ(e[1].form, std::max(rand.range(-1, chars.klass[row[0]]), 0)) << at;
        EXPECT_EQ(e[1].next_loadout, rand.range(1, 5)) << at;
        if ((kind & kSecond) != 0) {
          EXPECT_EQ(e[3].form, std::max(rand.range(-1, chars.klass[row[1]]), 0)) << at;
          EXPECT_EQ(e[3].next_loadout, rand.range(1, 5)) << at;
        }
      }
      const auto any = [&](int c) { return std::any_of(e, e + 4, [&](const PlayerEntry& x) { return x.character == c; }); };
      // Stage 55 is set without a draw, so the seed must then stand where the loadouts left it.
      int stage = 55;
      if (!any(79)) {
        if (kind == kTeam || any(77)) {
          stage = rand.range(51, 55);
        } else {
          // Stage 17 is thrown away and drawn again, and each such try moves the seed on.
          do {
            stage = rand.range(1, 30);
          } while (stage == 17);
        }
      }
      EXPECT_EQ(b.state.stage, stage) << at;
      EXPECT_EQ(b.seed, rand.seed) << at << ": no draw more or less";
      ++checked;
    }
  }
  // Each run of 120 battles gives 119 with a predecessor, less the 11 at counters 10-110 whose
  // rows were drawn anew: 108, so 216 in all. The bound catches a loop that skips too much.
  EXPECT_GT(checked, 200);
}

TEST_F(SetupTest, TheSameSeedReplaysTheSameRun) {
  // Set before run, since its reset already draws the lists from the seed.
  seed(1234);
  const std::string first = log(run(5, 1, 5));
  SetupRunner other;
  other.seed(1234);
  EXPECT_EQ(log(other.run(5, 1, 5)), first);
  other.seed(99);
  EXPECT_NE(log(other.run(5, 1, 5)), first);
}

TEST_F(SetupTest, LadderRunsFollowTheirLaddersAndEndAtTheSixthBattle) {
  const auto ladders = read_data_csv("mode4_ladders.csv");
  for (int sub_mode = 1; sub_mode <= 7; ++sub_mode) {
    SCOPED_TRACE("sub-mode " + std::to_string(sub_mode));
    Battle lists;
    const std::vector<Battle> battles = run(4, sub_mode, 11, &lists);
    ASSERT_EQ(battles.size(), 6u);
    for (const CsvRow& r : ladders) {
      if (std::stoi(r.at("sub_mode")) != sub_mode) continue;
      const int row = std::stoi(r.at("row"));
      const u32 kind = r.at("kind") == "one" ? 0 : (r.at("kind") == "partner" ? kPartner : kSecond);
      EXPECT_EQ(lists.lists.kinds[row], kind) << row;
      std::vector<std::string> choices;
      std::stringstream in(r.at("choices"));
      for (std::string c; std::getline(in, c, '/');) choices.push_back(c);
      std::vector<int> ids(lists.lists.rows[row], lists.lists.rows[row] + 2);
      const bool listed = std::any_of(choices.begin(), choices.end(), [&](const std::string& c) {
        std::vector<int> choice = numbers(c);
        // A choice of one id is padded with 0, so that it compares equal to a row whose second id
        // is empty.
        choice.resize(2, 0);
        return choice == ids;
      });
      EXPECT_TRUE(listed) << "row " << row << " holds " << ids[0] << " " << ids[1];
    }
    for (const Battle& b : battles) {
      check_list_battle(b, chars);
      check_stage(b);
      // Sub-modes 1-5 climb 50, 90, 130, 170, 210, 250; 6 and 7 climb 150, 180, 210, 240 and then
      // stay at the cap of 255.
      EXPECT_EQ(b.state.cpu_level, std::min(sub_mode >= 6 ? 150 + 30 * b.state.battle_counter : 50 + 40 * b.state.battle_counter, 255));
      EXPECT_EQ(b.state.word_64, 0);
    }
  }
  // A fast fifth battle ends the run there.
  start(4, 1, 11);
  guest.call(symbols::sym_GdResetModeData, {4});
  int battles = 0;
  for (int n = 0; n < 10; ++n, ++battles) {
    // Written after battle 4 and before the advance that would set up the sixth battle, so that
    // the setup at n = 5 ends the run and the count stays 5.
    if (n == 5) set_state(276 + 8, 10800);
    if (setup(4, n == 0 ? 0 : 1) != 0) break;
  }
  EXPECT_EQ(battles, 5);
}

TEST_F(SetupTest, TrioRunsWalkTheirOpponentLists) {
  for (const int player : {5, 1, 44}) {
    SCOPED_TRACE("player " + std::to_string(player));
    std::vector<int> heads;
    std::vector<int> others;
    for (int id = 1; id < 92; ++id) {
      if (chars.same(id, player)) continue;
      others.push_back(id);
      if (chars.head(id) == id) heads.push_back(id);
    }
    Battle lists;
    std::vector<Battle> battles = run(5, 3, player, &lists);
    const RunLists& l = lists.lists;
    ASSERT_EQ(l.remaining, static_cast<int>(heads.size()) + 1);
    std::vector<int> listed(l.opponents, l.opponents + heads.size());
    EXPECT_EQ(l.opponents[heads.size()], chars.head(player)) << "the player's person comes last";
    // heads was filled in rising order, so sorting the guest's list and comparing shows a
    // permutation: nobody missing and nobody twice.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, heads) << "a shuffle of the other persons";
    ASSERT_EQ(battles.size(), 59u);
    for (const Battle& b : battles) {
      const PlayerEntry* e = b.entries.entries;
      const int id = l.opponents[b.state.battle_counter];
      EXPECT_EQ(e[1].character, id);
      EXPECT_EQ(e[1].next_loadout, chars.loadout[id]);
      const u32 bits = e[3].character != 0 ? kPartner : 0;
      EXPECT_EQ(e[1].player_flags, set_flags(chars.loadout[id]) | bits);
      EXPECT_EQ(b.state.side_flags & 0xF, 0x3u);
      EXPECT_EQ(e[1].side, 1);
      EXPECT_EQ(e[3].side, 1);
      check_stage(b);
      EXPECT_EQ(b.state.cpu_level, 230);
    }

    // run fills lists again, so from here on l refers to the sub-mode 4 lists as well.
    battles = run(5, 4, player, &lists);
    const RunLists& rows = lists.lists;
    // The ids are used up in threes and the rest left out: 88 would give 87 listed and 29 battles.
    // The checks below don't ask which ids were left out, just that none is listed twice or
    // belongs to the player's group.
    const std::size_t count = others.size() / 3 * 3;
    EXPECT_EQ(rows.remaining, static_cast<int>(count));
    std::vector<int> members(rows.opponents, rows.opponents + count);
    std::sort(members.begin(), members.end());
    EXPECT_EQ(std::adjacent_find(members.begin(), members.end()), members.end()) << "an id listed twice";
    for (const int id : members) EXPECT_FALSE(chars.same(id, player)) << id;
    EXPECT_EQ(rows.opponents[count], 0);
    ASSERT_EQ(battles.size(), count / 3);
    for (const Battle& b : battles) {
      const int counter = b.state.battle_counter;
      for (int i = 1; i < 4; ++i) {
        const int id = rows.opponents[3 * counter + i - 1];
        EXPECT_EQ(b.entries.entries[i].character, id);
        EXPECT_EQ(b.entries.entries[i].player_flags, set_flags(chars.loadout[id]) | kTeam);
        EXPECT_EQ(b.entries.entries[i].control, 1);
      }
      EXPECT_EQ(b.entries.entries[2].side, 1);
      EXPECT_EQ(b.state.side_flags & 0xF, 0xFu);
      EXPECT_EQ(b.lists.remaining, static_cast<int>(count) - 3 * counter);
      check_stage(b);
    }
  }
}

TEST_F(SetupTest, CountersOutsideTheListsEndTheRun) {
  const struct {
    int mode, sub_mode, counter;
  } cases[] = {{4, 1, -3}, {4, 1, 6}, {5, 4, 30}, {5, 4, 31}, {5, 4, 400}, {5, 4, -1}, {5, 3, 59},
               {5, 3, -2}, {5, 1, 9999}, {5, 2, -10}, {5, 0, 0}, {5, 5, 0}};
  // Negative counters, counters past the end and the sub-modes 0 and 5 must each end the run at
  // the first setup, without an advance.
  for (const auto& c : cases) {
    start(c.mode, c.sub_mode, 5);
    guest.call(symbols::sym_GdResetModeData, {static_cast<u32>(c.mode)});
    set_state(92, static_cast<u32>(c.counter));
    EXPECT_EQ(setup(c.mode, 0), 1) << c.mode << "/" << c.sub_mode << " at " << c.counter;
  }
}

// Record r of a fixture mode table: its fields tell the record apart.
ModeRecord record(int r) {
  ModeRecord m;
  std::memset(&m, 0, sizeof m);
  m.stage = static_cast<int16_t>(r + 1);
  m.cpu_level = static_cast<int16_t>(100 + r);
  // Two entries of character, form and loadout follow each other; side_a fills entries 0 and 2,
  // side_b entries 1 and 3.
  const int16_t a[6] = {static_cast<int16_t>(r % 80 + 1), 1, static_cast<int16_t>(10 + r), 2, 2, 20};
  const int16_t b[6] = {3, 1, static_cast<int16_t>(100 + r), 4, 3, 30};
  std::memcpy(m.side_a, a, sizeof a);
  std::memcpy(m.side_b, b, sizeof b);
  // Record 44 would have no flag by its remainder (44 % 3 = 2); it has to be a team record because
  // sub-mode 1 is expected to give it, like 33, the team word 9.
  m.flags_a = static_cast<int32_t>(r % 3 == 0 || r == 44 ? kTeam : (r % 3 == 1 ? kSecond : 0));
  m.flags_b = static_cast<int32_t>(r % 2 == 1 ? kSecond : 0);
  m.field_31 = static_cast<int16_t>(7 + r);
  return m;
}

TEST_F(SetupTest, TableBattlesTakeTheirRecordsSidesAndPresence) {
  std::vector<ModeRecord> records;
  for (int r = 0; r < 52; ++r) records.push_back(record(r));
  guest.runtime().memory.copy_in(kTableData, {reinterpret_cast<const kelprun::u8*>(records.data()), records.size() * sizeof(ModeRecord)});
  guest.call(symbols::sym_GdInstallCharTable, {0, kTableData});
  guest.call(symbols::sym_GdInstallCharTable, {1, kTableData});
  for (const int sub_mode : {1, 2}) {
    const int count = sub_mode == 1 ? 52 : 23;
    for (int r = 0; r < count; ++r) {
      SCOPED_TRACE("sub-mode " + std::to_string(sub_mode) + " record " + std::to_string(r));
      start(2, sub_mode, 0);
      set_state(96, static_cast<u32>(r));
      // The battle flags and the words at 4844 and 4856 must be cleared for each record, as a 9
      // left at 4844 by record 33 would turn the later three-on-one records into team battles.
      set_state(0, 0);
      set_state(4844, 0);
      set_state(4856, 0);
      ASSERT_EQ(setup(2, 0), 0);
      const Battle b = snapshot();
      const PlayerEntry* e = b.entries.entries;
      const ModeRecord m = record(r);
      EXPECT_EQ(b.state.stage, m.stage);
      EXPECT_EQ(b.state.cpu_level, m.cpu_level);
      const int16_t* fields[4] = {m.side_a, m.side_b, m.side_a + 3, m.side_b + 3};
      for (int i = 0; i < 4; ++i) {
        const u32 flags = static_cast<u32>(i % 2 == 0 ? m.flags_a : m.flags_b);
        EXPECT_EQ(e[i].character, fields[i][0]) << i;
        EXPECT_EQ(e[i].form, sub_mode == 2 ? 0 : fields[i][1]) << i;
        EXPECT_EQ(e[i].next_loadout, fields[i][2]) << i;
        EXPECT_EQ(e[i].player_flags, set_flags(fields[i][2]) | flags) << i;
      }
      EXPECT_EQ(e[0].control, 0);
      EXPECT_EQ(e[1].control, 1);
      EXPECT_EQ(e[3].control, 1);
      const int sides[4] = {e[0].side, e[1].side, e[2].side, e[3].side};
      const u32 presence = b.state.side_flags & 0xF;
      const bool team_flag = (b.state.battle_flags & kTeam) != 0;
      if (sub_mode == 2) {
        // In sub-mode 2 the sides, presence and team flag go by the record's number, not by its
        // flags: record 12 has four sides, 13 has the team flag on the usual two, and 22 puts
        // three against the player.
        const bool team = r == 12 || r == 13 || r == 22;
        EXPECT_EQ(team_flag, team);
        EXPECT_EQ(e[2].control, team ? 1 : 0);
        const std::vector<int> want = r == 12 ? std::vector<int>{0, 1, 2, 3}
                                              : (r == 22 ? std::vector<int>{0, 1, 1, 1} : std::vector<int>{0, 1, 0, 1});
        EXPECT_EQ(std::vector<int>(sides, sides + 4), want);
        const u32 want_presence = r == 9 ? 0xC : (r == 8 || r == 10 || r == 11 ? 0x6 : (r == 20 ? 0x9 : 0x3));
        EXPECT_EQ(presence, want_presence);
        EXPECT_EQ(guest.call(symbols::sym_SndSetGamePackSet, {0xFFFFFFFFu}), static_cast<u32>(7 + r));
      } else if ((m.flags_a & static_cast<int32_t>(kTeam)) == 0) {
        EXPECT_EQ(std::vector<int>(sides, sides + 4), (std::vector<int>{0, 1, 0, 1}));
        EXPECT_EQ(e[2].control, 0);
        EXPECT_FALSE(team_flag);
        EXPECT_EQ(presence, ((m.flags_a & kSecond) != 0 ? 0x4u : 0x1u) | ((m.flags_b & kSecond) != 0 ? 0x8u : 0x2u));
      } else {
        // Below record 26, entries 2 and 3 join the player against entry 1; from 26 on they stand
        // with entry 1 against the player.
        const int partners = r < 26 ? 0 : 1;
        EXPECT_EQ(std::vector<int>(sides, sides + 4), (std::vector<int>{0, 1, partners, partners}));
        EXPECT_EQ(e[2].control, 1);
        EXPECT_EQ(state(4856), r < 26 ? 1u : 0u);
        EXPECT_EQ(state(4844), r == 33 || r == 44 ? 9u : 0u);
        EXPECT_EQ(team_flag, r == 33 || r == 44);
        EXPECT_EQ(presence, 0xFu);
      }
    }
  }
  // A team word of 9 left by an earlier battle makes a team battle of any three-on-one.
  start(2, 1, 0);
  // Record 27 is a three-on-one that is no team battle by itself, so the flag can come only from
  // the 9 left behind.
  set_state(96, 27);
  set_state(0, 0);
  set_state(4844, 9);
  setup(2, 0);
  EXPECT_EQ(state(0) & kTeam, kTeam);
  // Wireless sub-mode 2 takes record index - 26 from table 0 and a link kind by the battle.
  for (const int index : {4, 30, 29}) {
    start(7, 2, 0);
    set_state(96, static_cast<u32>(index));
    setup(7, 0);
    const int r = index >= 26 ? index - 26 : index;
    EXPECT_EQ(entry_word(0, 8), static_cast<u32>(record(r).side_a[0])) << index;
    EXPECT_EQ(guest.call(symbols::sym_AdhocGetIndexWord, {}), index >= 26 ? 1u : 0u) << index;
    EXPECT_EQ(guest.call(symbols::sym_AdhocGetLinkKind, {}), (record(r).flags_a & static_cast<int32_t>(kTeam)) != 0 ? 2u : 1u) << index;
  }
}

TEST_F(SetupTest, DemoAndChosenStageBattles) {
  for (int i = 0; i < 4; ++i) guest.call(symbols::sym_GdModeTableSet, {1, static_cast<u32>(i), static_cast<u32>(20 + i)});
  guest.set_word(symbols::sym_GdRunLists + 0x1EC, 13);
  start(1, 0, 0);
  for (int i = 0; i < 4; ++i) set_entry(i, 360, 77);
  ASSERT_EQ(setup(1, 1), 0);
  EXPECT_EQ(state(48), 13u);
  EXPECT_EQ(state(56), 255u);
  EXPECT_EQ(state(92), 1u);
  // Offset 1784 is 24 bytes past the four entries of 440 bytes, so this is a word of the table and
  // not of an entry.
  EXPECT_EQ(guest.word(symbols::sym_GamePlayerEntries + 1784), 0xFFFFFFFFu);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(entry_word(i, 8), static_cast<u32>(20 + i));
    EXPECT_EQ(entry_word(i, 336), static_cast<u32>(i));
    EXPECT_EQ(entry_word(i, 340), 1u);
    EXPECT_EQ(entry_word(i, 344), 255u);
    EXPECT_EQ(entry_word(i, 360), 0u);
  }

  const struct {
    int mode;
    bool team;
    int controls[4];  // -1: left as it was
    u32 pairing;
  } cases[] = {
      {6, false, {0, 1, 0, 1}, 9},  {6, true, {0, 1, 1, 1}, 9},    {8, false, {0, 1, 0, 1}, 9},
      {8, true, {0, 1, 1, 1}, 9},   {10, true, {7, 7, 7, 7}, 9},   {11, false, {7, 7, 7, 7}, 0xFFFFFFFFu},
      {7, false, {7, 7, 7, 7}, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    start(c.mode, 1, 5);
    // The word right after the four entries (4 x 440) holds the chosen stage, which the setup is
    // to carry over to word 48.
    guest.set_word(symbols::sym_GamePlayerEntries + 1760, 21);
    set_state(0, c.team ? kTeam : 0);
    // Recognizable values: a 7 at 340 or a 9 at 348 afterwards means the setup left the word
    // alone, while 344 must have gone from 40 to 0.
    for (int i = 0; i < 4; ++i) {
      set_entry(i, 340, 7);
      set_entry(i, 348, 9);
      set_entry(i, 344, 40);
    }
    ASSERT_EQ(setup(c.mode, 0), 0) << c.mode;
    EXPECT_EQ(state(48), 21u) << c.mode;
    EXPECT_EQ(state(56), guest.call(symbols::sym_GdAiLevel, {static_cast<u32>(c.mode), 0})) << c.mode;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(entry_word(i, 340), static_cast<u32>(c.controls[i])) << c.mode << " entry " << i;
      EXPECT_EQ(entry_word(i, 344), 0u) << c.mode;
    }
    EXPECT_EQ(entry_word(0, 348), c.pairing) << c.mode;
    EXPECT_EQ(entry_word(1, 348), c.pairing) << c.mode;
  }
}

TEST_F(SetupTest, DamageRateAndRuleBattles) {
  // These are the bits of the float 0.5; 0x3F800000 below is 1.0. Mode 7 keeps the rate it finds,
  // the other modes here put it back to 1.
  const u32 half = 0x3F000000u;
  const struct {
    int mode;
    bool kept;
  } cases[] = {{7, true}, {8, false}, {2, false}, {0, false}, {3, false}};
  for (const auto& c : cases) {
    start(c.mode, 1, 5);
    guest.set_word(kDamageRate, half);
    setup(c.mode, 0);
    EXPECT_EQ(guest.word(kDamageRate), c.kept ? half : 0x3F800000u) << c.mode;
  }
}

TEST_F(SetupTest, RuleBattleTimeLimits) {
  constexpr u32 kProgressRow = symbols::sym_GameSave + 0x30DC + 4 * 6;
  const struct {
    int rule, progress, limit;
  } cases[] = {{50, 1, 10800}, {53, 2, 10800}, {54, 1, 9000}, {55, 2, -1}, {10, 0, -1}, {49, 3, -1}, {-4, -1, -1}};
  for (const auto& c : cases) {
    start(3, 1, 5);
    set_state(100, static_cast<u32>(c.rule));
    guest.set_word(kProgressRow, static_cast<u32>(c.progress));
    // 77 is none of the expected limits, so a reset that leaves the word alone fails even where -1
    // is expected.
    set_state(68, 77);
    guest.call(symbols::sym_GdResetModeData, {3});
    EXPECT_EQ(static_cast<int>(state(68)), c.limit) << c.rule << " " << c.progress;
  }
  // The other rules time their battles by their records' format and participants: an empty
  // record has none that is timed.
  set_state(100, 10);
  guest.set_word(kProgressRow, 1);
  guest.call(symbols::sym_GdResetModeData, {3});
  EXPECT_EQ(static_cast<int>(state(68)), -1);
}

}  // namespace
}  // namespace data_test
