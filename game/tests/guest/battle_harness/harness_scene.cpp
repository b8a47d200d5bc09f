/*
 * Builds a two-fighter scene, runs it frame by frame and records the fighters' values into
 * HarnessFrames. HarnessRunScene shows the full order: start-up, scene start, the program's own
 * preparation, the wait for the first vertical blank, then the frames. The start copies the spec
 * into file-level state that the run reads, so a run needs a start that returned 1.
 * HarnessFrameCount is both the current frame's number and the index of its record; it carries on
 * over several runs until the next start sets it to 0.
 */
#include "tests/guest/battle_harness/harness_scene.h"

#include "battle/player_entries.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "core/platform/platform.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_placement.h"
#include "fighters/chr_tables.h"
#include "fighters/cpu/cpu_tables.h"
#include "fighters/create_fighter.h"
#include "fighters/fighter_input.h"
#include "fighters/stage_collision.h"
#include "files/file_access.h"
#include "files/game_boot.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "gamedata/gd_tables.h"
#include "guest_test.h"
#include "render3d/model/mdl_draw.h"
#include "render3d/view/view_camera.h"
#include "script/seq_vm.h"
#include "sdk/ctrl.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "sdk/system.h"
#include "shared/fighter_object.h"
#include "tests/guest/battle_harness/harness_frame.h"
#include "tests/guest/battle_harness/harness_world.h"
#include "tests/guest/test_scene_lights.h"

HarnessFrame HarnessFrames[kHarnessMaxFrames];
int32_t HarnessFrameCount;
int32_t HarnessDrawnBuffer = -1;

namespace {

constexpr uint32_t kFirstVblank = 30;  // the scene's first frame waits for this vertical blank

constexpr uint32_t kHeapBytes = 4u << 20;
constexpr uint32_t kBodySphere = 0x1 | 0x20 | 0x80 | 0x100;
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kFrontLight = -0.3f;
FighterObject* fighters[2];
HarnessSteps steps;
HarnessSceneSpec scene;
int32_t drawn_frame = -1;
ViewCamera view;

// The graphics as the game's start-up sets them, the lights and a view of the arena from +x.
void start_graphics() {
  SysGuInit(kBlack);
  SysRenderInit(0);
  SysLoadBegin();
  SysLoadEnd();
  TestSceneLights(kFrontLight);
  ViewInit(&view, 0);
  view.flags &= ~kViewSmooth;
  view.requested_eye = {9.0f, 2.0f, -1.0f, 0.0f};
  view.requested_target = {0.0f, 1.2f, 0.0f, 0.0f};
  view.clear_colour[0] = 90, view.clear_colour[1] = 110, view.clear_colour[2] = 130, view.clear_colour[3] = 255;
  view.flags |= kViewSendClear;
  ViewStep(&view);
}

void draw_frame() {
  SysFrameBegin();
  for (FighterObject* f : fighters) MdlDraw(reinterpret_cast<ModelInstance*>(f->model));
  SysFrameFlush();
  gu_sync();
  HarnessDrawnBuffer = static_cast<int32_t>(gu_draw_buffer_offset());
}

PlayerEntry& entry(int32_t player, int32_t character) {
  PlayerEntry& e = GamePlayerEntries.entries[player];
  // Clearing the entry first keeps values of an earlier scene out of the fields that are not set
  // below.
  memset(&e, 0, sizeof e);
  e.character = character;
  e.side = player;
  e.next_loadout = static_cast<int16_t>(-1);
  return e;
}

void give_body_sphere(FighterObject* f, float radius) {
  f->volumes_b[1] = kBodySphere;
  // The radius is copied as its float bits; assigning it to an integer word would convert it,
  // turning 0.5 into 0.
  memcpy(&f->volumes_b[6], &radius, 4);
}

void record(HarnessFighterFrame& r, const FighterObject* f) {
  // A pad index outside 0 to 3, such as -1, records no buttons instead of indexing outside the pad
  // records.
  r.pad_buttons = f->pad_index >= 0 && f->pad_index < 4 ? GamePads.records[f->pad_index].buttons : 0;
  r.input_held = f->input.held;
  r.input_pressed = f->input.pressed;
  r.action = f->action;
  r.committed_action = f->committed_action;
  r.previous_action = f->previous_action;
  r.requested_action = f->requested_action;
  r.action_time = f->action_time;
  memcpy(r.position, f->position, sizeof r.position);
  r.facing = f->facing;
  r.s540 = f->status[kFighterStatus540];
  r.s560 = f->status[kFighterStatus560];
  r.speed_forward = f->speed_forward;
  r.speed_y = f->speed_y;
  r.carried_speed = f->carried_speed;
  r.slide_speed = f->slide_speed;
  memcpy(r.wall_push, f->wall_push, sizeof r.wall_push);
  r.matched_action = f->matched_action;
  r.matched_frames = f->matched_frames;
  for (int i = 0; i < 2; ++i) r.decision_actions[i] = f->decisions[i].action;
  r.decision_write = f->decision_write;
}

}  // namespace

extern "C" {

void HarnessGameStartUp(void) {
  SysMemInit(kHeapBytes);
  MathInitTables();
  PadInit();
  TaskInit();
  SeqVmInit();
  FpackInitDisc(kFileSourceDisc);
  ResInit(64);
  GdTablesInit();
  GameLoadPackSync("fpack/cmn/0000.fpk");
}

int32_t HarnessSceneStart(const HarnessSceneSpec* spec) {
  SysVramReset();
  SysGfxResume();
  ChrTablesInit();
  CpuTablesReset();
  // The order follows HarnessSteps: the spec's speeds callback becomes after_commit.
  steps = {spec->select, spec->speeds};
  // A copy, so the caller's spec need not outlive this call; the frame hooks are read from it in
  // each frame.
  scene = *spec;
  HarnessFrameCount = 0;
  HarnessDrawnBuffer = -1;
  drawn_frame = spec->drawn_frame;
  if (drawn_frame >= 0) start_graphics();
  if (spec->room != 0) {
    StgColInit();
    if (StgColCreate("room", kStgColEnabled, 0) == nullptr) return 0;
  }
  for (int32_t p = 0; p < 2; ++p) {
    ChrLoadButtonPreset(p, 0);
    fighters[p] = create_fighter(p, &entry(p, spec->characters[p]));
    if (fighters[p] == nullptr || HarnessGiveModel(fighters[p], p) == 0) return 0;
    give_body_sphere(fighters[p], spec->body_radius);
  }
  // A second loop, because each fighter's target is the other one and both must exist before
  // either address is stored.
  for (int32_t p = 0; p < 2; ++p) {
    FighterObject* f = fighters[p];
    f->target = reinterpret_cast<uint32_t>(fighters[1 - p]);
    f->status[kFighterStatus540] |= kTrackTarget;
    // With apart at 4, fighter 0 stands at z = -2 and fighter 1 at z = 2.
    const SdkVec3 at = {0.0f, 0.0f, p == 0 ? -0.5f * spec->apart : 0.5f * spec->apart};
    ChrPlaceAt(f, &at, p == 0 ? 0 : 180, 0);
    // The frame's root motion is position minus previous position, so without this copy the
    // placement itself would count as movement in the first frame.
    memcpy(f->previous_position, f->position, sizeof f->position);
  }
  return 1;
}

void HarnessSceneRun(int32_t frames) {
  // The second condition keeps the record index inside HarnessFrames; a longer run ends early, and
  // HarnessFrameCount tells how many frames really ran.
  for (int32_t n = 0; n < frames && HarnessFrameCount < kHarnessMaxFrames; ++n) {
    sceDisplayWaitVblankStartCB();
    PadUpdate();
    if (scene.before_frame != nullptr) scene.before_frame(HarnessFrameCount);
    if (scene.battle_passes != 0) {
      HarnessBattlePasses(&steps);
    } else {
      HarnessBattleFrame(&steps);
    }
    // The hook still sees the frame's own number, and what it changes in the fighters goes into
    // the record below.
    if (scene.after_frame != nullptr) scene.after_frame(HarnessFrameCount);
    HarnessFrame& frame = HarnessFrames[HarnessFrameCount];
    for (int32_t p = 0; p < 2; ++p) record(frame.fighters[p], fighters[p]);
    // The comparison uses the count before the increment, so drawn_frame 0 draws after the first
    // frame, and -1 never matches because the count starts at 0.
    if (HarnessFrameCount++ == drawn_frame) draw_frame();
  }
}

int32_t HarnessWaitFirstVblank(void) {
  // Loading took too long for the fixed starting point; going on would tie the first frame to the
  // loading time, so the caller is told instead.
  if (sceDisplayGetVcount() >= kFirstVblank) return 0;
  while (sceDisplayGetVcount() < kFirstVblank) sceDisplayWaitVblankStartCB();
  return 1;
}

void HarnessRunScene(const HarnessSceneSpec* spec, void (*prepare)(void), int32_t frames) {
  HarnessGameStartUp();
  int32_t started = HarnessSceneStart(spec);
  if (started != 0) {
    if (prepare != nullptr) prepare();
    started = HarnessWaitFirstVblank();
  }
  result_put(static_cast<uint32_t>(started));
  // A failed start leaves the single word 0 as the result, with no frame count after it.
  if (started == 0) return;
  HarnessSceneRun(frames);
  result_put(static_cast<uint32_t>(HarnessFrameCount));
}

}  // extern "C"
