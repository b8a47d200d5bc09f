// The stage loaded on the booted kernel (stage_load_program.cpp) from a test disc whose pack
// holds the stage's script and its ".col".
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "game_stage_load_program_program.h"
#include "support/booted_disc.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/asset_writer/col_writer.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/game_data.h"
#include "talvok/seq_asm/seq_asm.h"

namespace {

using kelprun::u32;

// A floor at height 2 over x and z from -5 to 5.
std::string floor_col() {
  talvok::asset_writer::ColFile f;
  f.vertex_lists = {{{-5, 2, -5}, {-5, 2, 5}, {5, 2, 5}, {5, 2, -5}}};
  f.meshes = {{0, 0, {}, {{{0, 1, 2}, {}}, {{0, 2, 3}, {}}}}};
  talvok::asset_writer::ColPartRecord part;
  part.mesh = 0;
  f.parts = {part};
  const std::vector<kelprun::u8> bytes = talvok::asset_writer::write_col(f);
  return {bytes.begin(), bytes.end()};
}

std::string stage_disc() {
  namespace asm_ = talvok::seq_asm;
  // The stage object is the script's 52 global words; the script holds.
  const asm_::Assembly script = asm_::assemble(".program threads=1 globals=52 stack=4\n  hold\n",
                                               asm_::parse_forms("hold,0,0,\n"));
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  spec.extra_files = {{std::string(talvok::disc_writer::kGameDataFolder) + "fpack/cmn/0000.fpk",
                       talvok::disc_writer::write_fpk({{"stage/stage.seq", std::string(script.bytes.begin(), script.bytes.end())},
                                                       {"stage/stage.col", floor_col()}})}};
  return test_support::build_game_disc(spec);
}

TEST(StgLoad, TheStageScriptBecomesTheStageObjectAndItsMeshAnswers) {
  test_support::TempDir dir;
  const auto path = test_support::write_image(dir.path() / "disc.iso", stage_disc());
  const test_support::RecompiledRun run = test_support::run_booted_on_disc(game_stage_load_program_program(), path, 200000000);
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  std::vector<u32> words(run.result.size() / 4);
  std::memcpy(words.data(), run.result.data(), words.size() * 4);
  ASSERT_GE(words.size(), 15u);
  const std::vector<u32> head(words.begin(), words.begin() + 12);
  EXPECT_EQ(head, (std::vector<u32>{0, 99, 0x1234,  // a missing script leaves the stage record
                                    1, 7, 1,        // the stage id and the object in the record
                                    0, 1, 7, ~0u,   // the script id word back at 0; a live task
                                    ~0u,            // no event pending after a frame
                                    1}))
      << "the stage's .col builds";
  EXPECT_EQ(std::bit_cast<float>(words[12]), 2.0f);
  EXPECT_EQ(std::bit_cast<float>(words[13]), 2.0f);
  EXPECT_EQ(std::bit_cast<float>(words[14]), 0.0f) << "nothing under a point off the floor";
}

}  // namespace
