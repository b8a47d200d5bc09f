// Two fighters on the booted kernel, created from the character packages of a test disc with
// the disc's body models and, when asked, its stage room, driven by the controller (pad 0) for
// a number of frames through the battle harness. Unless it acts (below), the scene selects by
// a stand-in from the input words: a button press attacks (40), up jumps (9), forward walks
// (1), back walks back (3), nothing stands (0); a landed jump lands (13). The speeds a
// character script gives each action are set when it is committed. The frames are
// the harness's record (HarnessFrames), the drawn frame's buffer HarnessDrawnBuffer; the
// result is the scene's start (1; 0 when it failed or ran past the first frame's vblank) and
// the frames. The first frame follows a fixed vblank, so the input script's times (virtual
// milliseconds from power-on) fall on the same frames however long the start-up took: the
// start-up's length follows the image's size and whether a frame is drawn. When asked,
// fighter 1 is a computer player whose behaviour steps run before each frame's passes
// (cpu_scene_driver.h). When the packages carry a special-move command list, both fighters
// take it and match it each frame. An acting scene runs the battle's passes instead: the
// fighters' package scripts step first each frame (as the battle runs their tasks), then the
// control step's selection chain picks the actions from the packages' action programs,
// commands and button tables, and the commits take them.
#include <stdint.h>

#include "battle/battle_state.h"
#include "battle/param_sets.h"
#include "core/base/task.h"
#include "fighters/action_commit.h"
#include "fighters/action_programs.h"
#include "fighters/chr_commands.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_placement.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/fighter_input.h"
#include "fighters/package_block.h"
#include "fighters/tests/guest/cpu_scene_driver.h"
#include "guest_test.h"
#include "render3d/model/mdl_pose.h"
#include "sdk/ctrl.h"
#include "sdk/system.h"
#include "sdk/thread.h"
#include "shared/fighter_object.h"
#include "tests/guest/battle_harness/harness_scene.h"

// The run's frames, whether the room stands, the frame drawn (-1 none), a wait before the
// start-up in microseconds, fighter 1's side offset (x; 0 on the line) and whether it reads
// pad 0 too, written by the test; whether fighter 1 is a computer player, its player's
// strength adjustment and the game's seed its state is drawn from; the command list's
// offset from the package's data base (0: the packages have none); whether the scene acts,
// and the offsets of the packages' action and button tables.
extern "C" {
int32_t scene_frames;
float scene_target_x;
int32_t scene_shared_pad;
int32_t scene_room;
int32_t scene_drawn_frame;
uint32_t scene_start_delay_us;
int32_t scene_cpu;
int32_t scene_cpu_strength;
uint32_t scene_cpu_game_seed;
uint32_t scene_command_list;
int32_t scene_acting;
uint32_t scene_action_table;
uint32_t scene_button_table;
}

namespace {

constexpr int32_t kStand = 0, kWalk = 1, kWalkBack = 3, kJump = 9, kLanding = 13, kAttack = 40;
constexpr float kWalkSpeed = 0.05f, kBackSpeed = -0.04f, kJumpSpeed = 0.25f, kGravity = -0.025f;
constexpr float kDegreesPerUnit = 360.0f / 65536.0f;
constexpr uint32_t kButtons = 0xF0;
constexpr uint32_t kFirstVblank = 30;
constexpr uint32_t kRoundActing = 0x1;

// Waits for the vblank the first frame follows; false when the start-up ran past it.
bool wait_for_first_vblank() {
  if (sceDisplayGetVcount() >= kFirstVblank) return false;
  while (sceDisplayGetVcount() < kFirstVblank) sceDisplayWaitVblankStartCB();
  return true;
}

void request(FighterObject* f, int32_t action) {
  f->requested_action = action;
  f->state_flags |= kActionRequested;
}

int32_t chosen(const FighterObject* f) {
  const uint32_t held = f->input.held;
  if ((f->input.pressed & kButtons) != 0) return kAttack;
  if ((held & kInputUp) != 0) return kJump;
  if ((held & kInputForward) != 0) return kWalk;
  if ((held & kInputBack) != 0) return kWalkBack;
  return kStand;
}

// The landing selection's least form first: a fighter landed this frame stands on the ground
// in the landing action (13); then the input's choice, on the ground and out of a jump.
void select(FighterObject* f) {
  uint32_t& s560 = f->status[kFighterStatus560];
  if ((s560 & kChrLandedNow) != 0) {
    const SdkVec3 ground = {f->position[0], f->floor_value, f->position[2]};
    MdlSetRootPos(reinterpret_cast<ModelInstance*>(f->model), &ground);
    ChrSyncPositionFromModel(f);
    s560 &= ~kChrLandedNow;
    request(f, kLanding);
    return;
  }
  if ((f->status[kFighterStatus540] & kChrAirborne) != 0 || f->action == kJump) return;
  const int32_t action = chosen(f);
  if (action != f->action) request(f, action);
}

// The character script's part: the speeds of the action just committed, and tracking the
// target again (the commit's masks clear it).
void speeds(FighterObject* f) {
  f->status[kFighterStatus540] |= kTrackTarget;
  switch (f->action) {
    case kWalk: f->speed_forward = kWalkSpeed; break;
    case kWalkBack: f->speed_forward = kBackSpeed; break;
    case kJump:
      f->carried_speed = f->speed_forward;
      f->carried_direction = static_cast<float>(f->facing) * kDegreesPerUnit;
      f->speed_forward = 0.0f;
      f->speed_y = kJumpSpeed;
      f->speed_y_change = kGravity;
      break;
    default: f->speed_forward = 0.0f; break;
  }
}

// Fighter 1 moved aside from the line, still turned toward -z, so each fighter's tracking has
// to turn it.
void move_target_aside(FighterObject* f) {
  const SdkVec3 at = {scene_target_x, 0.0f, f->position[2]};
  ChrPlaceAt(f, &at, 180, 0);
  for (int i = 0; i < 3; ++i) f->previous_position[i] = f->position[i];
}

// Each fighter's command list inside its package's data block, every command bound.
void bind_commands() {
  if (scene_command_list == 0) return;
  for (int32_t slot = 0; slot < 2; ++slot) {
    FighterObject* f = ChrGetBySlot(slot);
    const PackageBlock block = ChrPackageBlock(f);
    if (block.base == 0) continue;
    f->command_list = block.base + scene_command_list;
    ChrBindCommands(f, kChrBindAll);
  }
}

// An acting fighter's parameter set: life 200, then the table's end.
ParamSet acting_sets[2][2] = {{{200, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0}, {0, 0, 0, 0, 0, 0, 0}},
                              {{200, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0}, {0, 0, 0, 0, 0, 0, 0}}};

// An acting scene's set-up of the fighters, as their scripts and the battle's start would:
// the round acting; each fighter's status slots, life, a plain landing (as after a combat
// reset), and its package's action and button tables bound.
void set_up_acting() {
  GameBattle.round_flags |= kRoundActing;
  for (int32_t slot = 0; slot < 2; ++slot) {
    FighterObject* f = ChrGetBySlot(slot);
    ChrStatusReset(f, 0);
    ChrVitalsInit(f, acting_sets[slot]);
    f->landing_action = -1;
    const PackageBlock block = ChrPackageBlock(f);
    f->action_table = block.base + scene_action_table;
    f->button_table = block.base + scene_button_table;
    ChrBindActionTable(f, -1);
  }
}

// The fighters' package scripts, before the frame's passes.
void step_scripts(int32_t) {
  for (int32_t slot = 0; slot < 2; ++slot) TaskStep(reinterpret_cast<void*>(ChrGetBySlot(slot)->task));
}

}  // namespace

extern "C" void test_main(void) {
  if (scene_start_delay_us != 0) sceKernelDelayThread(scene_start_delay_us);
  HarnessGameStartUp();
  const HarnessFrameHook before = scene_acting != 0 ? step_scripts : scene_cpu != 0 ? CpuSceneStep : nullptr;
  const HarnessSceneSpec spec = scene_acting != 0
      ? HarnessSceneSpec{{1, 2}, 3.0f, scene_room, 0.4f, nullptr, nullptr, scene_drawn_frame, 1, before, nullptr}
      : HarnessSceneSpec{{1, 2}, 3.0f, scene_room, 0.4f, select, speeds, scene_drawn_frame, 0, before, nullptr};
  const bool set_up = HarnessSceneStart(&spec) != 0 &&
                      (scene_cpu == 0 || CpuSceneSetUp(ChrGetBySlot(1), scene_cpu_strength, scene_cpu_game_seed) != 0);
  if (set_up && scene_target_x != 0.0f) move_target_aside(ChrGetBySlot(1));
  if (set_up && scene_shared_pad != 0) ChrGetBySlot(1)->pad_index = 0;
  if (set_up) bind_commands();
  if (set_up && scene_acting != 0) set_up_acting();
  const int32_t started = set_up && wait_for_first_vblank() ? 1 : 0;
  result_put(static_cast<uint32_t>(started));
  if (started == 0) return;
  HarnessSceneRun(scene_frames);
  result_put(static_cast<uint32_t>(HarnessFrameCount));
}
