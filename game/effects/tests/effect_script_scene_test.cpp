// TalvokNative run as a child, without a window and on a fixed clock, on the effect-script
// scenes (guest/effect_script_scene.cpp): their scripts assembled here from the effect and
// sequence forms onto a disc beside the instance scenes' models; every case's frame equals its
// golden picture, and a second run shows the same frames and leaves the same memory frame by
// frame.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "effect_forms.h"
#include "effect_script_scene.h"
#include "instance_scene_pack.h"
#include "kelprun/types.h"
#include "kelprun/env.h"
#include "native_scene_run.h"
#include "scene_goldens.h"
#include "scene_particles.h"
#include "script_scene_panel.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/seq_asm/seq_asm.h"

namespace {

namespace fs = std::filesystem;
namespace aw = talvok::asset_writer;
namespace sa = talvok::seq_asm;
using kelprun::u32;

const char* const kNames[] = {"keyframes", "turn", "face_camera", "bounce", "sub_models", "colour_fade",
                              "texture_scroll", "hit", "hit_sequence", "hit_swing"};
static_assert(sizeof kNames / sizeof kNames[0] == kScriptSceneCases);

// A float as the word a form's word item takes.
std::string word(float v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", std::bit_cast<u32>(v));
  return text;
}

// A node in matrix mode is posed by its node matrix alone: before the nodes switch to it, the
// root's position (where the scene placed the model) becomes its node matrix's translation.
const std::string kKeepPlacement =
    "  14.9/2 r6, #0\n"
    "  14.5/2 r6, v0\n"
    "  nm_row #0, v0, 0, 3\n";

// A block's data-offset word: the label's place behind the image's head.
std::string block(const std::string& label) {
  return std::to_string(sizeof(EffectScriptImageHead)) + " + " + label;
}

// The figure's root turned by `degrees` about `axis` over `frames` frames, the draw program at
// `draw` (the hits' program on the instance, or all of it where a sequence program strikes).
std::string turn_root(int frames, int axis, float degrees, const std::string& draw = "pose_draw") {
  return "  lea r2, " + draw + "\n"
         + kKeepPlacement +
         "  mdl_matrix_nodes #0\n"
         "  anim_turn #" + std::to_string(frames) + ", #0, 0, " + std::to_string(axis) + ", " + word(degrees) + ", 0\n";
}

// The hits' turn: a quarter about the vertical over 20 frames.
std::string hit_turn() { return turn_root(20, 1, -90.0f); }

// What the hit's commands differ in between the machines: the wait, the register of a
// command's result and the camera shake (in a sequence program on the camera in r4).
struct HitMachine {
  const char* wait;
  const char* result;
  const char* shake;
};
const HitMachine kEffectHit = {"wait #10", "r27", "cam_shake #12, #0.06, #0.04, #0"};
const HitMachine kSequenceHit = {"waitf 10", "r21", "cam_shake r4, #12, #0.06, #0.04, #0"};

// The data slot the hit's particle set is loaded into.
constexpr u32 kHitSlot = 9;

// The hit, the same from either machine with the model in r3: the particle set found and
// loaded with its batches; while the root turns a trail ribbon and a streak follow points out
// from it (the placements in hundredths); after 10 frames the root is struck: a burst of
// sparks at the streak's point (the fist), a pulsing ring on the root, lightning to it from
// node 2 (left at the origin in matrix mode), a warm flash over the screen and the camera
// shaken for 12 frames.
std::string hit_commands(const HitMachine& m) {
  const std::string set = m.result, slot = std::to_string(kHitSlot);
  return "  effect_set_find_named #0, 0, \"eft/hit\"\n"
         "  effect_set_load_at " + set + ", #" + slot + "\n"
         "  effect_set_batches " + set + ", #0, " + block("hit_batches") + ", " + slot + "\n"
         "  effect_trail_ribbon #0, r3, " + block("hit_ribbon") + ", 0, " + word(-150.0f) + ", " + word(30.0f) + ", " +
         word(0.0f) + ", 16, 2\n"
         "  effect_streak #0, r3, " + block("hit_streak") + ", 0, " + word(150.0f) + ", " + word(90.0f) + ", " +
         word(0.0f) + "\n"
         "  " + m.wait + "\n"
         "  effect_emitter_at_model_node r3, " + slot + ", 0, 0, 150, 90, 0, -1\n"
         "  effect_ring #0, r3, " + block("hit_ring") + "\n"
         "  effect_lightning #0, r3, 2, 0, 0, 0, " + block("hit_bolts") + "\n"
         "  effect_tint #0, " + block("hit_flash") + "\n"
         "  " + m.shake + "\n";
}

// The hit's blocks, which both machines name by their offset from the image's start.
std::string hit_blocks() {
  return // The particle set's batches: 200 particles for its one definition.
         "hit_batches:\n"
         "  .word 200, 0, -1, 0\n"
         // Ribbon: 3 units long, half-width 0.9, a white head fading to a half-clear tail.
         "hit_ribbon:\n"
         "  .word 0x8, 0, 0xFFFFFFFF, 0x80FFFFFF, " + word(1.0f) + ", 0, " + word(3.0f) + ", " + word(0.9f) + ", " +
         word(10.0f) + ", " + word(2.0f) + ", 0, 0, 0, 4, -1, 8, 1, 0\n"
         // Streak: yellow-white head to a clear orange tail, 40 hundredths wide, tapering 0.2.
         "hit_streak:\n"
         "  .word 0x8, 0, 0x80, 18, 0, 6, 4, 0xFFFFFFFF, 0x00FF8020, 1, -1, 4, 0, " + word(40.0f) + ", " +
         word(0.2f) + ", 1\n"
         // Ring: one camera-facing circle on node 0 pulsing from 0.3 to 1.5 over 30 frames.
         "hit_ring:\n"
         "  .word 0x8, 2, 0x80, 18, 0, 1, " + word(0.3f) + ", " + word(1.5f) + ", " + word(0.3f) + ", " + word(1.5f) +
         ", 30, 2, 1, 4, " + word(1.0f) + ", " + word(1.0f) + ", 0xFFFFFFFF, 0x0080C0FF, 4, -1, 4, 0, " + word(0.2f) +
         ", " + word(1.0f) + ", 0, 0, 0, " + word(0.0f) + ", 0, 1, " + word(1.0f) + ", " + word(1.0f) + ", 0\n"
         // Lightning: 8 bolts of 12 points, spread up to 40, held 2 frames and fading 8.
         "hit_bolts:\n"
         "  .word 0x8, 0, 0, 0, " + word(40.0f) + ", 0, 0, 0, 0, 2, 8, 8, 12, 3, 10, " + word(6.0f) + ", " +
         word(12.0f) + ", " + word(0.5f) + ", " + word(30.0f) + ", " + word(0.1f) + ", 0\n"
         // Flash: warm white at once, fading over 8 frames.
         "hit_flash:\n"
         "  .word 0x8, 0, 0x80, 18, 0, 0, 8, 0xFFFFF0E0, " + word(1.0f) + ", " + word(1.0f) + ", " + word(1.0f) +
         ", " + word(1.0f) + ", 0, 0\n";
}

// The hit from the instance alone; the hit whose instance only turns the figure, its commands
// from a one-thread sequence program; the swing case's turn and its listener program, which
// loads the sheets' textures ("eft/swing") into effect resource set 0, takes the messages
// that are no events (the event mask h28 0x80) at its answer (the event pc h29, the program
// base h47 plus the answer's offset) and answers with the pulsing ring.
std::string hit_scripts() {
  return ".effect hit\n" + hit_turn() + hit_commands(kEffectHit) + "  stop\n"
         ".effect hit_sequence\n" + hit_turn() + "  stop\n"
         ".program hit_strike threads=1 globals=0 stack=4\n" + hit_commands(kSequenceHit) + "  end_thread\n"
         // The swing's: two thirds of a turn in the picture's plane over 16 frames, which the
         // sheet on the root sweeps; the figure posed but not drawn, its squares lying where the
         // sheet does.
         ".effect hit_swing\n" + turn_root(16, 2, -240.0f, "swing_pose") + "  stop\n"
         "swing_pose:\n"
         "  mdl_pose_each #-1, 0\n"
         "  stop\n"
         ".program hit_listener threads=1 globals=0 stack=4\n"
         "  eft_resset_acquire #0\n"
         "  eft_resset_load r21, #0, \"eft/swing\"\n"
         "  mov h28, #0x80\n"
         "  iadd h29, h47, #" + block("listener_answer") + "\n"
         "  hold\n"
         "listener_answer:\n"
         "  effect_ring #0, r3, " + block("hit_ring") + "\n"
         "  hold\n"
         + hit_blocks();
}

// The cases' programs, in case order: each sets its draw program (r2), which poses and draws
// its bound models in the draw passes (the panel's first applies its channels to the model's
// materials), and then waits for ever (or steps its player a frame).
std::string scripts() {
  return ".effect keyframes\n"
         "  lea r2, kf_draw\n"
         "  mdl_matrix_nodes #0\n"
         "  mdl_player #0, #0, " + word(0.0f) + ", " + word(30.0f) + ", 0, 0\n"
         "kf_loop:\n"
         "  mdl_step #0\n"
         "  wait1\n"
         "  jmp kf_loop\n"
         "kf_draw:\n"
         "  mdl_draw_each #0\n"
         "  stop\n"
         ".effect turn\n"
         "  lea r2, pose_draw\n"
         + kKeepPlacement +
         "  mdl_matrix_nodes #0\n"
         "  anim_turn #20, #0, 0, 1, " + word(90.0f) + ", 0\n"
         "  stop\n"
         ".effect face_camera\n"
         "  lea r2, face_draw\n"
         "  mdl_matrix_nodes #0\n"
         "  stop\n"
         "face_draw:\n"
         "  nm_face_camera #0, 0, 2\n"
         "  mdl_pose_each #0, 0\n"
         "  mdl_draw_each #0\n"
         "  stop\n"
         ".effect bounce\n"
         "  lea r2, pose_draw\n"
         + kKeepPlacement +
         "  mdl_matrix_nodes #0\n"
         "  mov r3, #0.06\n"
         "  mov r4, #0.15\n"
         "  mov r5, #0.0\n"
         "  anim_bounce #60, #0, r3, #0.5, #-0.02, #0.99, #0.7, 0\n"
         "  stop\n"
         ".effect sub_models\n"
         "  lea r2, pose_draw\n"
         "  mdl_flags #-1, 0, 1\n"
         "  nd_vector #0, 0, 0x200, " + word(-1.2f) + ", " + word(0.0f) + ", " + word(0.0f) + ", " + word(1.0f) + "\n"
         "  nd_vector #1, 0, 0x200, " + word(1.2f) + ", " + word(0.6f) + ", " + word(0.0f) + ", " + word(1.0f) + "\n"
         "  stop\n"
         ".effect colour_fade\n"
         "  lea r2, panel_draw\n"
         "  mat_colour #0, 0, 0, 0xFF2020E0\n"
         "  anim_fade #20, #0, 0, 0, 0xFFE08020\n"
         "  stop\n"
         ".effect texture_scroll\n"
         "  lea r2, panel_draw\n"
         "  mat_texture #0, 1, 0, 0.0, 2.0, 2.0, 0.0, 0.0\n"
         "  anim_curve_first #20, #0, #1, #0, #3, #0.5, #1.0\n"
         "  stop\n"
         "panel_draw:\n"
         "  mat_apply #-1\n"
         "  mdl_pose_each #-1, 0\n"
         "  mdl_draw_each #-1\n"
         "  stop\n"
         "pose_draw:\n"
         "  mdl_pose_each #-1, 0\n"
         "  mdl_draw_each #-1\n"
         "  stop\n"
         + hit_scripts();
}

// The scripts' image: the case count, each case's program's offset from the image's start and
// the hit's sequence program's, then the assembled programs.
std::string script_image() {
  const sa::Assembly assembly = sa::assemble(scripts(), effect_test::sequence_forms(), effect_test::effect_forms());
  std::vector<u32> head = {kScriptSceneCases};
  const u32 lead = static_cast<u32>(sizeof(EffectScriptImageHead));
  std::vector<std::string> names(std::begin(kNames), std::end(kNames));
  names.insert(names.end(), {"hit_strike", "hit_listener"});
  for (const std::string& name : names) {
    for (const sa::PlacedProgram& p : assembly.programs) {
      if (p.name == name) head.push_back(lead + p.offset);
    }
  }
  EXPECT_EQ(head.size() * 4, sizeof(EffectScriptImageHead)) << "a program for every case and the hit's sequence";
  std::string image(reinterpret_cast<const char*>(head.data()), head.size() * 4);
  return image + std::string(assembly.bytes.begin(), assembly.bytes.end());
}

// The hit's particle set ("eft/hit"): one burst of 30 warm sparks flying out from the emitter,
// each living 24 frames, on a texture of one soft disc.
std::vector<talvok::disc_writer::FpkMember> hit_particles() {
  aw::ParDef sparks;
  sparks.emitter_life = 1;
  sparks.particle_life = 24;
  sparks.flags = 1u << 22;  // additive
  sparks.direction[2] = 0.05f;
  sparks.spread = 3.0f;
  sparks.rate = -30.0f;
  sparks.size = 0.12f;
  const aw::ParPtl ptl{0, static_cast<kelprun::u16>(kHitSlot), 0, {effect_test::def(sparks, {})}};
  const std::vector<kelprun::u8> par =
      aw::write_par({{"ptl", aw::write_ptl_section(ptl)}, {"txg", aw::write_txg_section({aw::ParGroup{1, 0xFFFFFF}})}});
  const std::vector<kelprun::u8> ttd = aw::write_ttd({{"1000", effect_test::discs(32, 1, {{{{255, 210, 120}}}})}});
  return {{"eft/hit_psp.ttd", std::string(ttd.begin(), ttd.end()), false},
          {"eft/hit.par", std::string(par.begin(), par.end()), false}};
}

// 8 x 8 texels fading from clear orange at the top row to opaque pale yellow at the bottom.
std::vector<kelprun::u8> sheet_gradient() {
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = plane.height = 8;
  std::vector<kelprun::u8> texels;
  for (int y = 0; y < 8; ++y) {
    const kelprun::u8 texel[4] = {255, static_cast<kelprun::u8>(150 + 12 * y), 90, static_cast<kelprun::u8>(36 * y)};
    for (int x = 0; x < 8; ++x) texels.insert(texels.end(), std::begin(texel), std::end(texel));
  }
  plane.pixels = {texels};
  return aw::write_gim({{plane, std::nullopt, {}}});
}

// The swing sheets' textures ("eft/swing"): a hit's sheet takes the second, the gradient.
talvok::disc_writer::FpkMember swing_textures() {
  const std::vector<kelprun::u8> ttd =
      aw::write_ttd({{"2000", effect_test::discs(32, 1, {{{{255, 255, 255}}}})}, {"2001", sheet_gradient()}});
  return {"eft/swing.ttd", std::string(ttd.begin(), ttd.end()), false};
}

// The battle scene's models, "panel.gmo" for the material cases, the hit's particle set and
// the swing sheets' textures.
std::string scene_pack() {
  std::vector<talvok::disc_writer::FpkMember> members = instance_test::battle_scene_members();
  const std::vector<kelprun::u8> panel = effect_test::panel_model();
  members.push_back({"panel.gmo", std::string(panel.begin(), panel.end()), false});
  for (talvok::disc_writer::FpkMember& m : hit_particles()) members.push_back(std::move(m));
  members.push_back(swing_textures());
  return talvok::disc_writer::write_fpk(members);
}

// Each case's golden frame, the last frame the run shows.
std::vector<int> frames() {
  std::vector<int> shown;
  for (u32 c = 0; c < kScriptSceneCases; ++c) shown.push_back(static_cast<int>(script_scene_frame(c)));
  return shown;
}

// Every shown frame is dumped.
test_support::ChildResult run(const fs::path& dir) {
  return instance_test::run_native_scene(EFFECT_SCENE_NATIVE_PATH, EFFECT_SCENE_EBOOT_PATH, scene_pack(), dir,
                                         {{"TALVOK_DEV", "1"},
                                          {"TALVOK_DEV_HASH_LOG", (dir / "hashes.csv").string()},
                                          {"TALVOK_SCREENSHOT_FRAMES", "1:" + std::to_string(frames().back())}},
                                         {{"PSP_GAME/USRDIR/data/scripts.scene", script_image()}});
}

// TALVOK_WRITE_EFFECT_SCRIPT_GOLDENS names a folder that gets the frames under the goldens'
// names instead, to be looked at before they replace the goldens. No script faults. The hit
// from the sequence program draws the effect program's hit, pixel for pixel; the swing case's
// frame shows the kind-2 hit's sheet and the registered listener program's ring.
TEST(EffectScriptSceneNative, EveryCasesFrameEqualsItsGoldenAndTwoRunsAgree) {
  effect_test::expect_scene_goldens({std::vector<std::string>(std::begin(kNames), std::end(kNames)),
                                     frames(),
                                     "script_", SCRIPT_SCENE_GOLDENS,
                                     kelprun::env_value("TALVOK_WRITE_EFFECT_SCRIPT_GOLDENS"),
                                     {{"hit_sequence", "hit"}}},
                                    [](const fs::path& dir) {
                                      test_support::ChildResult result = run(dir);
                                      EXPECT_EQ(result.err.find("effect script opcode"), std::string::npos)
                                          << "a script faulted\n" << result.err;
                                      return result;
                                    });
}

}  // namespace
