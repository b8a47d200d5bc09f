// Model-instance scenes drawn by the software rasterizer from the game's own frame: a chain
// with an ordered and a "_rz0b1" part placed and turned a quarter about y beside a block with
// a culled back face and a "_rc1" part, both drawn with MdlDraw, MdlDrawNoCull or MdlDrawFlat
// (each shows another of the block's parts); disc and shrinking shadows under them and, under
// two clones of the block, a polygon shadow and a disc drawn by the second pass; the scene
// through a view rolled by 30 degrees and opened to 160; and the placed scene with the fog on,
// whose models send the GE fog and whose picture is the placed one, since the rasterizer draws
// no fog. Each frame equals its golden PNG.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "game_instance_scene_program_program.h"
#include "instance_scene_pack.h"
#include "scene_frame.h"
#include "talvok/gpu/gpu_state.h"

namespace {

namespace symbols = recompiled_game_instance_scene_program::symbols;
using kelprun::u32;

constexpr u32 kFogEnd = 0xCD, kFogRange = 0xCE, kFogColour = 0xCF;  // GE registers

// What the GE was given in a scene's frame: its 3D draws with fog on and the last fog words.
struct FogSeen {
  kelprun::u64 fogged_draws = 0;
  u32 fog_end = 0, fog_range = 0, fog_colour = 0;
};

std::vector<u32> draw(u32 scene, FogSeen& fog) {
  const instance_test::SceneSymbols at = {symbols::sym_scene_pack, symbols::sym_scene_pack_size,
                                          symbols::sym_scene_case, symbols::sym_guest_result};
  return instance_test::booted_scene_frame(game_instance_scene_program_program(), at, instance_test::instance_scene_pack(),
                                           scene, [&](kelprun::Runtime&) {
                                             const auto& features = talvok::gpu_state().census.features;
                                             const auto on = features.find("fog: on");
                                             fog.fogged_draws = on == features.end() ? 0 : on->second;
                                             const auto& registers = talvok::gpu_state().registers.ge_registers;
                                             fog.fog_end = registers[kFogEnd] & 0xFFFFFF;
                                             fog.fog_range = registers[kFogRange] & 0xFFFFFF;
                                             fog.fog_colour = registers[kFogColour] & 0xFFFFFF;
                                           });
}

const char* const kNames[] = {"placed", "no_cull", "flat", "shadows", "rolled_view", "fogged"};
constexpr u32 kScenes = 6, kFogged = 5;

// A GE float word (the upper 24 bits of a single).
float ge_float(u32 word) {
  const u32 bits = word << 8;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(InstanceScene, FramesEqualTheirGoldens) {
  std::vector<std::vector<u32>> frames;
  std::vector<FogSeen> fog(kScenes);
  bool written = false;
  for (u32 scene = 0; scene < kScenes; ++scene) {
    SCOPED_TRACE(kNames[scene]);
    frames.push_back(draw(scene, fog[scene]));
    ASSERT_EQ(frames.back().size(), instance_test::kSceneWidth * instance_test::kSceneHeight);
    written = instance_test::write_or_expect_golden(
        frames.back(), std::filesystem::path(TALVOK_MODEL_GOLDENS) / (std::string("instance_") + kNames[scene] + ".png"));
  }
  if (written) return;
  EXPECT_NE(frames[0], frames[1]) << "the draw without culling";
  EXPECT_NE(frames[0], frames[2]) << "the flat draw";
  EXPECT_NE(frames[1], frames[2]) << "the flat draw and the one without culling";
  EXPECT_NE(frames[0], frames[4]) << "the rolled view";
  EXPECT_NE(frames[0], frames[3]) << "the shadows";
  // The fog reaches the GE (the models' draws with fog on; end = far, range = 1 / (far - near)
  // of the scene's 1 to 6, its colour) but not the picture.
  // (MdlDraw turns the models' fog off without the game state's flag; the draws without culling
  // and flat leave the model's own as loaded then.)
  for (u32 scene : {0u, 3u, 4u}) EXPECT_EQ(fog[scene].fogged_draws, 0u) << kNames[scene];
  EXPECT_GT(fog[kFogged].fogged_draws, 0u);
  EXPECT_FLOAT_EQ(ge_float(fog[kFogged].fog_end), 6.0f);
  EXPECT_NEAR(ge_float(fog[kFogged].fog_range), 0.2f, 1e-4f);
  EXPECT_EQ(fog[kFogged].fog_colour, 0x2020C0u);
  EXPECT_EQ(frames[kFogged], frames[0]) << "the rasterizer draws no fog";
}

}  // namespace
