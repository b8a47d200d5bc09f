// Commands 30, 32 and 23 from an effect script, recompiled and under qemu-mipsel: questions
// asked of test tasks on a list that answer while the message is sent, the nearest body part
// on a 22-node model, the fighter rows on a test-written fighter (slot 2, standing at
// (0, 5, 0) with its target at (3, -2, 4)), and the shots' per-slot tables of its slot.
#include <gtest/gtest.h>

#include <bit>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "command_words.h"
#include "script_run.h"

namespace {

using kelprun::u32;
using Words = std::vector<u32>;

using effect_test::kNone;
using effect_test::U;

using effect_test::f;

class FighterCommands : public effect_test::ProgramRun<4> {};

// Per ask: the words taken, the asker's two results (U: not written), the kill code, id and
// whether the owner word is null, then per handler the messages it saw and its r27, r28, r3.
TEST_F(FighterCommands, QuestionsAnsweredAndValuesTakenWhileTheMessageIsSent) {
  const Words want = {
      6, 0, 0, 5, 9, 1, 1, U, U, U, 1, U, U, U,        // nobody answers
      6, 1, 77, 5, 102, 1, 1, U, U, U, 1, U, U, U,     // the first answer wins; the fighter's owner id
      6, 0, 0, 5, 9, 1, 1, 0, 0, U, 1, U, U, U,        // a nested ask answers 0 and sends nothing
      6, 1, 88, 5, 9, 1, 1, U, U, U, 1, U, U, U,       // the next ask is answered again
      8, 1, U, 5, 9, 1, 1, 1, U, 55, 1, 1, U, 55,      // both handlers take the value
      6, 0, 0, 5, 9, 1, 1, 0, U, U, 1, 0, U, U,        // a take during an ask gets nothing
      8, 0, U, 5, 102, 1, 1, U, U, U, 1, U, U, U,      // an offer nobody takes; an answer ignored
      1, 0, U,                                         // a take outside any ask
      2,                                               // an answer outside any ask, dropped:
      6, 0, 0, 5, 9, 1, 1, U, U, U, 1, U, U, U,        // the next ask finds no answer
      kNone, 1,                                        // sub-code 6 stops the instance
  };
  EXPECT_EQ(part(0), want);
}

TEST_F(FighterCommands, NearestBodyPartKeepsTheLowerOnATieAndListsEndAtTheirLastNode) {
  const Words want = {
      3, 0, 0, 3, 1, 1, 3, 8, 8,           // a tie at distance 1 keeps part 0; parts 1 and 8
      3, kNone, kNone, 3, kNone, kNone,    // no fighter, no node: -1
      7, 0, 18, 9, 7, 1, kNone, 0,         // part 4: node 18 of weight 9 at 2; the list's end at 3
      5, 0, 5, 1, 5, 1, 5, 1,              // part 6 goes on at 3 and ends at 4; part 9 and index 5 end
      3, U,                                // another form takes its word and answers nothing
  };
  EXPECT_EQ(part(1), want);
}

TEST_F(FighterCommands, FighterRowsAnswerFromTheRecordAndCountersClampAtZero) {
  Words want = {
      9, U, U, 13, U, U, 13, U, U, 5, U, U,        // 0-3 take their words only
      2, 1, 2, 1, 2, 1,                            // the stage colour, its byte 2, part 5 nothing
      4, 1, 1, 4, 0, 0, 4, 0, 0, 4, 0, 0,          // 8: airborne only; falling, word 0 bit 0x8, grounded
      4, 0, 0, 4, 0, 0,                            // a zero check, no fighter
      5, 1,                                        // 9/0: the status slot of kind 5
      3, f(1), f(1), 3, f(5), f(5), 3, 0, 0,       // 9/1 the motion rate, 9/2 the distance, no fighter
      3, U, U, 3, U, U,                            // 9/3 nothing; 10 with no fighter
      3, 1, f(5), 3, 0, f(5), 3, 0, 0,             // 11: reached at 4, not at 6, no target
      5, 0xF, 0xF, 7, 0xF, 0xF, 5, 0, 0,           // 15 and 16 on input word 2; no fighter
      2, 123, 123, 2, 0, 0, 2, 7, 7, 2, kNone, kNone,  // 21 motion word 7, 24 the attack window
  };
  // Per operation: the words, both results, r3 (the value, or the counter read).
  const Words counters = {
      5, U, U, 5,   5, U, U, 3,   5, 8, 8, 8,   5, U, U, 10,  5, 0, 0, 0,  5, U, U, 9,  // 40 on A; 4 nothing
      5, U, U, 4,   5, U, U, 9,   5, U, U, 2,   5, 11, 11, 11, 5, U, U, 20, 5, 0, 0, 0,  // 41 on B
      5, 4, 4, 4,   5, U, U, 1,                                                         // A kept; 8 nothing
  };
  want.insert(want.end(), counters.begin(), counters.end());
  EXPECT_EQ(part(2), want);
}

// Every form of the per-slot tables on slot 2 (the words each takes, then the entries' words),
// then the shot rows.
TEST_F(FighterCommands, ShotSlotTablesStageBodiesAndBodyPartsByRow) {
  Words want = {4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 4, 3, 4};  // parameter forms 0-13
  // Words 0-5, 12, 29, 30, 31, 33, 38, 39, 40, 58: form 8 adds bit 0x8 to word 4, form 12
  // clears word 58, forms 5, 9 and 10 write nothing.
  const Words params = {100, 0, 0, 101, 110, 103, 104, 106, 206, 107, 207, 108, 208, 113, 0};
  const Words kind_words = {7, 6, 6, 8, 4, 7, 8, 9};  // kind forms 0, 7, 1-6
  // Words 0-23: floats added by form 7, random parts of 0, form 5's draw between 2.5 and 2.5.
  const Words kinds = {0,  f(1.5f), f(2.25f), f(2), 8,  100, 200, 0,  0,  9,  0,  f(2.5f),
                       14, 15,      16,       0,    0,  17,  18,  19, 0,  21, 22, 23};
  for (const Words* w : {&params, &kind_words, &kinds}) want.insert(want.end(), w->begin(), w->end());
  const Words rest = {
      4, 4, 1,           // slot 12 writes neither table nor what lies past it
      4, 100,            // no fighter: nothing
      3, 1, 1, 1,        // a stage body of two parts, in the scene
      3, 1, 3, 0,        // its flag bit 0x1 set, cleared
      3, 0, 0, 3,        // no shot
      3, 5, 5, 3, kNone, kNone,  // 39 near node 7; no fighter
      4, 4, 6, 6, 8, 8, 4, 4, 6, 6, 7, 7,  // 2's forms 0-5, on the shot and on none
      3, 0x1F,                             // the hit count; a mask bit for each of forms 1-5
      9, 12, 12, 7, 5, 6, 11, 8, 9, f(2.5f), f(0.5f), 10, f(1), f(2), f(3), f(4),  // the values
      2, 1,                                // 1: no definition
      3, 2, 2, 3, 0, 0, 3, 0, 0,           // 45: two shots of id 1005, none of 1006, no fighter
      3, 0, 5, 6, 7, 11, 9, 3,             // 15/6: the change applied, its mask cleared; no shot
      3, 50, 0x1000000, 3, 1, 0,           // 7 with 1 nothing; with 0 the life 1, not held
      2, 0, 2, 0x200000,                   // 0 without and with a definition: the one-shot spawn
      4, 4, 50, 0x1000000,                 // 51 with another id, with no fighter: nothing
      4, 1, 0, 0x1000000,                  // 51 ends the first shot of the id only
  };
  want.insert(want.end(), rest.begin(), rest.end());
  EXPECT_EQ(part(3), want);
}

TEST_F(FighterCommands, UnknownRowsAndFormsStopAndQemuAsRecompiled) {
  EXPECT_EQ(part(4), (Words{kNone, 1, kNone, 1, kNone, 1, kNone, 1, kNone, 1, kNone, 1, kNone, 1, kNone, 1}));
  // Each instance stopped, in order: its command and what was wrong.
  const std::pair<const char*, const char*> stops[] = {{"30", "unknown sub-code"}, {"32", "unknown sub-code"},
                                                       {"32", "unknown form"},     {"32", "unknown sub-code"},
                                                       {"23", "unknown sub-code"}, {"23", "unknown form"},
                                                       {"23", "unknown form"},     {"23", "unknown form"},
                                                       {"23", "unknown form"}};
  ASSERT_EQ(lines_.size(), std::size(stops));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string c = stops[i].first;
    EXPECT_EQ(lines_[i], "[game] effect script opcode 90 sub " + c + " at +0x0: " + stops[i].second + " of effect command " + c + "\n");
  }
  EXPECT_EQ(qemu_, log_) << test_support::first_word_difference(effect_test::bytes_of(log_), effect_test::bytes_of(qemu_));
}

}  // namespace
