// One frame of a model scene on the booted kernel, as the game draws its frames: the model in
// scene_file (written by the test) posed by the case in scene_case, under the ambient colour
// and two directional lights (and the point light in its case), drawn with GmoDraw between
// SysFrameBegin and SysFrameFlush. The draw buffer's offset is the result.
#include "core/base/heap.h"
#include "core/platform/platform.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/gmo/gmo_draw.h"
#include "render3d/light/scene_lights.h"
#include "sdk/gu.h"

extern "C" {
uint8_t scene_file[0x40000] __attribute__((aligned(16)));
uint32_t scene_file_size;
uint32_t scene_case;
}

namespace {

alignas(64) uint8_t area[0x400000];
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};

enum SceneCase : uint32_t { kRest, kRotation, kHalfChannels, kNoChannel, kPointFade, kTint, kCompiled, kVideo };

void lights(uint32_t which) {
  LightInit();
  LightSetColor(0, 40, 40, 40);
  LightSlotEnable(0);
  const SdkVec3 front = {0.0f, 0.0f, -1.0f}, side = {-0.6f, 0.0f, -0.8f};
  LightSetColor(1, 160, 160, 160);
  LightSetPosition(1, &front);
  LightSlotEnable(1);
  LightSetColor(2, 0, 60, 120);
  LightSetPosition(2, &side);
  LightSlotEnable(2);
  if (which != kPointFade) return;
  FadingLight* fade = LightFadeGet();
  const SdkVec3 near = {0.0f, 0.0f, 1.0f};
  LightFadeSetPos(fade, &near);
  LightFadeSetColor(fade, 255, 128, 0);
  LightFadeSetAtten(fade, 1.0f, 0.0f, 0.0f);
  LightFadeStart(fade, 4, 0, 0);
  LightSlotEnable(3);
  for (int frame = 0; frame < 3; ++frame) LightFadeTick();  // 2 of 4 frames in: half on
}

void pose(GmoModel* model, uint32_t which) {
  const float turn[4] = {0.0f, 0.0f, 0.38268343f, 0.92387953f};  // 45 degrees about z
  const float left[3] = {-1.0f, 0.0f, 3.0f}, right[3] = {0.0f, 0.5f, 3.0f};
  if (which == kRotation) GmoBoneApplyChannel(model->bones[1], kGmoChannelQuaternion, turn, 4, 1.0f);
  if (which == kHalfChannels) {
    GmoBoneApplyChannel(model->bones[0], kGmoChannelTranslation, left, 3, 0.5f);
    GmoBoneApplyChannel(model->bones[0], kGmoChannelTranslation, right, 3, 0.5f);
  }
  if (which == kTint) GmoSetColor(model, 0xFF4080FF);
  if (which != kRest && which != kCompiled && which != kVideo) GmoUpdate(model, kGmoSettle | kGmoRebuild);
}

}  // namespace

extern "C" void test_main(void) {
  SysGuInit(kBlack);
  SysRenderInit(0);
  HeapInit(&MainHeap, area, sizeof area);
  SysLoadBegin();  // the default view the frame projects with
  SysLoadEnd();
  GmoModel* model = GmoCreate(nullptr);
  if (GmoLoad(model, scene_file, scene_file_size, 0) != 1) return;
  GmoUpdateAll(model);
  // The rest pose again from compiled mesh lists, and from video-memory geometry too.
  GmoSetVideoAllocator(SysVramAlloc, SysVramFree);
  if (scene_case == kCompiled) GmoPrepare(model, 1);
  if (scene_case == kVideo) GmoPrepare(model, 4 | 1);
  lights(scene_case);
  pose(model, scene_case);
  SysFrameBegin();
  GmoDraw(model);
  SysFrameFlush();
  gu_sync();
  result_put(gu_draw_buffer_offset());
  GmoRelease(model);
}
