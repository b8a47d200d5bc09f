// The effect-script scenes as TalvokNative shows them (effect_script_scene.h): each case starts
// a fresh world and effect system, creates its models from the pack, starts one instance bound
// to them (or to sub-models reserved from them) on its program in the scripts' image, runs its
// frames and shows one: the checker stage, then the effect list's draw passes through the
// front view, in which the instance's draw program poses and draws its models, and the
// particle manager's. The hit's sequence case also starts the hit's sequence program as a task
// behind the instance; the swing case registers its listener program and strikes in its
// frame. Every frame steps the view and then the battle camera's shake on it.
#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "effect_scene_stage.h"
#include "effect_script_scene.h"
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_script.h"
#include "effects/system/effect_system.h"
#include "effects/system/eft_manager.h"
#include "files/res_cache.h"
#include "instance_scene.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/battle_camera.h"
#include "script_scene_swing.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/gu.h"
#include "sdk/io.h"
#include "sdk/string.h"
#include "tests/guest/test_scene_lights.h"

namespace {

constexpr int kEffectList = 18;
constexpr uint32_t kPasses[] = {0x10, 0x40, 0x80};
// The particle manager's four passes, drawn only with the draw-enable bit 0x20 set.
constexpr uint32_t kParticlePasses = 4;
constexpr uint32_t kParticlesDrawn = 0x20;
constexpr uint32_t kImageWords = 0x1000;

alignas(16) uint32_t image[kImageWords];
// The battle camera whose shake the hits request (the sequence program names it in r4).
BattleCamera camera;

// The scripts' image read whole; false when the disc has none that fits.
bool read_image() {
  const SceUID file = sceIoOpen("disc0:/PSP_GAME/USRDIR/data/scripts.scene", SCE_O_RDONLY, 0);
  if (file < 0) return false;
  const int bytes = sceIoRead(file, image, sizeof image);
  sceIoClose(file);
  return bytes > 0 && static_cast<uint32_t>(bytes) < sizeof image;
}

ModelInstance* placed(const char* name, float x, float y, float z) {
  ModelInstance* model = MdlCreate(name, 0, 1);
  if (model == nullptr) return nullptr;
  const SdkVec3 at = {x, y, z};
  MdlSetRootPos(model, &at);
  MdlUpdatePose(model);
  return model;
}

// The instance's bindings given part and channel records for the model's materials, copied
// from a template built on the model (given back once copied).
void bind_materials(EftScript* s, ModelInstance* model) {
  EftBinding* tmpl = EftBindingBuild(model, 1);
  if (tmpl == nullptr) return;
  EftBindLike(s, tmpl);
  EftBindingFree(tmpl);
}

// The case's models and the instance bound to them: null when a model is missing.
EftScript* start(uint32_t which) {
  ModelInstance* model = nullptr;
  int32_t subs = 0;
  switch (which) {
    case kScriptKeyframes:
      model = placed("prop", 0.0f, 0.0f, 0.0f);
      if (model != nullptr) model->keyframes = find_resource("rise", kResBam);
      break;
    case kScriptTurn:
    case kScriptFaceCamera:
    case kScriptHit:
    case kScriptHitSequence:
    case kScriptHitSwing: model = placed("figure", -0.5f, 0.6f, 0.0f); break;
    case kScriptBounce: model = placed("block", -1.5f, 1.5f, 0.0f); break;
    case kScriptColourFade:
    case kScriptTextureScroll: model = placed("panel", 0.0f, 1.0f, 0.0f); break;
    default:
      model = placed("block", 0.0f, 0.0f, 0.0f);
      subs = 2;
      if (model != nullptr && MdlClone(model, subs, 0) != subs) model = nullptr;
      break;
  }
  EftScript* s = model != nullptr ? EftScriptStartBound(model, 0, subs, 1, kEffectList) : nullptr;
  if (s != nullptr && (which == kScriptColourFade || which == kScriptTextureScroll)) bind_materials(s, model);
  return s;
}

void show() {
  SysFrameBegin();
  effect_scene_stage();
  for (uint32_t pass : kPasses) TaskSendList(kEffectList, pass, 0);
  for (uint32_t pass = 0; pass < kParticlePasses; ++pass) TaskSendList(kEftManagerList, 0x10u << pass, 0);
  SysFrameFlush();
  gu_sync();
  SysFrameEnd();
}

// The effect commands take the bound model from r3, as a hit's signal hands it over; the
// sequence program gets it in the same register and the battle camera in r4.
void start_hit_sequence(uint32_t offset, ModelInstance* model) {
  auto* task = static_cast<SeqPlainTask*>(SeqStartPlainSub(reinterpret_cast<uint8_t*>(image), offset, kEffectList, 0));
  if (task == nullptr) return;
  task->context.records[1].r[3] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(model));
  task->context.records[1].r[4] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&camera));
}

void run_case(const uint8_t* pack, uint32_t bytes, uint32_t which) {
  EftSystemTerm();
  instance_scene_world(pack, bytes);
  SeqVmInit();
  EftSystemInit();
  GameSysWork.draw_enable |= kParticlesDrawn;
  memset(&camera, 0, sizeof camera);
  GameBattle.camera = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&camera));
  TestSceneLights(kInstanceSceneLight);
  effect_scene_view(0.0f, -6.0f);
  const auto* head = reinterpret_cast<const EffectScriptImageHead*>(image);
  EftScript* s = which < head->count ? start(which) : nullptr;
  if (s != nullptr) {
    s->program_base = reinterpret_cast<uint8_t*>(image);
    s->threads[0]->r[kEftPc] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(image) + head->programs[which]);
    ModelInstance* model = s->bindings[0]->model;
    s->threads[0]->r[3] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(model));
    if (which == kScriptHitSequence) start_hit_sequence(head->hit_sequence, model);
    if (which == kScriptHitSwing) script_swing_setup(reinterpret_cast<uint8_t*>(image), head->hit_listener, model);
    const uint32_t frames = kScriptSceneFrames[which];
    for (uint32_t i = 0; i < frames; ++i) {
      if (which == kScriptHitSwing && i == kScriptSwingHitFrame) script_swing_hit();
      TaskRunAll();
      effect_scene_view_step();
      CamStepShake(&camera);
      if (i + script_scene_shown(which) >= frames && i + 1 < frames) show();
    }
  }
  show();
}

}  // namespace

int effect_script_scenes_from_disc(const uint8_t* pack, uint32_t bytes) {
  if (!read_image()) return 0;
  for (uint32_t which = 0; which < kScriptSceneCases; ++which) run_case(pack, bytes, which);
  return 1;
}
