#include "instance_scene.h"

#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "core/spine/game_records.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/res_cache.h"
#include "render3d/model/mdl_draw.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/shadow/shadow.h"
#include "render3d/view/fog_state.h"
#include "render3d/view/view_camera.h"
#include "sdk/gu.h"
#include "sdk/io.h"
#include "tests/guest/test_scene_lights.h"

namespace {

// The scenes' heap: 3 MiB, so that the folder's shared test image with the game's code and
// the other programs' arenas ends below the guest stack.
alignas(64) uint8_t area[0x300000];
alignas(64) uint8_t sys_area[0x20000];
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr uint32_t kFogDrawFlag = 0x100;  // the game state's word +12: models take the fog
ViewCamera view;

ModelInstance* create(const char* name) { return MdlCreate(name, 0, 1); }

void place(ModelInstance* instance, float x, float y, float z) {
  const SdkVec3 at = {x, y, z};
  MdlSetRootPos(instance, &at);
}

// The view looks down at the origin from the front left; the rolled view turns it by 30 degrees
// and opens it to 160.
void set_view(uint32_t which) {
  ViewInit(&view, 0);
  view.flags &= ~kViewSmooth;
  view.requested_eye = {-3.0f, 2.5f, -3.5f, 0.0f};
  view.requested_target = {0.0f, 0.5f, 0.0f, 0.0f};
  // A grey ground for the shadows to darken, sent to the frame by the matrix update.
  view.clear_colour[0] = 90, view.clear_colour[1] = 110, view.clear_colour[2] = 130, view.clear_colour[3] = 255;
  view.flags |= kViewSendClear;
  if (which == kInstanceRolledView) {
    view.requested_roll = 30.0f;
    view.requested_fov = 160.0f;
  }
  ViewStep(&view);
}

void draw_scene(uint32_t which) {
  ModelInstance* figure = create("figure");
  ModelInstance* other = create("block");
  if (figure == nullptr || other == nullptr) return;
  place(figure, -0.8f, 0.0f, 0.0f);
  MdlRotateY(figure, 0x4000);
  place(other, -0.2f, 0.2f, 0.5f);
  MdlUpdatePose(figure);
  MdlUpdatePose(other);
  if (which == kInstanceShadows) {
    ShadowCreate(nullptr, figure, kShadowDisc, 0, 0.7f);
    ShadowCreate(nullptr, other, kShadowShrinks, 0, 0.9f);
    // Two clones of the block, left undrawn (a second create would give a copy without a node
    // table until MdlClone supplies one): a polygon shadow under one high up, and under the
    // other a disc that only the second pass draws.
    if (MdlClone(other, 2, 0) == 2) {
      ModelInstance* high = MdlGetAttached(other, 1);
      ModelInstance* aside = MdlGetAttached(other, 2);
      place(high, 0.0f, 5.0f, 1.5f);
      place(aside, 1.0f, 0.0f, 1.0f);
      MdlUpdatePose(high);
      MdlUpdatePose(aside);
      ShadowCreate(nullptr, high, 0, 0, 0.5f);
      ShadowCreate(nullptr, aside, kShadowDisc | kShadowSecondPass, 0, 0.6f);
    }
  }
  // The fogged case: a near, red fog that the models take.
  if (which == kInstanceFogged) {
    GameState.words[3] |= kFogDrawFlag;
    FogSetDefault(0xFF2020C0, 1.0f, 6.0f);
    FogApply(0);
  }
  SysFrameBegin();
  if (which == kInstanceFogged) FogEmit();
  ModelInstance* const drawn[] = {figure, other};
  for (ModelInstance* instance : drawn) {
    if (which == kInstanceNoCull) {
      MdlDrawNoCull(instance);
    } else if (which == kInstanceFlat) {
      MdlDrawFlat(instance);
    } else {
      MdlDraw(instance);
    }
  }
  if (which == kInstanceShadows) {
    ShadowDrawAll(0);
    ShadowDrawAll(1);
  }
  SysFrameFlush();
  GameState.words[3] &= ~kFogDrawFlag;
}

}  // namespace

extern "C" {

int instance_scene_world(const void* pack, uint32_t size) {
  HeapInit(&MainHeap, area, sizeof area);
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
  TaskInit();
  FpackTableInit(kFpackSlots);
  FdbInit(64);
  FdbSetMemory(nullptr, 1u << 20);
  FileSetSource(kFileSourceDisc);
  ResInit(64);
  if (FdbAdd("fpack/scene.fpk", pack, size, 1) == nullptr) return 0;
  if (FpackOpen("fpack/scene.fpk", 0) < 0) return 0;
  MdlSystemInit();
  ShadowInit(kShadowPoolMax);
  return 1;
}

int instance_scene_read_pack(uint8_t* pack, uint32_t capacity) {
  const SceUID file = sceIoOpen("disc0:/PSP_GAME/USRDIR/data/scene.fpk", SCE_O_RDONLY, 0);
  if (file < 0) return -1;
  const int bytes = sceIoRead(file, pack, capacity);
  sceIoClose(file);
  return bytes > 0 && static_cast<uint32_t>(bytes) < capacity ? bytes : -1;
}

void instance_scene_graphics(void) {
  SysGuInit(kBlack);
  SysRenderInit(0);
}

int instance_scene_draw(const void* pack, uint32_t size, uint32_t which) {
  if (instance_scene_world(pack, size) == 0) return 0;
  SysLoadBegin();
  SysLoadEnd();
  TestSceneLights(kInstanceSceneLight);
  set_view(which);
  draw_scene(which);
  gu_sync();
  MdlDestroyAll();
  return 1;
}

}  // extern "C"
