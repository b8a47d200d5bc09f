// Group 61 booted (battle_flow_program.cpp) on a test disc with five characters' packs and an
// empty memory stick: the roster built from the entries the battle set-up keeps, each taker's
// pack loaded (the first through the failed installed copy and again from the disc), and two
// runs leaving the same RAM.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_script_battle_flow_program_program.h"
#include "kelprun/sha256.h"
#include "script_disc.h"
#include "support/booted_disc.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/game_data.h"
#include "talvok/io/memstick.h"

namespace {

using kelprun::u32;

// Boots the flow program on a generated disc and checks the words it leaves behind. The disc
// carries five character codes and a package with the built flow script, and run_flow boots it
// against a given memory stick folder and gathers result, output and RAM digest. One test leaves
// out the installed copy's folder and runs twice to compare RAM; the other creates the folder
// without its pack. Both expect the five packs to open from the disc.
std::string flow_disc() {
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  spec.character_codes = {"la0", "shn", "zth", "trl", "vlr"};
  spec.extra_files = {{std::string(talvok::disc_writer::kGameDataFolder) + "fpack/cmn/0000.fpk",
                       talvok::disc_writer::write_fpk(
                           {{"battle/flow.seq", script_tests::read_file(std::string(SCRIPT_FLOW_BUILT) + "/battle_flow.seq")}})}};
  return test_support::build_game_disc(spec);
}

// What one boot leaves: the raw run, its result bytes as 32-bit words, a digest of the whole RAM
// and the captured stderr, which the tests print when a run stops early.
struct FlowRun {
  test_support::RecompiledRun run;
  std::vector<u32> words;
  std::string ram_digest;
  std::string printed;
};

// The memory stick root is global, so it is set before the boot and reset after it, or a later
// test would inherit this folder. An exception is caught and becomes the stop reason; the capture
// and the root are therefore restored on that path too, and the test fails on its stop check with
// the output shown.
FlowRun run_flow(const std::filesystem::path& disc, const std::filesystem::path& stick) {
  FlowRun out;
  talvok::set_memstick_root(stick);
  testing::internal::CaptureStderr();
  try {
    out.run = test_support::run_booted_on_disc(
        game_script_battle_flow_program_program(), disc, 400000000, {},
        [&](kelprun::Runtime& runtime) {
          // The digest covers the RAM from its base to its full size, so a single differing byte
          // between two runs shows.
          out.ram_digest = kelprun::sha256_hex({runtime.memory.ram_base(), runtime.memory.ram_size()});
        });
  } catch (const std::exception& error) {
    out.run.stop_reason = error.what();  // a fatal stop
  }
  out.printed = testing::internal::GetCapturedStderr();
  talvok::set_memstick_root({});
  // Whole words only: a result of 50 bytes gives 12 words.
  out.words.resize(out.run.result.size() / 4);
  if (!out.words.empty()) std::memcpy(out.words.data(), out.run.result.data(), out.words.size() * 4);
  return out;
}

TEST(GameScriptBattleFlow, RosterAndPacksThroughTheGuardedLoad) {
  test_support::TempDir dir;
  const auto disc = test_support::write_image(dir.path() / "disc.iso", flow_disc());
  const auto stick = dir.path() / "stick";
  std::filesystem::create_directories(stick / "PSP" / "SAVEDATA");
  const FlowRun first = run_flow(disc, stick);
  ASSERT_EQ(first.run.stop_reason, test_support::kAllThreadsEnded) << first.printed;
  const std::vector<u32>& w = first.words;
  // Checked before the indexing below, since a run that ended early may leave fewer words.
  ASSERT_GE(w.size(), 12u + 24u) << first.printed;
  EXPECT_EQ(w[0], 1u) << "the driver started";
  EXPECT_EQ(w[1], 1u) << "it ended within the frames";
  EXPECT_EQ(w[2], 5u) << "player 0 and its partner, player 1 and its member, player 2";
  for (int i = 0; i < 5; ++i) {
    EXPECT_GT(static_cast<int32_t>(w[3 + i]), 0) << "taker " << i << "'s pack is open";
  }
  EXPECT_EQ(w[8], 0u) << "the walk ended after five";
  // The mask keeps two bits, 0x40 for the failed read and 0x100 for the broken copy. Here only the
  // first may be set.
  EXPECT_EQ(w[9] & 0x140u, 0x40u) << "the failed read marked, the copy not broken";
  EXPECT_EQ(w[10], 0u) << "the installed copy's flag";
  EXPECT_EQ(w[11], 0u) << "its use";
  const u32 partner = 1u << 24;
  // Two words per taker: character, player from bit 16 and the partner bit, then the extra
  // member's index or -1. The pair 4 | 1 << 16, 0 is character 4 as player 1's extra member 0, so
  // 0 is a real index there and not an empty word.
  const std::vector<u32> roster = {1, 0xFFFFFFFFu, 2 | partner, 0xFFFFFFFFu, 3 | 1u << 16, 0xFFFFFFFFu,
                                   4 | 1u << 16, 0, 5 | 2u << 16, 0xFFFFFFFFu};
  EXPECT_EQ(std::vector<u32>(w.begin() + 12, w.begin() + 22), roster);

  // The same disc and stick are used again, so a difference can only come from the run itself.
  const FlowRun second = run_flow(disc, stick);
  EXPECT_EQ(second.words, first.words);
  EXPECT_EQ(second.ram_digest, first.ram_digest) << "the two runs leave the same RAM";
}

// With the copy's folder there but not the pack, the open fails: the copy counts as broken
// (0x140) and the disc serves the retry all the same.
TEST(GameScriptBattleFlow, ABrokenCopyIsMarkedAndTheDiscServes) {
  test_support::TempDir dir;
  const auto disc = test_support::write_image(dir.path() / "disc.iso", flow_disc());
  const auto stick = dir.path() / "stick";
  // The folder alone makes the difference to the first test: the copy is found, but opening its
  // pack fails.
  std::filesystem::create_directories(stick / "PSP" / "SAVEDATA" / "QXRV52804QRN7");
  const FlowRun run = run_flow(disc, stick);
  ASSERT_EQ(run.run.stop_reason, test_support::kAllThreadsEnded) << run.printed;
  const std::vector<u32>& w = run.words;
  ASSERT_GE(w.size(), 12u) << run.printed;
  EXPECT_EQ(w[2], 5u);
  for (int i = 0; i < 5; ++i) EXPECT_GT(static_cast<int32_t>(w[3 + i]), 0) << "taker " << i;
  // Both bits are expected here, where the first test allows only 0x40.
  EXPECT_EQ(w[9] & 0x140u, 0x140u);
  EXPECT_EQ((std::vector<u32>{w[10], w[11]}), (std::vector<u32>{0, 0}));
}

}  // namespace
