// Fighter objects created on the booted kernel (chr_tables_program.cpp) from character
// packages on a test disc, with a hook before every creation that reads its arguments and
// gives player 1 a controller kind through its entry, and a raw word rewritten after the pad read.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fighter_assets.h"
#include "game_chr_tables_program_program.h"
#include "kelprun/dispatch.h"
#include "support/booted_disc.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/ctrl/controller.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/game_data.h"

namespace {

using kelprun::u32;
namespace symbols = recompiled_game_chr_tables_program::symbols;

constexpr u32 kControllerKind = 340, kEntryBytes = 440;

std::string tables_disc() {
  const std::map<int, std::string> codes = fighter_assets::character_codes(TALVOK_CHARACTERS_CSV);
  std::vector<talvok::disc_writer::FpkMember> members;
  for (int id : {1, 2, 5, 32, 44, 57, 64, 79, 88, 89, 90}) {
    members.push_back({"chr/" + codes.at(id) + "/0000.seq", fighter_assets::holding_package()});
  }
  members.push_back({"chr/" + codes.at(3) + "/0000.seq", fighter_assets::holding_package(2927)});
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  spec.extra_files = {{std::string(talvok::disc_writer::kGameDataFolder) + "fpack/cmn/0000.fpk",
                       talvok::disc_writer::write_fpk(members)}};
  return test_support::build_game_disc(spec);
}

constexpr u32 kRawWord = 7064, kHookedWord = 0x1000008;
u32 pad_reader = 0;

// The fighter whose pad was read gets its raw word rewritten once the read has returned: on
// entry to the routine the program calls next. The hook after a dispatch is no such point: a
// body that runs past the end of its code unit hands control back to the loop before the
// function returns, and the rest of the read would write the word again.
void rewrite_read_word(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc) {
  if (pc == symbols::sym_ChrReadPadButtons) pad_reader = ctx.a0();
  if (pc == symbols::sym_fighter_input_from_pad && pad_reader != 0 && ctx.a0() == pad_reader) {
    runtime.memory.store32(pad_reader + kRawWord, kHookedWord);
  }
}

struct Creation {
  u32 player, entry;
};
std::vector<Creation> creations;
u32 entries_base = 0;

void before_creation(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc, u32) {
  rewrite_read_word(runtime, ctx, pc);
  if (pc != symbols::sym_create_fighter) return;
  creations.push_back({ctx.a0(), ctx.a1()});
  if (ctx.a0() == 1) runtime.memory.store32(ctx.a1() + kControllerKind, 7);
}

class ChrTables : public ::testing::Test {
 protected:
  void SetUp() override {
    creations.clear();
    pad_reader = 0;
    entries_base = symbols::sym_GamePlayerEntries;
    const auto path = test_support::write_image(dir.path() / "disc.iso", tables_disc());
    run = test_support::run_booted_on_disc(
        game_chr_tables_program_program(), path, 400000000,
        [&](kelprun::Runtime&) {
          kelprun::set_before_dispatch_hook(before_creation);
        });
    kelprun::set_before_dispatch_hook(nullptr);
    words.resize(run.result.size() / 4);
    std::memcpy(words.data(), run.result.data(), words.size() * 4);
  }
  // The next n result words.
  std::vector<u32> next(std::size_t n) {
    std::vector<u32> out;
    for (std::size_t i = 0; i < n && at < words.size(); ++i) out.push_back(words[at++]);
    return out;
  }
  test_support::TempDir dir;
  test_support::RecompiledRun run;
  std::vector<u32> words;
  std::size_t at = 0;
};

constexpr u32 kNone = ~0u;

TEST_F(ChrTables, CreationFillsTheTablesAndRefusesWhatWouldOverrun) {
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_EQ(next(3), (std::vector<u32>{1, 0x40000000, 1})) << "tables ready, neutral pad released, both created";
  EXPECT_EQ(next(1), (std::vector<u32>{1})) << "the package's data block has the size its file gave";
  // Slots 0-3: in-use word, player, character, team, pad, +528, owner, next and last
  // companion, first chain member; the rest free.
  const std::vector<std::vector<u32>> slots = {
      {1, 0, 44, 0, 0, 0x5, kNone, 1, 2, 1},
      {1, kNone, 88, 0, kNone, 0x9, 0, 2, kNone, 2},
      {1, kNone, 89, 0, kNone, 0x9, 0, kNone, kNone, kNone},
      {1, 1, 1, 1, 1, 0x5, kNone, kNone, kNone, kNone}};
  for (std::size_t s = 0; s < slots.size(); ++s) EXPECT_EQ(next(10), slots[s]) << "slot " << s;
  for (int s = 4; s < 12; ++s) EXPECT_EQ(next(1), (std::vector<u32>{0})) << "slot " << s;
  EXPECT_EQ(next(4), (std::vector<u32>{2, 4, 8, 16})) << "counters; main fighters by +528 0x4; team 0's companions";
  EXPECT_EQ(next(8), (std::vector<u32>{1, 0x200, kNone, 0xB1A1, 2, 1, 7, 0}))
      << "player 1's battle record, costume, heap bookkeeping, the hook's controller kind, its pad taken";
  EXPECT_EQ(next(1), (std::vector<u32>{kHookedWord})) << "the word the hook left after the pad read, not the neutral pad's";
  EXPECT_EQ(next(5), (std::vector<u32>{1, 1, 1, 1, 4})) << "refused creations change nothing";
  EXPECT_EQ(next(2), (std::vector<u32>{4, 0x1000089})) << "character 64 in slot 4, its companions marked";
  EXPECT_EQ(next(3), (std::vector<u32>{12, 1, 1})) << "a 13th object is refused with the heap as it was";
  EXPECT_EQ(next(3), (std::vector<u32>{8, 0, 1})) << "the pad given back, tables reset, the heap as before";
  EXPECT_EQ(next(1), (std::vector<u32>{2})) << "character 57 with its companion";
  EXPECT_EQ(next(6), (std::vector<u32>{2, 2, 1, 1, 1, 1}))
      << "character 79's companion: record 7 in mode 2 and mode 0 sub-mode 1; not with set-up word 9, "
         "another record, mode 0 sub-mode 0 or mode 1";
  EXPECT_EQ(next(1), (std::vector<u32>{1})) << "the heap as before";
  // The hook saw every creation's player and entry, companions with -1 and a copied entry.
  ASSERT_GE(creations.size(), 4u);
  EXPECT_EQ(creations[0].player, 0u);
  EXPECT_EQ(creations[0].entry, entries_base);
  EXPECT_EQ(creations[1].player, kNone);
  EXPECT_NE(creations[1].entry, entries_base);
  EXPECT_EQ(creations[3].player, 1u);
  EXPECT_EQ(creations[3].entry, entries_base + kEntryBytes);
}

}  // namespace
