// Group 100 recompiled on the two test fighters, fighter 1 given a computer state by the script:
// every row ends where its length says; the level adjustment of every code at five levels;
// the weighted choices on a seeded generator pick the entry and leave the seed a host model of
// the generator and the condition factor gives; level thresholds, branches and calls; waits
// frame by frame; the three-way measures at their margin; sequence lists; and the faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cpu_model.h"
#include "fighter_guest.h"

namespace {

using fighter_guest::float_bits;
using fighter_guest::globals_of;
using fighter_guest::guest;
using fighter_guest::kMarker;
using fighter_guest::num;
using fighter_guest::program;
using kelprun::u32;
using namespace cpu_model;

// The value global 0 is preset to before a choice or branch. It has to stay above the entry
// indices the tests use (at most 3), or an untaken table would look like a taken entry.
constexpr u32 kFellThrough = 99;

// Fighter 1's new state in r8.
const std::string kState = "  cpu_state_create r3\n  mov r8, r19\n";


// Emits the stores for the two modifier tables that model_choice uses on the host side, reading
// the same kSeven and kSix arrays, so script and model work from equal figures. r8 must already
// hold the state, so kState has to come first in the body.
std::string modifier_block() {
  std::string s;
  for (int i = 0; i < 7; ++i) {
    // One word holds the id in its low half and the percent in its high half. The casts to 16 bits
    // stop a negative number from spreading its sign: id 5 with percent -20 becomes 0xFFEC0005,
    // while an uncast negative id would overwrite the percent.
    const u32 w = static_cast<uint16_t>(kSeven[i].id) | static_cast<u32>(static_cast<uint16_t>(kSeven[i].percent)) << 16;
    s += "  mov [r8+" + num(284 + 4 * i) + "], #" + num(w) + "\n";
  }
  // These six words follow the seven without a gap: 284 + 4 * 7 = 312, and the last one lies at
  // 332.
  for (int i = 0; i < 6; ++i) {
    const u32 w = static_cast<uint16_t>(kSix[i].id) | static_cast<u32>(static_cast<uint16_t>(kSix[i].percent)) << 16;
    s += "  mov [r8+" + num(312 + 4 * i) + "], #" + num(w) + "\n";
  }
  return s;
}

// Turns a sub-command number into its assembler name so that one loop can drive several commands.
// The default stands for 113, so a number without a case here, such as 109, would quietly test 113
// instead.
const char* form_of(u32 sub) {
  switch (sub) {
    case 106: return "cpu_choose";
    case 107: return "cpu_by_level";
    case 108: return "cpu_choose_level";
    case 110: return "cpu_choose_cond";
    case 111: return "cpu_choose_cond_level";
    case 112: return "cpu_choose_cond_1";
    default: return "cpu_choose_cond_level_1";
  }
}

// A choice over the entries, each target setting global 0 to its index (99 when nothing was
// taken); global 1 the seed after it.
std::string choice_body(u32 sub, const std::vector<u32>& entries, int32_t level, u32 seed, int call = 0,
                        const std::vector<bool>& targets = {}) {
  // State first, then seed, level and modifiers, since the choice reads them when it runs. Global
  // 0 is preset last, so that only a target's own store can change it afterwards.
  std::string s = kState + "  mov [r8+156], #" + num(static_cast<int32_t>(seed)) + "\n  mov [r8+260], #" + num(level) +
                  "\n" + modifier_block() + "  mov [h44+0], #" + num(kFellThrough) + "\n";
  // The command line carries the entry count and the call flag. The table must follow it directly,
  // as the entries are read inline from behind the command.
  s += "  " + std::string(form_of(sub)) + " r3, " + num(static_cast<int64_t>(entries.size())) + ", " + num(call) + "\n";
  // An entry is two words, the packed word and the target's address, with 0 for no target. An
  // empty `targets` gives every entry a target; otherwise it is indexed without a check and must
  // be at least as long as `entries`.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool has = targets.empty() || targets[i];
    s += "  .word " + num(entries[i]) + ", " + (has ? "t" + num(static_cast<int64_t>(i)) : std::string("0")) + "\n";
  }
  // Global 2 gets the marker only when the script goes on behind the table, either because nothing
  // was jumped to or because a called target returned. The jump keeps it from running into the
  // target code below.
  s += "  mov [h44+8], #" + num(kMarker) + "\n  jmp done\n";
  // Labels are written for all entries, also for those whose table word is 0. With the call flag a
  // target ends in ret and so comes back to the marker; without it, it jumps to done and the
  // marker stays unwritten.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    s += "t" + num(static_cast<int64_t>(i)) + ": mov [h44+0], #" + num(static_cast<int64_t>(i)) + "\n";
    s += call != 0 ? "  ret\n" : "  jmp done\n";
  }
  // All paths meet here, so the seed is copied after every draw the command made, whichever entry
  // was taken.
  s += "done: mov [h44+4], [r8+156]\n";
  return s;
}

// One assembled example per command, with operands chosen so that it runs through on the two
// fighters. Rows that need inline data either carry it as the command's own table, with 0 as
// targets, or jump over it to a `past` label so that the data is not executed as commands.
const char* const kCpuRows[] = {
    "cpu_tables_clear", "cpu_no_effect", "cpu_memory_refresh_all", "cpu_assign_states", "cpu_state_free r3",
    "cpu_memory_create r3", "cpu_memory_refresh r3", "cpu_memory_free r3", "cpu_state_create r2",
    "cpu_attack_data r3, #0", "cpu_attack_answer r3, r2", "cpu_attack_word_16 r3, #130", "cpu_attack_word_12 r3, #130",
    "cpu_attack_float_20 r3, #130", "cpu_attack_choice r3, r2", "cpu_attack_word_0 r3, #130", "cpu_attack_word_4 r3, #130",
    "cpu_buttons_clear r3, #1", "cpu_buttons_or r3, #1", "cpu_guard_check_a r3", "cpu_memory_tick r3",
    "cpu_guard_check_b r3", "cpu_buttons r3", "cpu_prev_buttons r3", "cpu_stick_neutral r3",
    "cpu_sequence_if_far r3, #seq\n  jmp past\nseq: .float 1\n  .word 8, 2, -1\npast:", "cpu_sequence_current r3",
    "cpu_sequence_step r3", "cpu_sequence_pick r3, #lists, #0\n  jmp past\nlists: .word 0\npast:",
    "cpu_nearest r3, #1", "cpu_farthest r3, #1", "cpu_distance r3, r2", "cpu_facing_cos r3, r2",
    "cpu_facing_align r3, r2", "cpu_memory_count r3, #1", "cpu_no_effect56 r3, r2", "cpu_no_effect57 r3, r2",
    "cpu_life_ratio r3", "cpu_probe_ahead r3, #30, 1.5", "cpu_stick r3, #90, #128", "cpu_stick_toward r3, r2, #64",
    "cpu_stick_away r3, r2, #64", "cpu_stick_to_point r3, [r6+0], #64", "cpu_stick_from_point r3, [r6+0], #64",
    "cpu_stick_by_facing r3, #64", "cpu_stick_toward_if r3, r2, #64", "cpu_face r3, r2",
    "cpu_point_toward r3, r2, [r6+0], #2.0", "cpu_flag_11020 r3", "cpu_stick_toward_offset r3, r2, #10, #64",
    "cpu_word_7052 r3", "cpu_branch2 0, 0", "cpu_branch3 0, 0, 0", "cpu_branch4 0, 0, 0, 0", "cpu_call2 0, 0",
    "cpu_call3 0, 0, 0", "cpu_call4 0, 0, 0, 0", "cpu_choose r3, 1, 0\n  .word 0x100, 0",
    "cpu_by_level r3, 1, 0\n  .word 0x100, 0", "cpu_choose_level r3, 1, 0\n  .word 0x100, 0",
    "cpu_if_situation 0, 5, 0", "cpu_choose_cond r3, 1, 0\n  .word 0x100, 0",
    "cpu_choose_cond_level r3, 1, 0\n  .word 0x100, 0", "cpu_choose_cond_1 r3, 1, 0\n  .word 0x100, 0",
    "cpu_choose_cond_level_1 r3, 2, 0\n  .word 0x100, 0, 0x200, 0", "cpu_adjust_value r3, 0, 5, 0",
    "cpu_level_value r3, -128", "cpu_buttons_set_i r3, 0x10", "cpu_buttons_or_i r3, 0x10", "cpu_buttons_clear_i r3, 0x10",
    "cpu_buttons_and_i r3, 0x10", "cpu_hold_buttons r3, 0x10, 0", "cpu_hold_buttons_random r3, 0x10, 0",
    "cpu_buttons_set r3, #1", "cpu_buttons_or_b r3, #1", "cpu_buttons_clear_b r3, #1", "cpu_buttons_and r3, #1",
    "cpu_extra_set r3, 0x20, 5", "cpu_extra_clear r3", "cpu_wait r3, 0", "cpu_wait_random r3, 0",
    "cpu_wait_level r3, 16, 0", "cpu_wait_cond r3, 999, 0", "cpu_wait_distance_a r3, #100, 0",
    "cpu_wait_distance_b r3, #100, 0", "cpu_wait_motion r3, 5", "cpu_wait_action_frame r3, 0",
    "cpu_wait_cond_b r3, 999, 0, 0", "cpu_turn_toggle r3", "cpu_query_value r3, 1, 0", "cpu_query_state r3, 41, 0, 0",
    "cpu_test_a r3, 0", "cpu_measure_376 r3, #100, 0", "cpu_target_gap r3, #100", "cpu_test_b r3, 90, 0",
    "cpu_measure_364 r3, #100", "cpu_measure_444 r3, #100", "cpu_test_c r3, 0", "cpu_test_d r3, #1, 1, 0",
    "cpu_request_test r3, #1", "cpu_request_clear r3, #1", "cpu_compare_364_460 r3", "cpu_set_word r3, 7",
    "cpu_get_word r3", "cpu_measure_372 r3, #100", "cpu_measure_384 r3, #100", "cpu_measure_368 r3, #100",
    "cpu_test_e r3, 0, 30, 0", "cpu_think r3", "cpu_requests_reset r3", "cpu_setup r3, #0, #0", "cpu_pad_reset r3",
    "cpu_step r3", "cpu_react r3, 9, 0", "cpu_counter r3, #1, 1", "cpu_flags16_op r3, #1, 1", "cpu_flag_on r3",
    "cpu_set_target r3, r2", "cpu_resource_gap r3, 82, 0, 0",
};

TEST(CpuForms, EveryRowEndsWhereItsLengthSays) {
  // 22, 23 and 167 have no row in kCpuRows. Their reserved forms are expected never to end, as
  // FaultsStopTheGame checks, so an end behind them could not be reached.
  fighter_guest::check_row_lengths({100}, kCpuRows, {22, 23, 167}, kState);
}

TEST(CpuCases, TheLevelAdjustmentOfEveryCodeAtFiveLevels) {
  // Both signs of the special codes, then plain values and neighbours (0, 1, 5, -1, -127, 63),
  // which must not be mistaken for them. A code added here takes one more global; the run below
  // reads back 32.
  const int32_t codes[] = {-128, -64, -32, -16, -8, -4, 127, 64, 32, 16, 8, 4, 0, 1, 5, -1, -127, 63, 128};
  for (const int32_t level : {0, 1, 100, 200, 255, 300}) {
    std::string body = kState + "  mov [r8+260], #" + num(level) + "\n";
    // All codes run in one script, and code i leaves its result in global i. The store must come
    // straight after the command, since the next one overwrites r19.
    for (std::size_t i = 0; i < std::size(codes); ++i) {
      body += "  cpu_level_value r3, " + num(codes[i]) + "\n  mov [h44+" + num(4 * static_cast<int64_t>(i)) + "], r19\n";
    }
    const std::vector<u32> g = globals_of(body, 1, 32);
    ASSERT_GE(g.size(), std::size(codes));
    // The model is given the clamped level, so the script at level 300 must produce the same
    // values as at 255.
    const int32_t clamped = level > 255 ? 255 : level;
    for (std::size_t i = 0; i < std::size(codes); ++i) {
      // The inline word's low byte as a signed byte: 128 reads as -128.
      const int32_t code = static_cast<int8_t>(codes[i]);
      EXPECT_EQ(static_cast<int32_t>(g[i]), adj(code, clamped, 127)) << "code " << codes[i] << " level " << level;
    }
  }
  // The Part's own two: -128 and 127 at level 200.
  EXPECT_EQ(adj(-128, 200, 127), 27);
  // At level 200 the two codes split the full value between them: 27 + 100 = 127.
  EXPECT_EQ(adj(127, 200, 127), 100);
}

TEST(CpuCases, WeightedChoicesFollowTheGeneratorAndTheConditionFactor) {
  // 106/108 read the high half as a level code; 110-113 as a condition mask, with a level
  // code in the low byte.
  const std::vector<u32> by_code = {(128u << 16) | (3u << 8), (0xFFC0u << 16) | (1u << 8), (16u << 16) | (5u << 8), 2u << 8};
  // The middle byte is again the base weight, here 3, 1, 5 and 2. The third entry has an empty
  // mask, and the low bytes 0xFC and 0x80 are the negative level codes -4 and -128.
  const std::vector<u32> by_mask = {(0x1u << 16) | (3u << 8) | 127, (0x6u << 16) | (1u << 8) | 0xFC, (5u << 8) | 32,
                                    (0x41u << 16) | (2u << 8) | 0x80};
  int cases = 0;
  for (const u32 sub : {106u, 108u, 110u, 111u, 112u, 113u}) {
    // The two layouts give the high half different meanings, so a table must go only to the
    // commands that read it that way.
    const std::vector<u32>& entries = sub <= 108 ? by_code : by_mask;
    for (const int32_t level : {0, 100, 255}) {
      // The seeds include small ones, one with the top bit set and one whose low half is zero, so
      // that sign and carry handling in the generator are exercised too.
      for (const u32 seed : {1u, 12345u, 0xDEADBEEFu, 0x7FFF0000u, 42u}) {
        SCOPED_TRACE("sub " + num(sub) + " level " + num(level) + " seed " + num(seed));
        Generator model{seed};
        // model_choice advances the model while it draws, so model.seed is the expected final seed
        // only after this call. A script that picks the right entry with one draw too many still
        // fails on global 1.
        const int32_t expected = model_choice(sub, entries, level, model);
        const std::vector<u32> g = globals_of(choice_body(sub, entries, level, seed), 1, 16);
        ASSERT_GE(g.size(), 2u);
        EXPECT_EQ(static_cast<int32_t>(g[0]), expected);
        EXPECT_EQ(g[1], model.seed);
        ++cases;
      }
    }
  }
  // 6 commands x 3 levels x 5 seeds = 90. The count changes with the lists above and has to be
  // kept in step with them.
  EXPECT_EQ(cases, 90);
}

TEST(CpuCases, ChoiceEdgeCases) {
  // Bases 3 and 1 with a draw of 35 out of 40: 35 - 30 = 5, 5 - 10 < 0, the second entry.
  u32 seed = 0;
  // Searches for a seed whose first draw is exactly 35 instead of fixing one, so the case survives
  // a change of the generator. The loop has no upper bound and ends only because some seed gives
  // that draw.
  for (u32 s = 1;; ++s) {
    Generator g{s};
    if (g.range(0, 40) == 35) {
      seed = s;
      break;
    }
  }
  EXPECT_EQ(globals_of(choice_body(106, {3u << 8, 1u << 8}, 0, seed), 1, 16)[0], 1u);
  // A total weight of 0 takes the last entry and still draws once.
  {
    // The drawn number itself does not matter here; the model is stepped once just to know the
    // seed after a single draw.
    Generator model{777};
    model.next();
    const std::vector<u32> g = globals_of(choice_body(106, {0, 0, 0}, 0, 777), 1, 16);
    EXPECT_EQ(g[0], 2u);
    EXPECT_EQ(g[1], model.seed);
  }
  // No entries: behind the table, with and without the call flag, the seed untouched.
  for (const int call : {0, 1}) {
    const std::vector<u32> g = globals_of(choice_body(106, {}, 0, 555, call), 1, 16);
    EXPECT_EQ(g[0], kFellThrough);
    EXPECT_EQ(g[2], kMarker);
    EXPECT_EQ(g[1], 555u);
  }
  // A chosen entry without a target continues behind the table; with the call flag the
  // target runs as a call and returns behind the table.
  EXPECT_EQ(globals_of(choice_body(106, {1u << 8}, 0, 9, 0, {false}), 1, 16)[2], kMarker);
  // Both results are needed: global 0 at 0 shows that the target ran, and the marker in global 2
  // shows that it came back behind the table.
  const std::vector<u32> called = globals_of(choice_body(106, {1u << 8}, 0, 9, 1), 1, 16);
  EXPECT_EQ(called[0], 0u);
  EXPECT_EQ(called[2], kMarker);
}

TEST(CpuCases, LevelThresholdsTakeTheFirstEntryAtOrAboveTheLevel) {
  // For 107 the middle byte is a threshold, not a weight. The walk stops at the first match, so
  // the thresholds have to rise.
  const std::vector<u32> entries = {50u << 8, 100u << 8, 254u << 8, 255u << 8};
  struct Case {
    int32_t level;
    u32 chosen;
  };
  // A level equal to a threshold still takes that entry: 50 gives entry 0 and 51 gives entry 1.
  // Level 400 is above all thresholds and reaches entry 3 only when it is held to 255.
  for (const Case c : {Case{0, 0}, Case{50, 0}, Case{51, 1}, Case{100, 1}, Case{254, 2}, Case{255, 3}, Case{400, 3}}) {
    SCOPED_TRACE(c.level);
    const std::vector<u32> g = globals_of(choice_body(107, entries, c.level, 5), 1, 16);
    EXPECT_EQ(g[0], c.chosen);
    EXPECT_EQ(g[1], 5u) << "the level walk draws nothing";
  }
  // None qualifies: behind the table.
  EXPECT_EQ(globals_of(choice_body(107, {10u << 8}, 200, 5), 1, 16)[0], kFellThrough);
}

TEST(CpuCases, BranchesAndCallsOnR21) {
  struct Case {
    const char* form;
    int32_t r21;
    u32 taken;  // the target's index, 99 none
  };
  // The two-way form asks only whether r21 is 0. The three-way form takes positive, zero, negative
  // in that order; the four-way form splits the negatives, with -1 for the third target and -2 for
  // the fourth. A target of 0 falls through.
  const Case cases[] = {
      {"cpu_branch2 t0, t1", 0, 0},          {"cpu_branch2 t0, t1", 5, 1},          {"cpu_branch2 t0, t1", -1, 1},
      {"cpu_branch3 t0, t1, t2", 1, 0},      {"cpu_branch3 t0, t1, t2", 0, 1},      {"cpu_branch3 t0, t1, t2", -7, 2},
      {"cpu_branch4 t0, t1, t2, t3", 3, 0},  {"cpu_branch4 t0, t1, t2, t3", 0, 1}, {"cpu_branch4 t0, t1, t2, t3", -1, 2},
      {"cpu_branch4 t0, t1, t2, t3", -2, 3}, {"cpu_branch3 0, 0, 0", 1, kFellThrough},
      {"cpu_branch3 0, 0, 0", -1, kFellThrough}, {"cpu_call3 t0, t1, t2", -4, 2}, {"cpu_call4 0, 0, 0, 0", -2, kFellThrough},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " r21 " + num(c.r21));
    // The form's name decides how its targets end: a called target must return, a branched one
    // must jump past the marker.
    const bool call = std::string(c.form).find("call") != std::string::npos;
    std::string body = "  mov [h44+0], #" + num(kFellThrough) + "\n  mov r21, #" + num(c.r21) + "\n  " + c.form +
                       "\n  mov [h44+4], #" + num(kMarker) + "\n  jmp done\n";
    // All four labels are emitted for every case, so one body serves the forms with two, three and
    // four targets.
    for (int i = 0; i < 4; ++i) body += "t" + num(i) + ": mov [h44+0], #" + num(i) + "\n" + (call ? "  ret\n" : "  jmp done\n");
    body += "done: mov [h44+8], #1\n";
    const std::vector<u32> g = globals_of(body);
    EXPECT_EQ(g[0], c.taken);
    // Behind the table: every fall-through, and every call once it returns.
    EXPECT_EQ(g[1], (call || c.taken == kFellThrough) ? kMarker : 0u);
  }
}

TEST(CpuCases, SituationWordJumpsOrCalls) {
  // The script's global word +182 (the low half of global 45).
  for (const int32_t situation : {5, 6}) {
    for (const int call : {0, 1}) {
      SCOPED_TRACE(num(situation) + " call " + num(call));
      // The shift puts the situation into the upper 16 bits of the word stored at +180 and leaves
      // the lower 16 at zero. For 5 the stored word is 0x50000.
      const std::string body = "  mov [h44+180], #" + num(situation << 16) + "\n  cpu_if_situation " + num(call) +
                               ", 5, hit\n  mov [h44+4], #" + num(kMarker) + "\n  jmp done\nhit: mov [h44+0], #1\n" +
                               (call != 0 ? "  ret\n" : "  jmp done\n") + "done: mov [h44+8], #1\n";
      const std::vector<u32> g = globals_of(body, 1, 64);
      EXPECT_EQ(g[0], situation == 5 ? 1u : 0u);
      // Only a taken jump skips the marker. Without a match the script simply goes on, and a taken
      // call returns to the same place.
      EXPECT_EQ(g[1], situation != 5 || call != 0 ? kMarker : 0u);
    }
  }
}

// The first frame count after which the marker behind the wait has run; 0 within `most`.
u32 cpu_frames_until_past(const std::string& setup, const std::string& wait, u32 most = 12) {
  // Every frame count is a fresh run of the whole script from its setup, not a continuation. The
  // first count that shows the marker is therefore the exact frame, at the price of running 1 + 2
  // + ... frames in total.
  for (u32 frames = 1; frames <= most; ++frames) {
    const std::vector<u32> g = globals_of(setup + "  " + wait + "\n  mov [h44+0], #" + num(kMarker) + "\n", frames);
    if (!g.empty() && g[0] == kMarker) return frames;
  }
  // The counts start at 1, so 0 cannot be mistaken for a real result. Callers use it to expect a
  // wait that still holds, and must choose `most` large enough when they expect an end.
  return 0;
}

TEST(CpuCases, WaitsAndHoldsFrameByFrame) {
  struct Wait {
    const char* name;
    std::string setup;
    std::string wait;
    u32 frames;
  };
  const std::string level_255 = kState + "  mov [r8+260], #255\n";
  // A count of 1 means that the wait let the script pass in its first frame. The action frame is
  // compared in units of 256: 512 is frame 2 exactly, while 767 is one short of 3 x 256 = 768, so
  // that wait still holds after 12 frames.
  const Wait waits[] = {
      {"wait 3 runs four times", kState, "cpu_wait r3, 3", 4},
      {"wait 0", kState, "cpu_wait r3, 0", 1},
      {"wait without a state", "", "cpu_wait r3, 5", 1},
      {"hold of 0 frames ends at once", kState, "cpu_hold_buttons r3, 0x10, 0", 1},
      {"hold of 2 frames", kState, "cpu_hold_buttons r3, 0x10, 2", 3},
      {"action frame 2 reached at 2 x 256", "  mov [r3+1652], #512\n", "cpu_wait_action_frame r3, 2", 1},
      {"action frame 3 not reached", "  mov [r3+1652], #767\n", "cpu_wait_action_frame r3, 3", 0},
      {"no motion steps on", kState, "cpu_wait_motion r3, 30", 1},
      {"an unknown reaction steps on", kState, "cpu_react r3, 7, 0", 1},
      {"a gate whose query always answers 2", kState, "cpu_wait_cond r3, 999, 0", 1},
      {"gate 7 goes on while the opponent is not being hit", kState, "cpu_wait_cond r3, 7, 1", 1},
      {"gate 7 holds while it is", kState + "  mov [r2+532], #0x100000\n", "cpu_wait_cond r3, 7, 1", 0},
      {"height gate of a standing opponent", kState, "cpu_wait_distance_a r3, #100, 0", 1},
  };
  for (const Wait& w : waits) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(cpu_frames_until_past(w.setup, w.wait), w.frames);
  }
  // The level-shortened wait: the drawn length divided by (level >> 4) + 1 for kind 16.
  for (const u32 seed : {3u, 1000u, 0xABCDEF01u}) {
    for (const int32_t level : {0, 127, 255}) {
      Generator model{seed};
      // The product is taken before the shift. A draw of 128 gives 40 * 128 >> 8 = 20, plus 1 is
      // 21 frames; level 127 then divides by 7 + 1 and leaves 2, level 255 divides by 16 and
      // leaves 1.
      int32_t length = (40 * model.range(0, 256) >> 8) + 1;
      length /= (level >> 4) + 1;
      // The integer division can reach 0, as with a length of 10 at level 255, and the wait still
      // takes one frame then.
      const u32 expected = static_cast<u32>(length < 1 ? 1 : length);
      const std::string setup = kState + "  mov [r8+156], #" + num(static_cast<int32_t>(seed)) + "\n  mov [r8+260], #" + num(level) + "\n";
      // The limit of 48 lies above the longest undivided wait, so a 0 here means a wrong wait and
      // not a search that stopped too early.
      EXPECT_EQ(cpu_frames_until_past(setup, "cpu_wait_level r3, 16, 40", 48), expected) << seed << " " << level;
    }
  }
}

TEST(CpuCases, PadWordsOfTheButtonRows) {
  // One script, in which each step works on the pad word the step before left at +36: 0x13 without
  // 0x2 is 0x11, with 0x40 added it is 0x51, and masked with 0x50 it is 0x50. The order of the
  // commands is therefore part of the expected values.
  const std::vector<u32> g = globals_of(kState +
                                        "  cpu_buttons_set_i r3, 0x13\n  cpu_buttons r3\n  mov [h44+0], r19\n"
                                        "  cpu_buttons_clear_b r3, #0x2\n  mov [h44+4], [r8+36]\n"
                                        "  cpu_buttons_or r3, #0x40\n  cpu_buttons_and_i r3, 0x50\n  mov [h44+8], [r8+36]\n"
                                        "  cpu_extra_set r3, 0x80, 6\n  mov [h44+12], [r8+164]\n  mov [h44+16], [r8+168]\n"
                                        "  cpu_hold_buttons r3, 0x1, 0\n  mov [h44+20], [r8+36]\n"
                                        "  cpu_stick r3, #-1, #100\n  mov [h44+24], r21\n");
  EXPECT_EQ(g[0], 0x13u);
  EXPECT_EQ(g[1], 0x11u);
  EXPECT_EQ(g[2], 0x50u);
  EXPECT_EQ(g[3], 0x80u);
  EXPECT_EQ(g[4], 6u);
  // The pad word was 0x50 before the hold. Afterwards it reads 0x80, the buttons given to
  // cpu_extra_set, and the hold's own 0x1 is not in it.
  EXPECT_EQ(g[5], 0x80u) << "a finished hold leaves the held buttons alone";
  EXPECT_EQ(g[6], 1u);
}

TEST(CpuCases, MeasuresCompareAtAHundredthsMargin) {
  struct Case {
    float value;
    int32_t b;  // hundredths
    int32_t r21;
  };
  // The values sit just inside and just outside a margin of about 0.0001: 1.00009 still equals 100
  // hundredths, 1.00011 is greater. The last two check that a negative operand keeps its sign.
  const Case cases[] = {{1.0f, 100, 0}, {1.00011f, 100, 1}, {0.99989f, 100, -1}, {1.00009f, 100, 0}, {0.99991f, 100, 0},
                        {-2.5f, -250, 0}, {3.0f, -100, 1}};
  // 157 (+364), 166 (+372), 168 (+384), 169 (+368) give r19 too; 158 (+444) only r21.
  const std::pair<const char*, int> forms[] = {{"cpu_measure_364", 364}, {"cpu_measure_372", 372}, {"cpu_measure_384", 384},
                                               {"cpu_measure_368", 368}, {"cpu_measure_444", 444}};
  for (const auto& [form, offset] : forms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(form) + " " + num(c.b));
      // r19 is cleared first because the 444 form does not write it; otherwise a value left by
      // kState would be read back. The measure is planted as the float's bit pattern, directly in
      // the state's field.
      const std::vector<u32> g = globals_of(kState + "  mov r19, #0\n  mov [r8+" + num(offset) + "], #" +
                                            num(static_cast<int32_t>(float_bits(c.value))) + "\n  " + form + " r3, #" +
                                            num(c.b) + "\n  mov [h44+0], r21\n  mov [h44+4], r19\n");
      EXPECT_EQ(static_cast<int32_t>(g[0]), c.r21);
      EXPECT_EQ(g[1], offset == 444 ? 0u : float_bits(c.value));
    }
  }
  // 154: selector 1 the distance on three axes (+380), else the flat one (+376).
  const std::vector<u32> g = globals_of(kState + "  mov [r8+376], #" + num(static_cast<int32_t>(float_bits(2.0f))) +
                                        "\n  mov [r8+380], #" + num(static_cast<int32_t>(float_bits(3.0f))) +
                                        "\n  cpu_measure_376 r3, #250, 1\n  mov [h44+0], r21\n  mov [h44+4], r19\n"
                                        "  cpu_measure_376 r3, #250, 0\n  mov [h44+8], r21\n");
  // Against 2.5, selector 1 compares 3.0 and gives 1, selector 0 compares 2.0 and gives -1. The
  // two different fields and signs show which one was read.
  EXPECT_EQ(static_cast<int32_t>(g[0]), 1);
  EXPECT_EQ(g[1], float_bits(3.0f));
  EXPECT_EQ(static_cast<int32_t>(g[2]), -1);
}

TEST(CpuCases, SequenceListsStartByDistance) {
  // Lists: {distance, pairs..., -1}. The target is fighter 0, whose cached distance in the
  // awareness record is 4.0 (the fixture's fighters stand 4 apart).
  const std::string setup = "  cpu_assign_states\n" + kState +
                            "  cpu_memory_create r3\n  cpu_memory_refresh r3\n  cpu_set_target r3, r2\n";
  // The first word counts the lists, here 3, with start distances 9, 1 and 5. At a distance of 4.0
  // the first and third may start and the second may not. `none` is a table with a count of 0.
  const std::string lists = "  jmp past\nlists: .word 3\n  .float 9\n  .word 0x10, 2, -1\n  .float 1\n  .word 0x20, 1, -1\n"
                            "  .float 5\n  .word 0x40, 1, 0x80, 1, -1\nnone: .word 0\npast:\n";
  struct Case {
    const char* pick;
    u32 buttons;  // the first pair's buttons once started, 0 when not started
  };
  // Indices outside 0 to 2 start nothing: 3 is one past the end and -2 is negative. An empty table
  // starts nothing for -1 either.
  const Case cases[] = {{"#lists, #0", 0x10}, {"#lists, #1", 0}, {"#lists, #2", 0x40}, {"#lists, #3", 0},
                        {"#lists, #-2", 0}, {"#none, #-1", 0}, {"#none, #0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pick);
    // The pick's answer is saved before the next command overwrites r19. The step then puts the
    // started sequence's first buttons into the pad word, which tells the lists apart.
    const std::vector<u32> g = globals_of(setup + "  cpu_sequence_pick r3, " + c.pick +
                                          "\n  mov [h44+0], r19\n  cpu_sequence_current r3\n  mov [h44+4], r19\n"
                                          "  cpu_sequence_step r3\n  mov [h44+8], [r8+36]\n" + lists);
    EXPECT_EQ(g[0], c.buttons != 0 ? 1u : 0u);
    EXPECT_EQ(g[1] != 0, c.buttons != 0);
    // Without a started sequence the pad word is not compared; the two checks above already cover
    // that case.
    if (c.buttons != 0) {
      EXPECT_EQ(g[2], c.buttons);
    }
  }
  // 40: one list at B; without a target nothing starts.
  const std::vector<u32> one = globals_of(setup + "  cpu_sequence_if_far r3, #far\n  mov [h44+0], r19\n"
                                          "  jmp past\nfar: .float 4.5\n  .word 0x8, 3, -1\npast:\n");
  EXPECT_EQ(one[0], 1u);
  // The same list as before, but with a bare state that was given neither an awareness record nor
  // a target.
  const std::vector<u32> alone = globals_of(kState + "  cpu_sequence_if_far r3, #far\n  mov [h44+0], r19\n"
                                            "  jmp past\nfar: .float 4.5\n  .word 0x8, 3, -1\npast:\n");
  EXPECT_EQ(alone[0], 0u);
}

// A computer fighter's script steering its virtual pad for 120 frames: each turn a weighted
// choice by condition and level presses one of three button sets (the function button held
// beside them), then a drawn wait of one or two frames; the pad word of every turn and the
// number of turns equal a host model's run of the same draws.
TEST(CpuCases, AScriptSteersItsPadFor120Frames) {
  constexpr u32 kFrames = 120, kSeed = 0x2468ACE1u;
  const std::vector<u32> entries = {(0x3u << 16) | (4u << 8) | 16, (0x5u << 16) | (2u << 8) | 0xF0, (0x40u << 16) | (3u << 8) | 127};
  // Button set i belongs to entry i, in the script's labels as in the model's lookup below, so the
  // two arrays must keep the same order and length.
  const u32 buttons[3] = {0x10, 0x24, 0x80};
  std::string body = kState + "  mov [r8+156], #" + num(static_cast<int32_t>(kSeed)) + "\n  mov [r8+260], #200\n" +
                     modifier_block() + "  mov r9, #0\nturn:\n  cpu_choose_cond_level r3, 3, 0\n";
  for (int i = 0; i < 3; ++i) body += "  .word " + num(entries[i]) + ", p" + num(i) + "\n";
  for (int i = 0; i < 3; ++i) body += "p" + num(i) + ": cpu_buttons_set_i r3, " + num(buttons[i]) + "\n  jmp store\n";
  // r9 is the byte offset of the next free slot. The words start at global 1, and global 0 is
  // written after the increment, so it holds 4 x the turns stored so far.
  body += "store: cpu_buttons_or r3, #0x1000000\n  mov [h44+r9+4], [r8+36]\n  iadd r9, r9, #4\n  mov [h44+0], r9\n"
          "  cpu_wait_random r3, 2\n  waitf 1\n  jmp turn\n";
  // At one turn per frame at most, 120 words and the counter need 121 globals, which fit in the
  // 128 read back.
  const std::vector<u32> g = globals_of(body, kFrames, 128);
  Generator model{kSeed};
  std::vector<u32> words;
  // A turn counts when it begins before frame 120, even if its wait runs beyond it. The model must
  // draw in the script's order, first the choice and then the wait, because both take from the
  // same seed.
  for (u32 frame = 0; frame < kFrames;) {
    words.push_back(buttons[model_choice(111, entries, 200, model)] | 0x1000000u);
    // A draw of 100 gives 200 >> 8 = 0 and so one frame, a draw of 200 gives 1 and so two. This
    // length covers the script's random wait and its waitf 1 together.
    const int32_t length = (2 * model.range(0, 256) >> 8) + 1;
    frame += static_cast<u32>(length);
  }
  ASSERT_EQ(g[0] / 4, words.size()) << "turns in 120 frames";
  // With two frames for every turn there would be exactly 60, so more than 60 shows that one-frame
  // waits were drawn as well.
  EXPECT_GT(words.size(), 60u);
  for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(g[1 + i], words[i]) << "turn " << i;
}

TEST(CpuCases, FaultsStopTheGame) {
  // Each pair is a script fragment and the text its stop must report. -3 is the first value
  // without a branch in the four-way forms, and it must stop the game rather than fall through as
  // a target of 0 does.
  fighter_guest::check_faults({{"mov r21, #-3\n  cpu_branch4 0, 0, 0, 0", "r21 below -2"},
                               {"mov r21, #-3\n  cpu_call4 0, 0, 0, 0", "r21 below -2"},
                               {"cpu_reserved22", "never ends"},
                               {"cpu_reserved23", "never ends"},
                               {"cpu_reserved167", "never ends"},
                               // 106 with A displaced from r3: the table's word stands where A's extra would.
                               {".word 0x43006A64, 0, 0", "extra word"},
                               {".word 0x7F008E64, 5, 16", "extra word"},
                               {".word 0x4300BF64, 0", "extra word"},
                               {"100.99", "unknown sub-command"}},
                              100);
}

}  // namespace
