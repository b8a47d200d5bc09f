// A battle scene drawn by the software rasterizer through the battle camera's scene draw:
// two fighters' models in the object slot table playing motions (one blending from a tilt
// into a turn, one turning mirrored) and a prop half way along its .bam keys, drawn by their
// tasks on the first pass, seen by the tracking mode with the fighters apart, close together and with the side flipped,
// by the timed orbit after two turns, by a scripted move half done, by a recorded path at its
// second key (rolled and narrowed), by the tracking mode shaken and by a scripted move half
// done in the frame of the fighters' root bones. Each frame equals its
// golden PNG, and no two frames are alike; the scene draw sends its passes to their lists in
// order; two runs of a case leave the same memory.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_battle_scene_program_program.h"
#include "instance_scene_pack.h"
#include "kelprun/sha256.h"
#include "scene_frame.h"
#include "support/booted_disc.h"
#include "talvok/ctrl/controller.h"

namespace {

namespace symbols = recompiled_game_battle_scene_program::symbols;
using kelprun::u32;

const char* const kNames[] = {"apart", "close", "flipped", "orbit", "mid_move", "path", "shaken", "bone_move"};
constexpr u32 kScenes = 8;

// The main loop reads the pad and looks for its common scripts and pictures on the disc.
void install_loop_services(kelprun::Runtime& runtime) {
  talvok::install_input(runtime);
  test_support::install_disc(runtime, TALVOK_TEST_DISC_PATH);
}

TEST(BattleScene, FramesThroughTheCameraEqualTheirGoldens) {
  const instance_test::SceneSymbols at = {symbols::sym_scene_pack, symbols::sym_scene_pack_size,
                                          symbols::sym_scene_case, symbols::sym_guest_result};
  const std::string pack = instance_test::battle_scene_pack();
  std::vector<std::vector<u32>> frames;
  bool written = false;
  for (u32 scene = 0; scene < kScenes; ++scene) {
    SCOPED_TRACE(kNames[scene]);
    frames.push_back(instance_test::booted_scene_frame(game_battle_scene_program_program(), at, pack, scene, {},
                                                        install_loop_services));
    ASSERT_EQ(frames.back().size(), instance_test::kSceneWidth * instance_test::kSceneHeight);
    written = instance_test::write_or_expect_golden(
        frames.back(), std::filesystem::path(TALVOK_MODEL_GOLDENS) / (std::string("battle_") + kNames[scene] + ".png"));
  }
  if (written) return;
  for (u32 a = 0; a < kScenes; ++a) {
    for (u32 b = a + 1; b < kScenes; ++b) EXPECT_NE(frames[a], frames[b]) << kNames[a] << " and " << kNames[b];
  }
}

TEST(BattleScene, TheSceneDrawSendsItsPassesToTheirListsInOrder) {
  const instance_test::SceneSymbols at = {symbols::sym_scene_pack, symbols::sym_scene_pack_size,
                                          symbols::sym_scene_case, symbols::sym_guest_result};
  std::vector<u32> messages;
  instance_test::booted_scene_frame(game_battle_scene_program_program(), at, instance_test::battle_scene_pack(), 0,
                                    [&](kelprun::Runtime& runtime) {
                                      const u32 count = runtime.memory.load32(symbols::sym_scene_message_count);
                                      for (u32 i = 0; i < count; ++i) {
                                        messages.push_back(runtime.memory.load32(symbols::sym_scene_messages + 4 * i));
                                      }
                                    },
                                    install_loop_services);
  std::vector<u32> want;
  auto pass = [&](u32 message, std::initializer_list<u32> lists) {
    for (u32 list : lists) want.push_back(list << 16 | message);
  };
  pass(0x10, {10, 11, 17, 18, 19, 21});
  pass(0x20, {19});
  pass(0x40, {11, 13, 17, 18, 19, 21});
  pass(0x80, {6, 11, 17, 18, 19, 21});
  EXPECT_EQ(messages, want);
}

TEST(BattleScene, TwoRunsLeaveTheSameMemory) {
  const instance_test::SceneSymbols at = {symbols::sym_scene_pack, symbols::sym_scene_pack_size,
                                          symbols::sym_scene_case, symbols::sym_guest_result};
  const std::string pack = instance_test::battle_scene_pack();
  std::string digests[2];
  for (std::string& digest : digests) {
    instance_test::booted_scene_frame(game_battle_scene_program_program(), at, pack, 6, [&](kelprun::Runtime& runtime) {
      digest = kelprun::sha256_hex({runtime.memory.ram_base(), runtime.memory.ram_size()});
    }, install_loop_services);
  }
  EXPECT_EQ(digests[0].size(), 64u);
  EXPECT_EQ(digests[0], digests[1]);
}

}  // namespace
