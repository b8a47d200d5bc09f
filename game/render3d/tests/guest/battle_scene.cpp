// A battle scene drawn through the battle camera's scene draw in the game's main loop: two
// fighters' models (the pack's "figure" and "block") stand in the object slot table, each
// drawn by a task of list 10 on the first pass's message. Both play the pack's motions: the
// figure blends from its tilt into its turn, the block turns mirrored; a prop behind them is
// half way along its .bam keys. A driver task steers the loop: the camera takes the case's
// mode for a few frames before the drawn one, which the loop draws through it.
#include <stdint.h>

#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "core/spine/game_main.h"
#include "fighters/chr_slots.h"
#include "gamedata/gd_tables.h"
#include "battle_scene.h"
#include "instance_scene.h"
#include "render3d/model/mdl_draw.h"
#include "render3d/model/mdl_pose.h"
#include "files/res_cache.h"
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/motion/motion_player.h"
#include "render3d/view/battle_camera.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "tests/guest/test_scene_lights.h"

extern "C" {
// The scene draw's pass messages as the lists' recording tasks took them: list << 16 | message.
uint32_t scene_messages[32];
uint32_t scene_message_count;
}

namespace {

constexpr uint32_t kFirstPass = 0x10, kSkipYawCheck = 0x200000;
constexpr int kFighterList = 10, kFighters = 2;
constexpr int32_t kTurn = 0, kTilt = 1;
constexpr uint32_t kTiltFrames = 20, kBlendFrames = 15;
constexpr float kBlendSeconds = 0.5f;
constexpr uint32_t kKeyframeType = 0x8, kPropFrames = 15;

FighterObject objects[kFighters];
uint32_t side_words[kFighters];
BattleCamera camera;
// A path of three keys: its count, eyes, targets, rolls and fields of view.
const float kPathCount = 3.0f;
const float kPathEyes[9] = {-4.0f, 2.0f, 4.0f, 0.0f, 3.0f, 5.0f, 4.0f, 2.0f, 4.0f};
const float kPathTargets[9] = {0.0f, 0.6f, 0.0f, 0.0f, 0.6f, 0.0f, 0.0f, 0.6f, 0.0f};
const float kPathRolls[3] = {0.0f, 20.0f, 40.0f};
const float kPathFovs[3] = {17476.0f / 182.04444f, 12000.0f / 182.04444f, 17476.0f / 182.04444f};

struct DrawWork {
  ModelInstance* model;
};

int draw_model(void* work, uint32_t message) {
  if (message == kFirstPass) MdlDraw(static_cast<DrawWork*>(work)->model);
  return 0;
}

void draw_on_first_pass(ModelInstance* model) {
  auto* work = static_cast<DrawWork*>(TaskCreate(kFighterList, draw_model, sizeof(DrawWork)));
  if (work != nullptr) work->model = model;
}

// A task on each list the scene draw reaches records the pass messages it takes.
constexpr int kRecordedLists[] = {6, 10, 11, 13, 17, 18, 19, 21};
constexpr uint32_t kPasses = 0xF0;

struct RecordWork {
  uint32_t list;
};

int record_pass(void* work, uint32_t message) {
  const bool pass = (message & ~kPasses) == 0 && message != 0;
  if (pass && scene_message_count < sizeof scene_messages / sizeof scene_messages[0]) {
    scene_messages[scene_message_count++] = static_cast<RecordWork*>(work)->list << 16 | message;
  }
  return 0;
}

void record_passes() {
  for (int list : kRecordedLists) {
    auto* work = static_cast<RecordWork*>(TaskCreate(list, record_pass, sizeof(RecordWork)));
    if (work != nullptr) work->list = static_cast<uint32_t>(list);
  }
}

// The prop posed by its keys, half way.
bool pose_prop() {
  ModelInstance* prop = MdlCreate("prop", 0, 1);
  ResEntry* keys = find_resource("rise", kKeyframeType);
  if (prop == nullptr || keys == nullptr) return false;
  prop->keyframes = keys;
  auto* nodes = reinterpret_cast<ModelNode*>(prop->node_states);
  for (int32_t n = 0; n < prop->model->bone_count; ++n) nodes[n].flags |= kNodeMatrixMode;
  BamTimer timer = {0, 0.0f, 30.0f, 0.0f, 1.0f, 1.0f};
  for (uint32_t frame = 0; frame < kPropFrames; ++frame) BamStep(prop, &timer, 0);
  MdlUpdatePose(prop);
  draw_on_first_pass(prop);
  return true;
}

ModelInstance* stand(int32_t slot, const char* name, float x) {
  ModelInstance* model = MdlCreate(name, 0, 1);
  if (model == nullptr) return nullptr;
  // The second fighter stands raised and turned: no view of the scene repeats another.
  const SdkVec3 at = {x, slot == 0 ? 0.0f : 0.4f, 0.0f};
  MdlSetRootPos(model, &at);
  if (slot == 1) MdlRotateY(model, 0x2000);
  MdlUpdatePose(model);
  FighterObject& f = objects[slot];
  memset(&f, 0, sizeof f);
  f.slot = slot;
  f.player = slot;
  f.character = slot + 1;
  f.model = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(model));
  f.side_record = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&side_words[slot]));
  f.position[0] = x;
  f.position[1] = at.y;
  ChrSlotTable()[slot] = {1, {}, &f};
  draw_on_first_pass(model);
  return model;
}

// The figure tilts, then blends into its turn; the block turns mirrored.
bool play_motions(ModelInstance* figure, ModelInstance* block) {
  const MotionFile* bank = MotFindData("turns", 0);
  MotionPlayer* tilting = MotCreate(figure, 1, 1);
  MotionPlayer* mirrored = MotCreate(block, 1, 1);
  if (bank == nullptr || tilting == nullptr || mirrored == nullptr) return false;
  MotSetBank(tilting, 1, 0, bank);
  MotSetBank(mirrored, 1, 0, bank);
  mirrored->flags |= kMotRev;
  if (MotPlay(tilting, kTilt, 0.0f) < 0 || MotPlay(mirrored, kTurn, 0.0f) < 0) return false;
  for (uint32_t frame = 0; frame < kTiltFrames + kBlendFrames; ++frame) {
    if (frame == kTiltFrames) MotPlay(tilting, kTurn, kBlendSeconds);
    MotStep(tilting);
    MotStep(mirrored);
  }
  MdlUpdatePose(figure);
  MdlUpdatePose(block);
  return true;
}

void set_case(uint32_t which) {
  memset(&camera, 0, sizeof camera);
  CamCreate(&camera);
  camera.flags |= kCamOwnsScene;
  camera.view.clear_colour[0] = 90, camera.view.clear_colour[1] = 110, camera.view.clear_colour[2] = 130;
  camera.view.clear_colour[3] = 255;
  camera.view.flags |= kViewSendClear;
  switch (which) {
    case kBattleOrbit:
      CamSetMode(&camera, 8, 2);
      camera.orbit_eye = {0.0f, 1.8f, 4.5f};
      camera.orbit_target = {0.0f, 0.6f, 0.0f};
      camera.scalar_moves[0] = {1, {}, 0.0f, 30.0f, 30.0f, 0, 10, 0};
      break;
    case kBattleMidMove:
      CamSetMode(&camera, 2, 2);
      camera.flags |= kCamWorldMoves;
      camera.target = {0.0f, 0.6f, 0.0f};
      camera.eye_move = {1, {}, {-4.0f, 2.0f, 4.0f}, {}, {4.0f, 2.0f, 4.0f}, {}, 0, 8, 0};
      break;
    case kBattleBoneMove:
      // From behind the first fighter's shoulder round to the side, in the frame that runs
      // from its root bone to its target's.
      CamSetMode(&camera, 2, 2);
      camera.fighter = &objects[0];
      camera.bone_a = 0, camera.bone_b = 0;
      camera.target = {0.0f, 0.6f, 0.0f};
      camera.eye_move = {1, {}, {}, {-1.0f, 1.6f, -3.0f}, {}, {3.0f, 1.2f, 3.5f}, 0, 8, 0};
      break;
    case kBattlePath:
      CamSetMode(&camera, 11, 2);
      CamSetPath(&camera, &kPathCount, kPathEyes, kPathTargets, kPathRolls, kPathFovs, 0);
      break;
    default:
      CamSetMode(&camera, 4, 2);
      if (which == kBattleFlipped) camera.flags |= kCamFlipped;
      if (which == kBattleShaken) CamRequestShake(&camera, 20, 0, 0.4f, 0.3f);
      break;
  }
  camera.flags |= kSkipYawCheck;
}

// The driver of the game's main loop: on its first step the scene's lights and the case's
// camera, then one camera update a frame; on the last the camera becomes the battle's, so
// that the loop's frame draws the scene through it into the buffer noted then, and the loop
// ends after that frame.
constexpr int kDriverList = 0;

struct DriverWork {
  uint32_t steps;
  uint32_t which;
};

uint32_t drawn_buffer;

int drive_scene(void* work, uint32_t message) {
  if (message != 0) return 0;
  auto* driver = static_cast<DriverWork*>(work);
  if (driver->steps == 0) {
    TestSceneLights(kInstanceSceneLight);
    set_case(driver->which);
  }
  CamUpdate(&camera);
  CamApply(&camera);
  if (driver->steps++ == kBattleSceneFramesBefore[driver->which]) {
    GameBattle.camera = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&camera));
    GameSysWork.main_loop_word = -1;
    drawn_buffer = gu_draw_buffer_offset();
  }
  return 0;
}

}  // namespace

extern "C" int32_t battle_scene_run(const void* pack, uint32_t size, uint32_t which) {
  if (instance_scene_world(pack, size) == 0) return -1;
  SysLoadBegin();
  SysLoadEnd();
  GdTablesInit();
  memset(ChrSlotTable(), 0, sizeof(ObjectSlot) * kObjectSlots);
  const float spread = which == kBattleClose ? 0.2f : 1.2f;
  ModelInstance* figure = stand(0, "figure", -spread);
  ModelInstance* block = stand(1, "block", spread);
  if (figure == nullptr || block == nullptr || !play_motions(figure, block) || !pose_prop()) return -1;
  objects[0].target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&objects[1]));
  scene_message_count = 0;
  record_passes();
  auto* driver = static_cast<DriverWork*>(TaskCreate(kDriverList, drive_scene, sizeof(DriverWork)));
  if (driver == nullptr) return -1;
  *driver = {0, which};
  GameBattle.camera = 0;
  drawn_buffer = 0;
  GameMainLoop(0);
  GameBattle.camera = 0;
  gu_sync();
  return static_cast<int32_t>(drawn_buffer);
}
