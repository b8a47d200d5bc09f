// The two-fighter scene on the booted kernel with a quarter circle, a charge and a rotation
// in both packages, driven by an input script on pad 0: each frame fighter 0's input words
// equal the host input routines (input_model.cpp) run on the pad word, mirrored once it has
// crossed; both fighters' match equals the host matcher (command_model.cpp) run on the input
// words the guest read back, and each special move is matched on the frame its button is
// pressed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "command_model.h"
#include "fighter_scene.h"
#include "input_model.h"

namespace {

using kelprun::u32;
using fighter_scene::kBack;
using fighter_scene::kForward;
using fighter_scene::SceneRun;

constexpr u32 kAny = ~0u, kUp = 0x1, kDown = 0x2, kDirections = 0xF, kButtons = 0xF0;
constexpr u32 kHeld = 1, kPressed = 2;
constexpr u32 kQuarterCircle = 100, kCharge = 101, kRotation = 102, kMatchFrames = 10;

// An input step: equal (1) or any bit (3) of the source's masked word, in a window (-1 none),
// held a count of frames.
std::vector<u32> step(u32 op, u32 window, u32 count, u32 source, u32 mask, u32 value) {
  return {op, window, count, source, mask, value};
}

std::vector<u32> command(std::initializer_list<std::vector<u32>> steps, u32 action) {
  std::vector<u32> code;
  for (const std::vector<u32>& s : steps) code.insert(code.end(), s.begin(), s.end());
  code.insert(code.end(), {0, action, kMatchFrames, 27});
  return code;
}

const fighter_assets::CommandPackage& package() {
  static const fighter_assets::CommandPackage p = fighter_assets::commands_package({
      command({step(1, kAny, 1, kHeld, kDirections, kDown), step(1, 10, 1, kHeld, kDirections, kDown | kForward),
               step(1, 10, 1, kHeld, kDirections, kForward), step(3, 8, 1, kPressed, kButtons, kButtons)},
              kQuarterCircle),
      command({step(1, kAny, 30, kHeld, kDirections, kBack), step(1, 10, 1, kHeld, kDirections, kForward),
               step(3, 8, 1, kPressed, kButtons, kButtons)},
              kCharge),
      command({step(3, kAny, 1, kHeld, kDirections, kDirections), {5, 8}, {5, 8}, {5, 8},
               step(3, 8, 1, kPressed, kButtons, kButtons)},
              kRotation),
  });
  return p;
}

// Down, down-forward, forward and a button; back held for 36 frames, forward and a button;
// forward, down, back, up (a rotation of three turns) and a button; then a walk up to fighter
// 1, a jump forward over it and back.
const char* const kCommandScript =
    "700-770:DOWN,770-840:DOWN+RIGHT,840-890:RIGHT,890-940:RIGHT+CROSS,"
    "1200-1800:LEFT,1800-1850:RIGHT,1850-1900:RIGHT+SQUARE,"
    "2200-2260:RIGHT,2260-2320:DOWN,2320-2380:LEFT,2380-2440:UP,2440-2490:UP+CIRCLE,"
    "2700-4000:RIGHT,4000-4150:RIGHT+UP,4400-4900:LEFT";
constexpr u32 kCommandSceneFrames = 280;

const SceneRun& command_scene() {
  static const SceneRun run =
      fighter_scene::run_scene(kCommandScript, kCommandSceneFrames, false, -1, 0, std::nullopt, {}, package());
  return run;
}

// The package's data block for the model: its words from a base address other than 0 (a
// state at position 0 is idle).
command_model::Block model_block() {
  const std::string& bytes = package().bytes;
  command_model::Block b;
  b.base = 0x10000;
  b.list = b.base + package().list;
  b.words.resize(bytes.size() / 4);
  std::memcpy(b.words.data(), bytes.data(), 4 * b.words.size());
  return b;
}

constexpr u32 kBehind = 0x10000;

TEST(FighterCommandsScene, ThePadWordBecomesTheInputWordsMirroredOnceCrossed) {
  const SceneRun& run = command_scene();
  ASSERT_TRUE(run.started) << run.stop_reason;
  ASSERT_EQ(run.frames.size(), kCommandSceneFrames);
  input_model::World world;
  for (int i = 0; i < 10; ++i) world.tables[0][i] = input_model::kPreset0[i];
  input_model::Log log;
  input_model::Fighter model;
  int mirrored = 0;
  for (std::size_t n = 0; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    world.pads[0].buttons = f.pad_buttons;
    // The pad is read before the frame moves anyone: the side fighter 1 was on as the last
    // frame left it.
    model.w540 = n > 0 ? run.frames[n - 1].fighters[0].s540 & kBehind : 0;
    input_model::read_pad(world, model);
    input_model::input_from_pad(world, log, model);
    ASSERT_EQ(f.input_held, model.held) << "frame " << n << " pad " << std::hex << f.pad_buttons;
    ASSERT_EQ(f.input_pressed, model.pressed) << "frame " << n << " pad " << std::hex << f.pad_buttons;
    mirrored += model.w540 != 0 && (f.pad_buttons & 0x80) != 0 && (f.input_held & kForward) != 0;
  }
  EXPECT_GE(mirrored, 10) << "left walks forward once fighter 1 is behind";
}

TEST(FighterCommandsScene, BothFightersMatchTheModelEveryFrame) {
  const SceneRun& run = command_scene();
  ASSERT_TRUE(run.started) << run.stop_reason;
  ASSERT_EQ(run.frames.size(), kCommandSceneFrames);
  ASSERT_EQ(package().list % 4, 0u);
  const command_model::Block block = model_block();
  const command_model::World world;
  for (int i = 0; i < kHarnessFighters; ++i) {
    command_model::Fighter model;
    command_model::bind(model, block, -2);
    int matched = 0;
    for (std::size_t n = 0; n < run.frames.size(); ++n) {
      const HarnessFighterFrame& f = run.frames[n].fighters[i];
      model.held = f.input_held;
      model.pressed = f.input_pressed;
      command_model::match(world, model, block);
      ASSERT_EQ(f.matched_action, model.matched_action) << "fighter " << i << " frame " << n;
      ASSERT_EQ(f.matched_frames, model.matched_frames) << "fighter " << i << " frame " << n;
      matched += f.matched_action != -1;
    }
    // Fighter 0 holds each match for its frames; fighter 1 has no input.
    EXPECT_EQ(matched, i == 0 ? static_cast<int>(3 * kMatchFrames) : 0) << "fighter " << i;
  }
}

TEST(FighterCommandsScene, EachSpecialMoveMatchesOnItsButtonsFrame) {
  const SceneRun& run = command_scene();
  ASSERT_TRUE(run.started) << run.stop_reason;
  std::vector<std::size_t> presses, matches;
  std::vector<int> actions;
  for (std::size_t n = 0; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    if ((f.input_pressed & kButtons) != 0) presses.push_back(n);
    const int before = n > 0 ? run.frames[n - 1].fighters[0].matched_action : -1;
    if (f.matched_action != -1 && f.matched_action != before) {
      matches.push_back(n);
      actions.push_back(f.matched_action);
      EXPECT_EQ(f.matched_frames, static_cast<int>(kMatchFrames)) << "frame " << n;
    }
  }
  EXPECT_EQ(actions, (std::vector<int>{kQuarterCircle, kCharge, kRotation}));
  EXPECT_EQ(matches, presses) << "each match on the frame its button is pressed, no press without one";
  EXPECT_GE(presses.size(), 3u);
}

}  // namespace
