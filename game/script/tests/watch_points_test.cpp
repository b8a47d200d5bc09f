// The game's recompiled units: the script machine's watched entries lie at their pins.
#include <gtest/gtest.h>

#include "talvok_generated.h"
#include "talvok_guest_addresses.h"

namespace {

namespace symbols = talvok_generated::symbols;

// Nothing is run here: generated symbol addresses are compared with the pinned constants. EXPECT
// rather than ASSERT lets one run report every entry that moved.
TEST(GameScriptWatchPoints, EntriesLieAtTheirPins) {
  // The hooks in tasks_program_test.cpp match pc against these four names, but in their own
  // program's symbols, so that test passing says nothing about these addresses.
  EXPECT_EQ(symbols::sym_SeqRunFrame, TALVOK_GUEST_SEQ_RUN_FRAME);
  EXPECT_EQ(symbols::sym_SeqFetch2, TALVOK_GUEST_SEQ_FETCH2);
  EXPECT_EQ(symbols::sym_SeqFetch1, TALVOK_GUEST_SEQ_FETCH1);
  EXPECT_EQ(symbols::sym_SeqInit, TALVOK_GUEST_SEQ_INIT);
  EXPECT_EQ(symbols::sym_SeqCommandTable, TALVOK_GUEST_SEQ_COMMAND_TABLE);
  EXPECT_EQ(symbols::sym_SeqIds, TALVOK_GUEST_SEQ_ID_WORDS);
  EXPECT_EQ(symbols::sym_SeqSysVars, TALVOK_GUEST_SEQ_SYS_VARS);
  EXPECT_EQ(symbols::sym_SeqCurBindings, TALVOK_GUEST_SEQ_CUR_BINDINGS);
}

}  // namespace
