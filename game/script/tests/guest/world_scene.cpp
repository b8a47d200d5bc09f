// The golden frames' 3D scene, by commands and by direct calls (world_scene.h). The direct
// set-up and frame are written from the operations the commands name, with the script's
// numbers; where a command works on the records itself (the panel's layer scroll and the
// stage model's turn), the direct frame does the same to them.
#include "world_scene.h"

#include "assembled_scripts.h"
#include "battle/battle_state.h"
#include "core/base/math_rotations.h"
#include "core/platform/platform.h"
#include "core/spine/game_records.h"
#include "fighters/stage_object.h"
#include "instance_scene.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/light/scene_lights.h"
#include "render3d/model/mdl_draw.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/motion/motion_player.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/fog_state.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "sdk/vector.h"
#include "tests/guest/test_scene_lights.h"

SEQ_SCRIPT(world_scene);

namespace {

// The script's registers: the battle state and the stage record given, the camera, the
// figure, its motion player and the panel made.
enum : uint32_t { kRegBattle = 2, kRegStage = 3, kRegCamera = 4, kRegFigure = 5, kRegPlayer = 7, kRegPanel = 9 };
static_assert(__builtin_offsetof(BattleState, stage_object) == 52);
static_assert(__builtin_offsetof(StageObject, script_words) == 36);
static_assert(__builtin_offsetof(BattleCamera, flags) == 0);

constexpr uint32_t kFogDrawFlag = 0x100;  // the game state's word +12: models take the fog
constexpr int32_t kEighthTurn = 0x2000;
constexpr int32_t kLight = 2, kAxisY = 1;
constexpr float kScrollU = 0.125f, kTurnDegrees = 12.0f;
constexpr uint32_t kLayerOffsetInUse = 0x1;
constexpr uint32_t kRefreshFlags = 2;

alignas(16) uint8_t program[2048];
SeqContext context;
SeqBindings bindings;
StageObject stage;
BattleCamera camera;  // the direct calls' camera; the script's lies in its globals
ModelInstance* figure;
ModelInstance* panel;
MotionPlayer* player;

void direct_set_up() {
  figure = MdlCreate("figure", 0, 1);
  const SdkVec3 figure_at = {-1.6f, 0.2f, 0.8f};
  MdlSetRootPos(figure, &figure_at);
  MdlSetYaw(figure, kEighthTurn);
  player = MotCreate(figure, 1, 1);
  MotSetBank(player, 1, 0, MotFindData("turns", 0));
  MotPlay(player, 0, 0.0f);
  panel = MdlCreate("panel", 0, 1);
  GameBattle.stage_object = reinterpret_cast<uint32_t>(&stage);
  memcpy(stage.script_words, &panel, sizeof panel);
  const SdkVec3 panel_at = {0.9f, 0.3f, 0.6f};
  MdlSetRootPos(panel, &panel_at);
  MdlUpdatePose(panel);
  LightSlotEnable(kLight);
  LightSetColor(kLight, 0x40, 0x80, 0xF0);
  LightSetDirection(kLight, 30.0f, -20.0f);
  FogSetDefault(0xFF808080, 3.0f, 20.0f);
  FogSet(16, 0xFF2020C0, 1.0f, 7.0f);
  CamCreate(&camera);
  CamSetMode(&camera, 2, 2);
  camera.flags |= kCamWorldMoves | kCamAlwaysSnap;
  CamPointMove& eye = camera.eye_move;
  eye.active = 1;
  eye.counter = 0;
  eye.frames = 8;
  eye.curve = 0;
  eye.start = {-4.0f, 2.0f, -4.0f};
  eye.end = {4.0f, 2.0f, -4.0f};
}

// The panel's group-2 layers scrolled along u (no wrap is reached), as the layer scroll does.
void scroll_panel() {
  GmoLayer* layer = GmoGetMaterial(panel->model, 0)->layers[0];
  layer->flags |= kLayerOffsetInUse;
  layer->uv[0] += kScrollU;
}

// The stage model's node turned about y on the right, its bone following, as the stage row does.
void turn_panel() {
  auto* node = reinterpret_cast<ModelNode*>(MdlNodeState(panel, 0));
  SdkMat4 m, rotation;
  memcpy(&m, node->matrix, sizeof m);
  sdk_mat4_identity(&rotation);
  MtxRotAxisDeg(&rotation, kTurnDegrees, kAxisY);
  sdk_mat4_mul(&m, &m, &rotation);
  memcpy(node->matrix, &m, sizeof m);
  if (node->local != nullptr) memcpy(node->local, node->matrix, sizeof node->matrix);
  GmoUpdate(panel->model, kRefreshFlags);
}

void direct_frame(uint32_t frame) {
  if (frame == 0) direct_set_up();
  MotStep(player);
  MdlUpdatePose(figure);
  scroll_panel();
  turn_panel();
  FogStep();
  CamUpdate(&camera);
  CamApply(&camera);
  SysSetClearColorRaw(0xC0505050);
}

void draw() {
  GameState.words[3] |= kFogDrawFlag;
  SysFrameBegin();
  FogEmit();
  MdlDraw(figure);
  MdlDraw(panel);
  SysFrameFlush();
  gu_sync();
  GameState.words[3] &= ~kFogDrawFlag;
}

template <typename Record>
Record* script_record(uint32_t reg) {
  return reinterpret_cast<Record*>(context.records[1].r[reg]);
}

}  // namespace

void ScriptWorldScene(const uint8_t* pack, uint32_t size, uint32_t direct) {
  if (instance_scene_world(pack, size) == 0) return;
  SysLoadBegin();
  SysLoadEnd();
  TestSceneLights(kInstanceSceneLight);
  FogReset();
  SeqVmInit();
  memset(&stage, 0, sizeof stage);
  memset(&camera, 0, sizeof camera);
  memset(&bindings, 0, sizeof bindings);
  SEQ_COPY(world_scene, program);
  SeqInit(&context, program, nullptr, 0, nullptr);
  context.records[1].r[kRegBattle] = reinterpret_cast<uint32_t>(&GameBattle);
  context.records[1].r[kRegStage] = reinterpret_cast<uint32_t>(&stage);
  SeqCurBindings = &bindings;
  for (uint32_t frame = 0; frame < kWorldSceneFrames; ++frame) {
    if (direct != 0) {
      direct_frame(frame);
    } else {
      SeqRunFrame(&context, 0);
    }
  }
  BattleCamera* shown = &camera;
  if (direct == 0) {
    figure = script_record<ModelInstance>(kRegFigure);
    panel = script_record<ModelInstance>(kRegPanel);
    player = script_record<MotionPlayer>(kRegPlayer);
    shown = script_record<BattleCamera>(kRegCamera);
  }
  if (figure != nullptr && panel != nullptr) draw();
  CamDestroy(shown);
  if (player != nullptr) MotDestroy(player);
  GameBattle.stage_object = 0;
  SeqCurBindings = nullptr;
  SeqFree(&context, 0);
  MdlDestroyAll();
}
