// Groups 80 and 81 booted (stage_program.cpp), the scripts and a ".col" floor in a pack on a
// test disc: the stage loaded into the stage record and released, the floor's collision
// object answering the ground query as it is switched and its triangles' flags change.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "game_script_stage_program_program.h"
#include "script_disc.h"
#include "support/booted_disc.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/asset_writer/col_writer.h"

namespace {

using kelprun::u32;

// A floor at height 2 over x and z from -5 to 5, its one part named "floor".
std::string floor_col() {
  talvok::asset_writer::ColFile f;
  f.vertex_lists = {{{-5, 2, -5}, {-5, 2, 5}, {5, 2, 5}, {5, 2, -5}}};
  f.meshes = {{0, 0, {}, {{{0, 1, 2}, {}}, {{0, 2, 3}, {}}}}};
  talvok::asset_writer::ColPartRecord part;
  part.mesh = 0;
  part.name = "floor";
  f.parts = {part};
  const std::vector<kelprun::u8> bytes = talvok::asset_writer::write_col(f);
  return {bytes.begin(), bytes.end()};
}

std::string stage_disc() {
  const std::string built = SCRIPT_STAGE_BUILT;
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  spec.extra_files = {{std::string(talvok::disc_writer::kGameDataFolder) + "fpack/cmn/0000.fpk",
                       talvok::disc_writer::write_fpk({
                           {"stage/driver.seq", script_tests::read_file(built + "/stage_driver.seq")},
                           {"stage/stage.seq", script_tests::read_file(built + "/stage_script.seq")},
                           {"stage/floor.col", floor_col()}})}};
  return test_support::build_game_disc(spec);
}

TEST(GameScriptStage, StageLoadedAndReleasedAndItsFloorSwitched) {
  test_support::TempDir dir;
  const auto path = test_support::write_image(dir.path() / "disc.iso", stage_disc());
  testing::internal::CaptureStderr();
  const auto run = test_support::run_booted_on_disc(game_script_stage_program_program(), path, 200000000);
  const std::string printed = testing::internal::GetCapturedStderr();
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded) << printed;
  std::vector<u32> w(run.result.size() / 4);
  std::memcpy(w.data(), run.result.data(), w.size() * 4);
  ASSERT_GE(w.size(), 17u) << printed;
  EXPECT_EQ(w[0], 1u) << "the driver started";
  // The ground after each frame: on, off, every triangle marked, cleared, another part's
  // name, the floor's name.
  const float heights[] = {2, 0, 0, 2, 2, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(std::bit_cast<float>(w[1 + i]), heights[i]) << "frame " << i + 1;
  EXPECT_EQ(w[7], 1u) << "the driver ended within the frames";
  const u32 stage = w[12];
  EXPECT_NE(stage, 0u);
  EXPECT_EQ(w[8], stage) << "stage_load's result is the stage object";
  EXPECT_EQ(w[9], 1u) << "stage_is finds stage 4 at kind 0";
  EXPECT_NE(w[10], 0u) << "the floor's collision object";
  EXPECT_NE(w[11], 0u) << "the floor's data";
  EXPECT_EQ(w[13], 4u) << "the object's stage id";
  EXPECT_EQ(w[14], 1u) << "the stage's script task runs";
  EXPECT_EQ(w[15], 4u) << "the stage record's id";
  EXPECT_EQ(w[16], 0u) << "released: the stage record holds no object";
}

}  // namespace
