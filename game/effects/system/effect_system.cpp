#include "effects/system/effect_system.h"

#include "core/base/pin.h"
#include "core/platform/platform.h"
#include "core/base/task.h"
#include "sdk/system.h"

EffectSystem GameEffects;
GAME_PIN(EFT_FRAME_BUFFER) EffectFrameBuffer GameEffectFrameBuffer;

namespace {

constexpr int kEffectLists[] = {18, 19, 21};

}  // namespace

extern "C" {

void EftDrawPasses(void) {
  for (int list : kEffectLists) TaskSendList(list, kTaskEffectDraw, 0);
  SysQueryFrameBuffer();
}

void EftSystemTerm(void) {
  if (GameEffects.started == 0) return;
  if (GameEffects.manager != nullptr) TaskDelete(GameEffects.manager);
  HeapFree(&MainHeap, GameEffects.pool);
  GameEffects.manager = nullptr;
  GameEffects.pool = nullptr;
  GameEffects.started = 0;
}

}  // extern "C"
