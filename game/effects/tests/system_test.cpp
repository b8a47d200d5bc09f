// The effect system's start and stop, its listener slots and kill broadcasts, called one at a
// time on the recompiled code.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game_effect_system_calls_program.h"
#include "kelprun/hle.h"
#include "support/guest_call.h"

namespace {

using kelprun::u32;
namespace symbols = recompiled_game_effect_system_calls::symbols;

constexpr u32 kPrintf = 0x13A5ABEF;
constexpr u32 kKill = 0x1000;
// Byte offset 136. It mirrors the guest structure by hand, so a change to the fields before the
// slots must be repeated here.
constexpr u32 kSlotsOffset = 4 + 30 * 4 + 12;  // EffectSystem: started, pools, manager, trail, count
// Fourteen slots of 8 bytes and eight records of 76 lie in between: 136 + 112 + 608 = 856.
constexpr u32 kIdsOffset = kSlotsOffset + 14 * 8 + 8 * 76;

class EffectSystemTest : public ::testing::Test {
 protected:
  EffectSystemTest() : guest_(game_effect_system_calls_program()) {
    kelprun::register_hle(guest_.runtime(), "SysMemUserForUser", kPrintf,
                          [this](kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
                            // Just the first argument is read, up to 256 characters. The expected
                            // lines contain the listener's number, so the text has to arrive
                            // already formatted.
                            printed_.push_back(runtime.memory.read_string(ctx.gpr(kelprun::AllegrexContext::kA0), 256));
                            ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                          });
    call(symbols::sym_eft_system_setup, {0x1234, 0x5678});
  }

  // Throws because a fatal gtest assertion cannot be used in a function that returns a value, nor
  // in the constructor, which also calls this.
  u32 call(u32 function, std::initializer_list<u32> args) {
    u32 result = 0;
    if (!guest_.call(function, args, result)) throw std::runtime_error("stopped: " + guest_.runtime().error_text());
    return result;
  }
  // False when the call stopped the game; its printed line is then the last one.
  bool try_call(u32 function, std::initializer_list<u32> args) {
    u32 result = 0;
    return guest_.call(function, args, result);
  }
  u32 word(u32 address) { return guest_.runtime().memory.load32(address); }
  // The address is asked of the guest at each read, so the offset is in bytes from wherever the
  // state lies.
  u32 state(u32 offset) { return word(call(symbols::sym_eft_system_state, {}) + offset); }
  // Reads the id, the first word of each 8-byte slot. Slot 13's is at 136 + 104 = 240.
  std::vector<u32> slot_ids() {
    std::vector<u32> ids;
    for (u32 i = 0; i < 14; ++i) ids.push_back(state(kSlotsOffset + 8 * i));
    return ids;
  }
  // The leading word counts words, not messages; a message takes four.
  std::vector<u32> log() {
    const u32 at = call(symbols::sym_eft_listener_log, {});
    std::vector<u32> out;
    for (u32 i = 0; i < word(at); ++i) out.push_back(word(at + 4 + 4 * i));
    return out;
  }

  GuestCall guest_;
  std::vector<std::string> printed_;
};

constexpr u32 N = 0xFFFFFFFFu;

TEST_F(EffectSystemTest, TheStartClearsTheSeedsSlotsAndIdsOnceAndTheStopEndsIt) {
  const u32 seeds = call(symbols::sym_eft_system_seeds, {});
  EXPECT_EQ(word(seeds), 0u);
  EXPECT_EQ(word(seeds + 4), 0u);
  // The flag is the lowest byte alone, so the other three are masked off.
  EXPECT_EQ(state(0) & 0xFF, 1u);
  EXPECT_EQ(slot_ids(), std::vector<u32>(14, N));
  for (u32 i = 0; i < 12; ++i) EXPECT_EQ(state(kIdsOffset + 4 * i), N);
  // A second start while started changes nothing.
  const u32 task = call(symbols::sym_eft_listener_task, {1});
  // This id is the marker: had the second start cleared the table, slot 13 would read -1 instead
  // of 40.
  call(symbols::sym_EftSetModelSlot, {40, task});
  call(symbols::sym_EftSystemInit, {});
  EXPECT_EQ(slot_ids()[13], 40u);
  call(symbols::sym_EftSystemTerm, {});
  EXPECT_EQ(state(0) & 0xFF, 0u);
  EXPECT_EQ(slot_ids(), std::vector<u32>(14, N)) << "the stop clears the listeners";
  call(symbols::sym_EftSystemTerm, {});
  EXPECT_EQ(state(0) & 0xFF, 0u);
}

TEST_F(EffectSystemTest, ListenersFillFromTheLastSlotAndHearTheirIdsInSlotOrder) {
  const u32 a = call(symbols::sym_eft_listener_task, {11});
  const u32 b = call(symbols::sym_eft_listener_task, {22});
  EXPECT_EQ(call(symbols::sym_EftSlotBroadcast, {0x40}), N) << "no used slot";
  EXPECT_EQ(call(symbols::sym_EftSetModelSlot, {5, a}), 1u);
  EXPECT_EQ(call(symbols::sym_EftSetModelSlot, {7, b}), 1u);
  // A null task is accepted and still uses up a slot, here slot 11.
  EXPECT_EQ(call(symbols::sym_EftSetModelSlot, {9, 0}), 1u);
  const std::vector<u32> ids = slot_ids();
  EXPECT_EQ(ids[13], 5u);
  EXPECT_EQ(ids[12], 7u);
  EXPECT_EQ(ids[11], 9u);
  EXPECT_EQ(call(symbols::sym_EftSlotSend, {5, 0x20}), 11u);
  EXPECT_EQ(call(symbols::sym_EftSlotSend, {9, 0x20}), N) << "a slot without a task";
  EXPECT_EQ(call(symbols::sym_EftSlotSend, {8, 0x20}), N) << "an id not registered";
  // Slot order: 12 (b) before 13 (a); the last result is a's.
  EXPECT_EQ(call(symbols::sym_EftSlotBroadcast, {0x40}), 11u);
  EXPECT_EQ(call(symbols::sym_EftSlotKill, {7}), 22u);
  // Each message logs the listener's number, the code and two arguments. The sends that returned
  // -1 left no record, and neither did slot 11 during the broadcast.
  const std::vector<u32> want = {11, 0x20, 0, 0, 22, 0x40, 0, 0, 11, 0x40, 0, 0, 22, kKill, 7, N};
  EXPECT_EQ(log(), want);
  call(symbols::sym_EftSlotRemove, {7});
  EXPECT_EQ(slot_ids()[12], N);
  EXPECT_EQ(call(symbols::sym_EftSlotBroadcast, {0x40}), 11u);
}

TEST_F(EffectSystemTest, ListenerTableErrorsStopTheGameNamingTheId) {
  const u32 task = call(symbols::sym_eft_listener_task, {1});
  call(symbols::sym_EftSetModelSlot, {3, task});
  EXPECT_FALSE(try_call(symbols::sym_EftSetModelSlot, {3, task}));
  // Calling back() on an empty vector is undefined, so this has to be fatal.
  ASSERT_FALSE(printed_.empty());
  EXPECT_EQ(printed_.back(), "[game] effect listener 3 is registered already\n");
  EXPECT_FALSE(try_call(symbols::sym_EftSlotRemove, {4}));
  EXPECT_EQ(printed_.back(), "[game] effect listener 4 is not registered\n");
  // Setting up again must empty the table: ids 100 to 113 need all 14 slots, and if id 3 were
  // still in one, call would throw before 114 is tried.
  call(symbols::sym_eft_system_setup, {0, 0});
  for (u32 id = 100; id < 114; ++id) call(symbols::sym_EftSetModelSlot, {id, task});
  EXPECT_FALSE(try_call(symbols::sym_EftSetModelSlot, {114, task}));
  EXPECT_EQ(printed_.back(), "[game] no free effect listener slot for 114\n");
}

// The listener is never put in a slot, so the kills must reach it as a task. Three calls leave two
// messages.
TEST_F(EffectSystemTest, KillBroadcastsReachEveryTaskWithTheirCodeAndOwner) {
  call(symbols::sym_eft_listener_task, {1});
  call(symbols::sym_EftKillAll, {});
  call(symbols::sym_EftKillByOwner, {0});
  call(symbols::sym_EftKillByOwner, {0x08900000});
  EXPECT_EQ(log(), (std::vector<u32>{1, kKill, 0, 1001, 1, kKill, 0, 1010}))
      << "a null owner sends nothing";
  EXPECT_EQ(call(symbols::sym_eft_message_owner, {}), 0x08900000u);
}

}  // namespace
