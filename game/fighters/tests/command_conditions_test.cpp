// The command conditions, the input filter and the button table against the description's
// cases: one fighter record written word by word, each case from a cleared record.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "fighters_guest.h"
#include "guest_fighter_area.h"

namespace fighters_test {
namespace {

// The second record starts at 0x3000, inside the 0x6000 bytes that reset clears, and the table
// starts just past them. A reset therefore wipes the partner but leaves the table's entries in
// place.
constexpr u32 kOther = kFighter + 0x3000, kCommandTable = kFighter + 0x6000;
// These are byte offsets from kFighter.
constexpr u32 k528 = 528, k532 = 532, k540 = 540, k552 = 552, k556 = 556, k560 = 560, kAction = 1512;
constexpr u32 kMatched = 10804, kMatchedFlags = 10808, kMatchedFrames = 10812, kParams = 10816;
constexpr u32 kBufferFlags = 7196, kTimedFlags = 11644 + 4 * 8 + 4;  // entry 4's flags
constexpr u32 kHeld = 7032, kPressed = 7036, kShortLatch = 7052;

using Words = std::initializer_list<std::pair<u32, u32>>;

// Owns the guest for one test. Calls change the record, so a case starts with reset and makes its
// extra stores after it.
struct Record {
  FightersGuest g;
  // A cleared fighter with free status slots, then the words given.
  void reset(Words words) {
    // Covers both the fighter and the partner at kOther.
    for (u32 w = 0; w < 0x6000; w += 4) g.store(kFighter + w, 0);
    // A status slot is 84 bytes and is free when its second word is all ones. Zero would not mean
    // free, so clearing alone is not enough.
    for (u32 s = 0; s < 6; ++s) g.store(kFighter + 740 + 84 * s + 4, ~0u);
    // All ones in these three words asks for nothing; the required stance case puts 2 in the first
    // and is refused.
    g.store(kFighter + kParams + 92, ~0u);
    g.store(kFighter + kParams + 96, ~0u);
    g.store(kFighter + kParams + 100, ~0u);
    // The given words go last so that they can override the defaults, as the boost case does with
    // the first status slot.
    for (const auto& [offset, value] : words) g.store(kFighter + offset, value);
  }
  u32 conditions(u32 test) { return g.call(symbols::sym_ChrCommandConditions, {kFighter, test}); }
  // Reads back what a call changed, since the return value alone does not show whether a command
  // started.
  u32 word(u32 offset) { return g.load(kFighter + offset); }
};

TEST(CommandConditions, TestZeroAsTheDescriptionCases) {
  Record r;
  struct Case {
    const char* name;
    // An initializer_list only points at its elements. They live as long as cases because that
    // array is initialised in place; rows put in a std::vector this way would be left dangling.
    Words words;
    u32 want;
  };
  // Most rows vary a passing record: action 100, the ground flag 0x10 and no other demands. The
  // masks differ in kind. The first, 0x6, needs any of its bits in +532, so 0x2 passes and 0x1
  // fails. The third refuses only when all its bits are set, so 0x4 passes and 0x6 fails.
  const Case cases[] = {
      {"a ground command on the ground", {{kMatched, 100}, {kMatchedFlags, 0x10}}, 1},
      {"no action matched", {{kMatched, ~0u}, {kMatchedFlags, 0x10}}, 0},
      {"neither the ground nor the air flag", {{kMatched, 100}, {kMatchedFlags, 0}}, 0},
      {"an air command on the ground", {{kMatched, 100}, {kMatchedFlags, 0x20}}, 0},
      {"an air command in the air", {{kMatched, 100}, {kMatchedFlags, 0x20}, {k540, 0x4}}, 1},
      {"first mask 0x6 with one bit", {{kMatched, 100}, {kMatchedFlags, 0x10}, {kParams + 4, 0x6}, {k532, 0x2}}, 1},
      {"first mask 0x6 with neither", {{kMatched, 100}, {kMatchedFlags, 0x10}, {kParams + 4, 0x6}, {k532, 0x1}}, 0},
      {"third mask 0x6 with one bit", {{kMatched, 100}, {kMatchedFlags, 0x10}, {kParams + 12, 0x6}, {k532, 0x4}}, 1},
      {"third mask 0x6 with both", {{kMatched, 100}, {kMatchedFlags, 0x10}, {kParams + 12, 0x6}, {k532, 0x6}}, 0},
      {"second mask of +540", {{kMatched, 100}, {kMatchedFlags, 0x10}, {kParams + 20, 0x1}, {k540, 0x1}}, 0},
      {"the second +560 triple tests +560", {{kMatched, 100}, {kMatchedFlags, 0x10}, {kParams + 52, 0x100}, {k560, 0x100}}, 1},
      {"a gauge below the minimum", {{kMatched, 100}, {kMatchedFlags, 0x10}, {kParams + 88, bits(1.0f)}, {656, bits(0.5f)}}, 0},
      {"the gauge minimum waived", {{kMatched, 100}, {kMatchedFlags, 0x10}, {kParams + 88, bits(1.0f)}, {k560, 0x8000}}, 1},
      {"a required stance", {{kMatched, 100}, {kMatchedFlags, 0x10}, {kParams + 92, 2}}, 0},
      {"timed state 0x20000 below action 224", {{kMatched, 100}, {kMatchedFlags, 0x10}, {kTimedFlags, 0x20000}}, 0},
      {"timed state 0x20000 for action 5", {{kMatched, 5}, {kMatchedFlags, 0x10}, {kTimedFlags, 0x20000}}, 1},
      {"round over with extra bit 0x1", {{kMatched, 100}, {kMatchedFlags, 0x10}, {kParams, 0x1}}, 1},
      {"start kind 1 without freedom", {{kMatched, 100}, {kMatchedFlags, 0x11}}, 0},
      {"start kind 1 when free", {{kMatched, 100}, {kMatchedFlags, 0x11}, {k540, 0x1}}, 1},
      {"start kind 8 while guarding", {{kMatched, 100}, {kMatchedFlags, 0x18}, {k532, 0x8000}}, 0},
  };
  for (const Case& c : cases) {
    r.reset(c.words);
    // The expectation does not stop the loop, so one run reports all failing rows by name.
    EXPECT_EQ(r.conditions(0), c.want) << c.name;
  }
}

TEST(CommandConditions, StartingTestsMarkTheFighterBusy) {
  Record r;
  // Test 5 with the always-cancellable flag passes and changes nothing.
  r.reset({{kMatched, 100}, {kMatchedFlags, 0x100000}, {kMatchedFrames, 7}, {k540, 0x1}});
  EXPECT_EQ(r.conditions(5), 1u);
  EXPECT_EQ(r.word(k540), 0x1u);
  EXPECT_EQ(r.word(kMatchedFrames), 7u);
  // Test 2 starts: busy, the match spent, the buffer flag set (cleared for first-frame commands).
  r.reset({{kMatched, 100}, {kMatchedFlags, 0x10}, {kMatchedFrames, 7}, {k540, 0x1}});
  EXPECT_EQ(r.conditions(2), 1u);
  // The free bit 0x1 is replaced by 0x2, not joined by it.
  EXPECT_EQ(r.word(k540), 0x2u);
  EXPECT_EQ(r.word(kMatchedFrames), 0u);
  EXPECT_EQ(r.word(kBufferFlags), 1u);
  r.reset({{kMatched, 0}, {kMatchedFlags, 0x800000}, {kBufferFlags, 1}});
  EXPECT_EQ(r.conditions(2), 0u) << "action 0 starts but answers 0";
  // The same mark as for action 100: a caller cannot take the answer 0 to mean that nothing
  // started.
  EXPECT_EQ(r.word(k540), 0x2u);
  EXPECT_EQ(r.word(kBufferFlags), 0u);
  // Test 2 refuses the refusing flags and a repeat of the previous action in actions 9 and 11.
  r.reset({{kMatched, 100}, {kMatchedFlags, 0x200}});
  EXPECT_EQ(r.conditions(2), 0u);
  r.reset({{kMatched, 100}, {kAction, 9}, {1520, 100}});
  // Word 1520 holds the previous action, equal here to the matched 100, and the current action is
  // 9.
  EXPECT_EQ(r.conditions(2), 0u);
  // Test 1 needs the first frames of a cancel.
  r.reset({{kMatched, 100}, {kMatchedFlags, 0x800000}, {k540, 0x40000}, {kBufferFlags, 1}});
  EXPECT_EQ(r.conditions(1), 1u);
  r.reset({{kMatched, 100}, {kMatchedFlags, 0x800000}, {k540, 0x40000}, {kBufferFlags, 1}, {1652, 512}});
  // Only word 1652 differs from the passing record above.
  EXPECT_EQ(r.conditions(1), 0u);
  // Test 4: an escape of kind 0x41000 from a hit state; the 0x20800 kind spends its frames.
  r.reset({{kMatched, 100}, {kMatchedFlags, 0x40000}, {k532, 0x100000}});
  EXPECT_EQ(r.conditions(4), 1u);
  r.reset({{kMatched, 100}, {kMatchedFlags, 0x20000}, {k532, 0x20000}, {11208, 5}});
  EXPECT_EQ(r.conditions(4), 1u);
  // The 5 frames are set to 0 by the call itself.
  EXPECT_EQ(r.word(11208), 0u);
  r.reset({{kMatched, 100}, {kMatchedFlags, 0x40000}, {k532, 0x100000}, {k528, 0x1000}});
  // The first escape again, now turned down by bit 0x1000 in +528.
  EXPECT_EQ(r.conditions(4), 0u);
  // Test 5: a cancel by the attack's own window.
  r.reset({{kMatched, 100}, {k560, 0x2000}, {3268 + 36, 0x4}});
  EXPECT_EQ(r.conditions(5), 1u);
  r.reset({{kMatched, 100}, {k560, 0x2000}});
  // Without bit 0x4 in the attack's word, the same record is refused.
  EXPECT_EQ(r.conditions(5), 0u);
}

TEST(CommandConditions, GuardCancelByGaugeAndButton) {
  Record r;
  // Shared by the cases below, each of which resets to it and then spoils one condition.
  const Words guarding = {{kMatched, 100}, {k532, 0x2000}, {kPressed, 0x2000000}, {656, bits(1.0f)}};
  r.reset(guarding);
  EXPECT_EQ(r.conditions(3), 1u) << "gauge 1.0 over the cost 0.45";
  EXPECT_EQ(r.word(k540), 0u) << "a guard cancel does not start the command";
  r.reset(guarding);
  r.g.store(kFighter + 11638, 1);
  // The gauge is set equal to the cost, which shows that the comparison is strict; leaving it at
  // 1.0 would fail with an inclusive one too.
  r.g.store(kFighter + 656, bits(1.05f));
  EXPECT_EQ(r.conditions(3), 0u) << "the gauge must exceed the cost 1.05";
  r.reset(guarding);
  r.g.store(kFighter + kPressed, 0);
  EXPECT_EQ(r.conditions(3), 0u) << "no button";
  r.reset({{kMatched, 100}, {k532, 0x2000}, {740 + 4, 18}});
  // Status 18 in the first slot is enough with no gauge and no button.
  EXPECT_EQ(r.conditions(3), 1u) << "the boost slot";
  r.reset({{kMatched, 100}, {k532, 0x2000}, {kMatchedFlags, 0x8000}, {k560, 0x2000}, {3268 + 36, 0x4}});
  EXPECT_EQ(r.conditions(3), 1u) << "by the cancel window";
  // Unlike the cancel by gauge, this way starts the command and marks the fighter busy.
  EXPECT_EQ(r.word(k540), 0x2u);
}

TEST(CommandConditions, CancelReadyThroughAThrownPartner) {
  Record r;
  // Word 11376 holds the partner's address. The current time, 10.0, just reaches the cancel time
  // of 10.
  const Words thrown = {{kMatchedFlags, 0x4000}, {k540, 0x40}, {11376, kOther}, {3268 + 36, 0x8},
                        {3268 + 172, 10}, {3268 + 292, bits(10.0f)}};
  r.reset(thrown);
  // This store must follow the reset, which clears the partner too.
  r.g.store(kOther + k532, 0x10);
  EXPECT_EQ(r.g.call(symbols::sym_ChrCancelReady, {kFighter}), 1u);
  // Bit 0x400000 is added and the 0x40 already there is kept.
  EXPECT_EQ(r.word(k540), 0x400040u);
  r.reset(thrown);
  r.g.store(kOther + k532, 0x10);
  r.g.store(kFighter + 3268 + 292, bits(9.5f));
  EXPECT_EQ(r.g.call(symbols::sym_ChrCancelReady, {kFighter}), 0u) << "before the cancel time";
  r.reset(thrown);
  r.g.store(kOther + k532, 0);
  EXPECT_EQ(r.g.call(symbols::sym_ChrCancelReady, {kFighter}), 0u) << "a partner standing, the fighter grounded";
}

TEST(InputFilter, TimedStatesSealAndReverse) {
  Record r;
  struct Case {
    u32 timed, word, want;
  };
  // State 0x200000 swaps directions within their pairs: 0x5, bits 0 and 2, becomes 0xA, bits 1 and
  // 3. States 0x1000, 0x2000 and 0x100000 each remove one button from 0xF0: 0x80, 0x40 and 0x10.
  // State 0x400000 turns 0x40 into 0x80, and the last two rows pass through unchanged.
  const Case cases[] = {{0x200000, 0x1, 0x2}, {0x200000, 0x5, 0xA}, {0x1000, 0xF0, 0x70}, {0x2000, 0xF0, 0xB0},
                        {0x100000, 0xF0, 0xE0}, {0x400000, 0x40, 0x80}, {0x1, 0x20, 0x20}, {0, 0xFF, 0xFF}};
  for (const Case& c : cases) {
    r.reset({{kTimedFlags, c.timed}});
    EXPECT_EQ(r.g.call(symbols::sym_ChrFilterInput, {kFighter, c.word}), c.want) << std::hex << c.timed << " " << c.word;
  }
  r.reset({{kTimedFlags, 0x200000}, {k528, 0x8}});
  // Bit 0x8 in +528 marks the companion: the state that turned 0x1 into 0x2 above now leaves it
  // alone.
  EXPECT_EQ(r.g.call(symbols::sym_ChrFilterInput, {kFighter, 0x1}), 0x1u) << "companions have no timed states";
}

// The fighter's script package: its data block is the kPackageBytes at kCommandTable.
constexpr u32 kScriptTask = kFighter + 0x7000, kScriptHeader = kScriptTask + 0x100,
              kScriptResource = kScriptTask + 0x200, kPackageBytes = 0x400;
// Links fighter, task, header and resource, the last holding the block's start and size. Call it
// after reset, which clears the fighter's pointer at +32.
void put_package(Record& r, u32 begin, u32 bytes) {
  r.g.store(kFighter + 32, kScriptTask);
  r.g.store(kScriptTask + 20, kScriptHeader);     // context records: record 0 is the header
  r.g.store(kScriptHeader + 88, kScriptResource);  // header word 22: the resource
  r.g.store(kScriptHeader + 92, begin);      // header word 23: the data base
  r.g.store(kScriptResource + 52, begin);
  r.g.store(kScriptResource + 56, bytes);
}

// Button tables written at kCommandTable, inside the fighter's package: entries {source, condition
// mask, directions, buttons, any, none, action}.
void put_table(Record& r, std::initializer_list<std::initializer_list<u32>> entries) {
  // The package is set back to the full block here, so a test that wants other bounds calls
  // put_package afterwards.
  put_package(r, kCommandTable, kPackageBytes);
  u32 at = kCommandTable;
  for (const auto& e : entries) {
    // Each entry must give all seven values, as they are read by index without a check.
    auto v = e.begin();
    r.g.guest().runtime().memory.store16(at, static_cast<kelprun::u16>(v[0]));
    r.g.guest().runtime().memory.store16(at + 2, static_cast<kelprun::u16>(v[1]));
    // Two halfwords and five words make 24 bytes: value 2 lands at +4 and value 6, the action, at
    // +20.
    for (u32 k = 2; k < 7; ++k) r.g.store(at + 4 * (k - 1), v[k]);
    at += 24;
  }
  // A source of 0xFFFF ends the table.
  r.g.guest().runtime().memory.store16(at, 0xFFFF);
  r.g.store(kFighter + 7200, kCommandTable);
}

TEST(ButtonTable, TheLastMatchWinsAndTheDefaultTableJumps) {
  Record r;
  r.reset({{kPressed, 0x10}, {kHeld, 0x18}});
  put_table(r, {{2, 0, 0, 0x10, 0, 0, 40}, {2, 0, 0x8, 0x10, 0, 0, 41}, {2, 0, 0x1, 0x10, 0, 0, 42}});
  // Entries 40 and 41 both match, as 0x8 is held; 42 needs direction 0x1, which is not. The later
  // match, 41, wins.
  EXPECT_EQ(r.g.call(symbols::sym_ChrMatchButtonTable, {kFighter, ~0u, 2}), 41u);
  EXPECT_EQ(r.word(kBufferFlags), 1u);
  put_table(r, {{2, 0, 0, 0x30, 0, 0, 40}});
  EXPECT_EQ(r.g.call(symbols::sym_ChrMatchButtonTable, {kFighter, 7, 2}), 7u) << "not all buttons: the fallback";
  r.g.store(kFighter + 620, 0x1);
  put_table(r, {{2, 1, 0, 0x10, 0, 0, 40}});
  // Bit 0x1 is in both the fighter's word 620 and the entry's mask.
  EXPECT_EQ(r.g.call(symbols::sym_ChrMatchButtonTable, {kFighter, 7, 2}), 7u) << "a condition bit skips the entry";
  // The table is read only inside the package's data block.
  r.reset({{kPressed, 0x10}, {kHeld, 0x18}});
  put_table(r, {{2, 0, 0, 0x10, 0, 0, 40}});
  put_package(r, kCommandTable + 24, kPackageBytes);
  EXPECT_EQ(r.g.call(symbols::sym_ChrMatchButtonTable, {kFighter, 7, 2}), 7u) << "a table before the block";
  put_package(r, kCommandTable, 23);
  EXPECT_EQ(r.g.call(symbols::sym_ChrMatchButtonTable, {kFighter, 7, 2}), 7u) << "an entry past the block's end";
  put_package(r, kCommandTable, 0);
  EXPECT_EQ(r.g.call(symbols::sym_ChrMatchButtonTable, {kFighter, 7, 2}), 7u) << "a package of no known size";
  put_package(r, kCommandTable, 24);
  // The end mark at byte 24 is already outside the block, so the search must also stop at the
  // block's end.
  EXPECT_EQ(r.g.call(symbols::sym_ChrMatchButtonTable, {kFighter, 7, 2}), 40u) << "the entry just inside";
  // Mode 1 takes only buffered entries while the buffer flag stands.
  r.reset({{kShortLatch, 0x20}, {kBufferFlags, 1}});
  put_table(r, {{7, 0, 0, 0x20, 0, 0, 50}, {6, 0, 0, 0x20, 0, 0, 51}});
  // The entry with source 6 comes last and its button matches too, so 50 shows that it was passed
  // over.
  EXPECT_EQ(r.g.call(symbols::sym_ChrMatchButtonTable, {kFighter, ~0u, 1}), 50u);
  EXPECT_EQ(r.word(kBufferFlags), 0u);
  // A character with progress flag 1 jumps by the default table while the partner switch is off.
  r.g.call(symbols::sym_ChrDefaultButtonTableInit, {});
  constexpr u32 kCharacter = 30;
  // A character's row is 27 words and this is word 6 of it: for character 30, word 816 of the
  // table.
  r.g.store(symbols::sym_CharInfoTable + (27 * kCharacter + 6) * 4, 1);
  r.reset({{16, kCharacter}, {kShortLatch, 0x20}});
  put_table(r, {{2, 0, 0, 0x80, 0, 0, 60}});
  // The fighter's own table wants 0x80 but only 0x20 is latched, so the 9 comes from the default
  // table.
  EXPECT_EQ(r.g.call(symbols::sym_ChrSelectButtonMove, {kFighter, ~0u, 2}), 9u);
  // The fighter still points to its own table after the default one was used.
  EXPECT_EQ(r.word(7200), kCommandTable);
  r.g.store(symbols::sym_GameOptions + 0x1A4C, 1);
  EXPECT_EQ(r.g.call(symbols::sym_ChrSelectButtonMove, {kFighter, ~0u, 2}), ~0u) << "the partner switch on";
  // reset does not touch the options or the character table, so both words are put back by hand.
  r.g.store(symbols::sym_GameOptions + 0x1A4C, 0);
  r.g.store(symbols::sym_CharInfoTable + (27 * kCharacter + 6) * 4, 0);
}

}  // namespace
}  // namespace fighters_test
