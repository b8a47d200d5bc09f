/*
 * Feeds the developer switches to read_rollback_switches from a map instead of the environment,
 * and checks the state and log text that result. An accepted value fills in the state and logs one
 * line saying what will happen; a refused one leaves the feature off and logs the expected form or
 * the reason. read joins these steps and hands a test the state and the text together.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "stand_in_game.h"
#include "talvok/rollback/rollback_setup.h"

namespace talvok {
namespace {

SwitchText switches(std::map<std::string, std::string> values) {
  // The lambda owns its map. A name that is not in it gives nullopt, while a name set to nothing
  // gives an empty string; the switches treat the two differently.
  return [values = std::move(values)](const char* name) -> std::optional<std::string> {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

struct Read {
  std::unique_ptr<NetplayState> state;
  std::string log;
};

Read read(std::map<std::string, std::string> values) {
  auto log = std::make_shared<std::ostringstream>();
  Read r{testing::quiet_state(*log), {}};
  read_rollback_switches(*r.state, switches(std::move(values)));
  // The text is copied out here because the stream ends with this call.
  r.log = log->str();
  return r;
}

TEST(RollbackSwitches, TheNetworkSimulationTakesADelayBelowElevenAndAMaskOfOneToFifteen) {
  const std::string form = "[rollback] TALVOK_DEV_ROLLBACK_NETSIM is <delay ticks>:<slot mask, hex>, delay below 11\n";
  // The mask is hex: a is 0b1010, slots 1 and 3, while 10 means 16, one past the highest mask f. A
  // mask of 0 names no slot and is refused too.
  struct Case {
    const char* value;
    bool on;
    kelprun::u64 delay;
    kelprun::u32 mask;
    std::string line;
  } cases[] = {
      {"3:a", true, 3, 0xA, "[rollback] netsim: slots a remote, their inputs 3 ticks late; a snapshot every frame\n"},
      {"0:f", true, 0, 0xF, "[rollback] netsim: slots f remote, their inputs 0 ticks late; a snapshot every frame\n"},
      {"10:1", true, 10, 1, "[rollback] netsim: slots 1 remote, their inputs 10 ticks late; a snapshot every frame\n"},
      {"11:1", false, 0, 0, form},
      {"-1:1", false, 0, 0, form},
      {"2:0", false, 0, 0, form},
      {"2:10", false, 0, 0, form},
      {"2", false, 0, 0, form},
  };
  for (const Case& c : cases) {
    const Read r = read({{"TALVOK_DEV", "1"}, {"TALVOK_DEV_ROLLBACK_NETSIM", c.value}});
    EXPECT_EQ(r.state->rollback_on, c.on) << c.value;
    EXPECT_EQ(r.state->netsim_delay, c.delay) << c.value;
    EXPECT_EQ(r.state->remote_mask, c.mask) << c.value;
    EXPECT_FALSE(r.state->online) << c.value;
    EXPECT_EQ(r.log, c.line) << c.value;
  }
}

TEST(RollbackSwitches, TheRollbackTestTakesATickADepthUpTo600AndAnInterval) {
  const std::string form = "[rollback] TALVOK_DEV_ROLLBACK_TEST is <tick>:<depth>[:<every>]\n";
  // Without a third part, every stays 0. The diff option lowers the greatest depth from 600 to 60,
  // so 60 passes and 61 turns the whole test off, not just the diff.
  struct Case {
    const char* value;
    bool diff;
    bool on;
    kelprun::i64 every;
    std::string line;
  } cases[] = {
      {"120:8:30", false, true, 30, "[rollback] test: a snapshot at replay tick 120, put back 8 frames later, every 30 ticks\n"},
      {"5:600", false, true, 0, "[rollback] test: a snapshot at replay tick 5, put back 600 frames later\n"},
      {"5:601", false, false, 0, form},
      {"5", false, false, 0, form},
      {"5:60", true, true, 0, "[rollback] test: a snapshot at replay tick 5, put back 60 frames later\n"},
      {"5:61", true, false, 0,
       "[rollback] TALVOK_DEV_ROLLBACK_DIFF keeps a RAM copy a frame: a depth over 60 is refused; the test is off\n"},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> values = {{"TALVOK_DEV", "1"}, {"TALVOK_DEV_ROLLBACK_TEST", c.value}};
    // For this switch, being set is enough, even with an empty value.
    if (c.diff) values["TALVOK_DEV_ROLLBACK_DIFF"] = "";
    const Read r = read(values);
    EXPECT_EQ(r.state->test.on, c.on) << c.value;
    EXPECT_EQ(r.state->test.diff, c.on && c.diff) << c.value;
    EXPECT_EQ(r.state->test.every, c.every) << c.value;
    EXPECT_EQ(r.log, c.line) << c.value;
  }
}

TEST(RollbackSwitches, OnlyTheFirstSetSwitchCountsAndNothingWithoutTheDeveloperMode) {
  const Read both = read({{"TALVOK_DEV", "1"}, {"TALVOK_DEV_ROLLBACK_NETSIM", "2:2"}, {"TALVOK_DEV_ROLLBACK_TEST", "1:2"}});
  EXPECT_TRUE(both.state->rollback_on);
  EXPECT_FALSE(both.state->test.on);
  // Here an empty value does not count as set, so the second switch is read.
  const Read empty_first = read({{"TALVOK_DEV", "1"}, {"TALVOK_DEV_ROLLBACK_NETSIM", ""}, {"TALVOK_DEV_ROLLBACK_TEST", "1:2"}});
  EXPECT_FALSE(empty_first.state->rollback_on);
  EXPECT_TRUE(empty_first.state->test.on);
  // 11 does not pass for 1, and without the developer mode even a valid switch is ignored with no
  // log line.
  for (const char* dev : {"0", "11", ""}) {
    const Read off = read({{"TALVOK_DEV", dev}, {"TALVOK_DEV_ROLLBACK_NETSIM", "2:2"}});
    EXPECT_FALSE(off.state->rollback_on) << dev;
    EXPECT_EQ(off.log, "");
  }
}

}  // namespace
}  // namespace talvok
