// The fighters' own package scripts in the booted two-fighter scene
// (fighter_script_scene_program.cpp): fighter 0's script waits a frame, commits the attack it
// requests, waits three frames, opens an attack window with a capsule on its root bone and sets
// a motion layer's flag; the words it moves are logged frame by frame and equal the rows'
// frames, and two runs leave the same RAM.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fighter_assets.h"
#include "game_fighter_script_scene_program_program.h"
#include "kelprun/dispatch.h"
#include "kelprun/sha256.h"
#include "support/booted_disc.h"
#include "support/booted_drawing.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/ctrl/controller.h"
#include "talvok/disc_writer/game_data.h"
#include "talvok/io/disc_state.h"
#include "talvok/seq_asm/seq_asm.h"

namespace {

using kelprun::u32;
namespace symbols = recompiled_game_fighter_script_scene_program::symbols;

constexpr u32 kLogWords = 12, kFrames = 8;

// Fighter 0's script: h44 is the script's globals, the fighter object itself.
const char* const kFighterScript =
    ".program threads=1 globals=2928 stack=4\n"
    "  chr_set_wait_a h44, #1\n"
    "  chr_wait_a h44\n"
    "  mov [h44+1524], #40\n"
    "  ior2 [h44+528], #0x400\n"
    "  chr_commit_action h44\n"
    "  chr_set_wait_a h44, #3\n"
    "  chr_wait_a h44\n"
    "  chr_attack_window h44, #12, #15, #0\n"
    "  chr_attack_add_capsule h44, #0, #10.0, #20.0, #30.0, #100.0\n"
    "  chr_layer_flags_op h44, #1, #4, 1\n"
    "  hold\n";

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string package(const char* source) {
  namespace sa = talvok::seq_asm;
  const sa::Assembly a = sa::assemble(source, sa::parse_forms(read_file(COMMAND_FORMS)));
  return {a.bytes.begin(), a.bytes.end()};
}

std::string scene_disc() {
  const std::map<int, std::string> codes = fighter_assets::character_codes(TALVOK_CHARACTERS_CSV);
  std::vector<talvok::disc_writer::FpkMember> members = fighter_assets::fighters_members();
  members.push_back({"chr/" + codes.at(1) + "/0000.seq", package(kFighterScript)});
  members.push_back({"chr/" + codes.at(2) + "/0000.seq", fighter_assets::holding_package()});
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  spec.extra_files = {{std::string(talvok::disc_writer::kGameDataFolder) + "fpack/cmn/0000.fpk",
                       talvok::disc_writer::write_fpk(members)}};
  return test_support::build_game_disc(spec);
}

struct ScriptRun {
  std::string stop_reason;
  std::vector<u32> result;
  std::vector<std::vector<u32>> log;
  std::string ram_sha256;
};

ScriptRun run_scene() {
  test_support::TempDir dir;
  const auto path = test_support::write_image(dir.path() / "disc.iso", scene_disc());
  ScriptRun out;
  // The drawing services (the system, the GE and GPU, the display), then the pads' and the disc's.
  const auto run = test_support::run_booted_drawing(
      game_fighter_script_scene_program_program(),
      [&](kelprun::Runtime& runtime) {
        talvok::install_input(runtime);
        test_support::install_disc(runtime, path);
        runtime.memory.store32(symbols::sym_script_scene_frames, kFrames);
      },
      2000000000,
      [&](kelprun::Runtime& runtime) {
        for (u32 n = 0; n < kFrames; ++n) {
          std::vector<u32> words(kLogWords);
          for (u32 i = 0; i < kLogWords; ++i) words[i] = runtime.memory.load32(symbols::sym_ScriptSceneLog + 4 * (n * kLogWords + i));
          out.log.push_back(words);
        }
        out.ram_sha256 = kelprun::sha256_hex({runtime.memory.ram_base(), runtime.memory.ram_size()});
      });
  talvok::close_disc_image();
  kelprun::reset_dispatch_state();
  out.stop_reason = run.stop_reason;
  out.result = test_support::result_words(run.result);
  return out;
}

const ScriptRun& scene() {
  static const ScriptRun run = run_scene();
  return run;
}

// The logged words of a frame (fighter_script_scene_program.cpp's order).
struct Logged {
  int action, committed;
  u32 wait_a;
  float start_delay, active_time;
  int window_id;
  float capsule[3];
  u32 layer_flags;
  int requested, motion_frame;
};

Logged logged(const std::vector<u32>& w) {
  return {static_cast<int>(w[0]), static_cast<int>(w[1]), w[2], std::bit_cast<float>(w[3]), std::bit_cast<float>(w[4]),
          static_cast<int>(w[5]), {std::bit_cast<float>(w[6]), std::bit_cast<float>(w[7]), std::bit_cast<float>(w[8])},
          w[9], static_cast<int>(w[10]), static_cast<int>(w[11])};
}

// The creation's step holds on the one-frame wait; frame 0's step passes it, requests and
// commits action 40 and sets wait A to three frames (768, 256 a frame: 512 after this step);
// the wait passes on frame 3, whose step opens the window (start 12 at action frame 0: delay
// 12, length 15 - 12 + 2), puts capsule 0 on the root bone at (10, 20, 30) hundredths and ors 4
// into layer 1's flags. Nothing in the scene runs the window's clock or the action frame, so
// they stand from then on.
TEST(FighterScriptScene, TheScriptsWordsFollowItsRowsFrameByFrame) {
  const ScriptRun& run = scene();
  ASSERT_GE(run.result.size(), 2u) << run.stop_reason;
  ASSERT_EQ(run.result[0], 1u) << "the scene started";
  ASSERT_EQ(run.result[1], kFrames);
  const float hundredth = 0.01f;
  const Logged idle = {40, 40, 0, -1.0f, -1.0f, 0, {0.0f, 0.0f, 0.0f}, 0, 40, 0};
  const Logged open = {40, 40, 0, 12.0f, 5.0f, 40, {10.0f * hundredth, 20.0f * hundredth, 30.0f * hundredth}, 4, 40, 0};
  for (u32 n = 0; n < kFrames; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    Logged want = n < 3 ? idle : open;
    if (n < 3) want.wait_a = 512 - 256 * n;
    const Logged got = logged(run.log[n]);
    EXPECT_EQ(got.action, want.action);
    EXPECT_EQ(got.committed, want.committed);
    EXPECT_EQ(got.requested, want.requested);
    EXPECT_EQ(got.wait_a, want.wait_a);
    EXPECT_EQ(got.start_delay, want.start_delay);
    EXPECT_EQ(got.active_time, want.active_time);
    EXPECT_EQ(got.window_id, want.window_id);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got.capsule[i], want.capsule[i]) << "capsule axis " << i;
    EXPECT_EQ(got.layer_flags, want.layer_flags);
    EXPECT_EQ(got.motion_frame, want.motion_frame);
  }
}

TEST(FighterScriptScene, TwoRunsLeaveTheSameMemory) {
  const ScriptRun second = run_scene();
  ASSERT_GE(second.result.size(), 2u) << second.stop_reason;
  EXPECT_EQ(scene().ram_sha256, second.ram_sha256);
  EXPECT_EQ(second.ram_sha256.size(), 64u);
}

}  // namespace
